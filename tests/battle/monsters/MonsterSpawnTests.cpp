/*
 * Spawns monsters through the scene's MonsterMake and checks what comes out: the record scaled by
 * level and stage kind, the health bar's layers and place, and the path toward the castle. The
 * stage kind is chosen on entering the fixture, while wave values and path points are written into
 * the scene before the spawn or BehaviourStart that reads them. Some checks call the scene's
 * update methods directly, others run a frame first.
 */
#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;

namespace {

// Plain pointers into one spawned monster; the struct owns nothing and is good only while the
// scene keeps the objects.
struct Spawned {
    GameObject* root;
    MonsterInfo* info;
    MonsterPattern1* pattern;
    GameObject* bar;
};

// MonsterMake returns nothing here, so the new monster and its bar are read from the ends of the
// two lists. That holds only if the spawn succeeds: for a kind that cannot appear, the list does
// not grow and its end is an older monster. The pattern sits on the root's first child, the record
// on the root itself.
Spawned Spawn(GameScene* g, int num) {
    g->MonsterMake(num, 0, 0, 0, false, 0);
    GameObject* root = g->MonsterList.back().get();
    return {root, root->getComponent<MonsterInfo>(), root->child(0)->getComponent<MonsterPattern1>(),
            g->MonsterHpbarList.back().get()};
}

bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Child 1 of a bar is the back layer and child 2 the front one.
engine::Image* Layer(GameObject* bar, int child) { return bar->child(child)->getComponent<engine::Image>(); }

}  // namespace

// The number carries both type and level: 12 is type 10 at level 3, so 120 health becomes 360, and
// 142 is type 140 at level 3, 300 becoming 900. In a ranking stage 142 takes the wave's 5000 as it
// is, without the level factor, and the wave's element in place of its own.
TEST(MonsterSpawn, LevelAndStageKindScaleTheRecord) {
    struct Case {
        const char* what;
        std::function<void(Singleton&)> kind;
        int num, wave;
        float maxHp, hp1, speed;
        std::string element;
    } cases[] = {
        {"normal, level 3", [](Singleton& s) { s.BasicStageCheck = true; }, 12, 0, 360, 120, 0.5f, "물"},
        {"normal, stage health", [](Singleton& s) { s.BasicStageCheck = true; }, 142, 0, 900, 300, 0.5f, "나무"},
        {"ranking wave 12", [](Singleton& s) { s.RankingStageCheck = true; }, 142, 12, 5000, 5000, 0.5f + 0.18f, "불"},
        {"ranking boss 6080", [](Singleton& s) { s.RankingStageCheck = true; }, 6080, 12, 1000, 1000, 0.3f + 0.18f, "나무"},
        {"competition summon", [](Singleton& s) { s.FightStageCheck = true; }, 20, 3, 8000, 8000, 0.55f + 0.06f, "나무"},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        GameScene* g = f.enter(c.kind);
        ASSERT_NE(g, nullptr);
        // These are set for the normal rows too, which must ignore them: 12 keeps 360 health, not
        // 5000. They have to be in place before the spawn.
        g->WaveNumber = c.wave;
        g->RankingMonsterHPWave = 5000;
        g->RankingMonsterElementWave = "불";
        g->RankingBossHP = 100000;
        Spawned m = Spawn(g, c.num);
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(m.info->MaxHp, c.maxHp);
        EXPECT_FLOAT_EQ(m.info->Hp, c.maxHp);
        EXPECT_FLOAT_EQ(m.info->Hp_1Lv, c.hp1);
        EXPECT_NEAR(m.info->MoveSpeed, c.speed, 1e-5);
        EXPECT_EQ(m.info->Element, c.element);
        // A new monster heads for point 1, because point 0 is where its path begins.
        EXPECT_EQ(m.pattern->GroundPointCount, 1);
    }
}

TEST(MonsterSpawn, HealthBarsShowOneLayerPerLevel) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    const auto& colour = g->MonsterHpbarColor;
    Spawned m = Spawn(g, 142);  // type 140 at level 3
    ASSERT_NE(m.bar, nullptr);
    EXPECT_TRUE(m.bar->activeSelf());
    // With 900 health at level 3 a layer holds 300. At 750 two layers are full and 150 is left, so
    // the front is half filled with colour 2 over a full back of colour 1. A back layer of -1
    // means nothing lies behind, so its colour is not checked.
    struct Case {
        float hp;
        float backFill;
        int backLayer;
        float frontFill;
        int frontLayer;
    } cases[] = {
        {900, 1, 2, 0, 3},     // full: yellow over nothing
        {750, 1, 1, 0.5f, 2},  // yellow over orange
        {450, 1, 0, 0.5f, 1},  // orange over red
        {150, 0, -1, 0.5f, 0},
        {300, 0, -1, 1, 0},    // exactly one layer: a full red bar
    };
    for (const Case& c : cases) {
        m.info->Hp = c.hp;
        g->MonsterHpBarColorSetting(m.info, m.bar);
        SCOPED_TRACE(c.hp);
        EXPECT_FLOAT_EQ(Layer(m.bar, 1)->fillAmount(), c.backFill);
        if (c.backLayer >= 0) {
            EXPECT_TRUE(Same(Layer(m.bar, 1)->color(), colour[c.backLayer]));
        }
        EXPECT_FLOAT_EQ(Layer(m.bar, 2)->fillAmount(), c.frontFill);
        EXPECT_TRUE(Same(Layer(m.bar, 2)->color(), colour[c.frontLayer]));
    }
    // A boss bar is larger and framed.
    Spawned boss = Spawn(g, 6000);
    EXPECT_FLOAT_EQ(boss.bar->localScale().x, 1.8f);
    EXPECT_TRUE(boss.bar->findChild("BossRoot")->activeSelf());
    EXPECT_FALSE(m.bar->findChild("BossRoot")->activeSelf());

    // The bar follows its monster on the screen.
    f.w.frames(30);
    engine::Vector3 before = m.bar->localPosition();
    m.root->setPosition(m.root->position() + engine::Vector3{1, 0, 0});
    // One frame lets the scene place the bar again; its own walking in that time is small beside
    // the one unit added by hand.
    f.w.frames(1);
    EXPECT_GT(m.bar->localPosition().x, before.x + 1);
}

TEST(MonsterSpawn, AMonsterThatCannotAppearDoesNotHoldItsWave) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    // The count must fall from 5 to 4 although nothing joins the list, or the wave would go on
    // counting a monster that never came.
    g->MonsterAllNum = 5;
    size_t live = g->MonsterList.size();
    g->MonsterMake(160, 0, 0, 0, false, 0);  // its template belongs to later chapters only
    EXPECT_EQ(g->MonsterList.size(), live);
    EXPECT_EQ(g->MonsterAllNum, 4);
}

TEST(MonsterPath, TheLastPointStopsShortOnTheCastleSide) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    Spawned m = Spawn(g, 6020);  // no jitter, stop distance 0.35
    g->MoveLineCount = 3;
    g->MonsterMoveLinePoint[0] = {0, 0, 0};
    g->MonsterMoveLinePoint[1] = {1, 0, 0};
    g->MonsterMoveLinePoint[2] = {2, 0, 0};
    // The last path point is x 2, z 0. A castle at x 3 lies ahead on x, so the stop distance is
    // taken off: 2 - 0.35 = 1.65. A castle at x 1 lies behind, giving 2 + 0.35 = 2.35. The z rows
    // work the same way around 0.
    struct Case {
        engine::Vector3 castle, last;
    } cases[] = {
        {{3, 0, 0}, {1.65f, 0, 0}},
        {{1, 0, 0}, {2.35f, 0, 0}},
        {{2, 0, 1}, {2, 0, -0.35f}},
        {{2, 0, -1}, {2, 0, 0.35f}},
        {{2.1f, 0, 0.1f}, {2, 0, 0}},  // too close on both axes: the point itself
    };
    for (const Case& c : cases) {
        g->Castle->setPosition(c.castle);
        // BehaviourStart rebuilds the path from the scene's points and the castle's present place,
        // so the castle must be moved first. The size staying at 3 shows that repeated calls do
        // not append.
        m.pattern->BehaviourStart();
        ASSERT_EQ(m.pattern->MonsterMoveLinePoint.size(), 3u);
        engine::Vector3 last = m.pattern->MonsterMoveLinePoint[2];
        EXPECT_NEAR(last.x, c.last.x, 1e-5);
        EXPECT_NEAR(last.z, c.last.z, 1e-5);
        EXPECT_NEAR(m.pattern->MonsterMoveLinePoint[1].x, 1, 1e-6);
    }

    // Jittered kinds never share a path; a world boss stops one point early, unshortened.
    Spawned a = Spawn(g, 10), b = Spawn(g, 10);
    a.pattern->BehaviourStart();
    b.pattern->BehaviourStart();
    EXPECT_NE(a.pattern->MonsterMoveLinePoint[1].x, b.pattern->MonsterMoveLinePoint[1].x);
    EXPECT_LE(std::abs(a.pattern->MonsterMoveLinePoint[1].x - 1), 0.15f);
    Spawned wb = Spawn(g, 10000);
    wb.pattern->BehaviourStart();
    ASSERT_EQ(wb.pattern->MonsterMoveLinePoint.size(), 2u);
    // The last case left the castle at x 2.1, well away from this point on x, so a stop distance
    // taken off here would show.
    EXPECT_NEAR(wb.pattern->MonsterMoveLinePoint[1].x, 1, 1e-6);
}

// The bar stands the monster's offset times the screen rate above it in screen pixels, on a
// small screen and on a large one alike.
TEST(MonsterSpawn, TheHealthBarIsRaisedInScreenPixels) {
    for (engine::Vector2 screen : {engine::Vector2{540, 960}, engine::Vector2{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(screen.x));
        BattleFixture f;
        // The size is set before entering, so that the stage starts with the matching rate: 960 /
        // 720 is about 1.33 and 1920 / 720 about 2.67.
        f.w->device().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        GameScene* g = f.enterNormal();
        EXPECT_FLOAT_EQ(g->ScreenRate, screen.y / 720);
        g->MonsterMake(10, 0, 0, 0, false, 0);
        f.w.frames(1);
        g->MonsterHpbarUpdate();  // against where the monster stands now, after its walk
        GameObject* root = g->MonsterList.back().get();
        GameObject* bar = g->MonsterHpbarList.back().get();
        auto* info = root->getComponent<MonsterInfo>();
        // With an offset of zero the height check below would prove nothing.
        ASSERT_GT(info->MonsterHpbarOffset, 0);
        const engine::Vector3 monster = engine::Camera::main(*f.w)->worldToScreenPoint(root->position());
        // The bar's place is in its parent's units, so it is turned back into screen pixels before
        // it is compared with the monster's.
        auto shown = engine::localToScreenPoint(*bar->parent(), {bar->localPosition().x, bar->localPosition().y});
        ASSERT_TRUE(shown.has_value());
        EXPECT_NEAR(shown->x, monster.x, 0.5f);
        EXPECT_NEAR(shown->y - monster.y, info->MonsterHpbarOffset * g->ScreenRate, 0.5f);
    }
}

// Heroes and boss skills measure the way left against the stage path's length, which a world
// boss shares although its own path stops one point short.
TEST(MonsterPath, EveryMonsterMeasuresAgainstTheStagePathLength) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) {
        s.WorldBossStageCheck = true;
        s.SelectWorldBoss_Type = 0;
        s.SelectWorldBoss_Lv = 1;
    });
    for (int num : {10, 10000}) {
        SCOPED_TRACE(num);
        Spawned m = Spawn(g, num);
        f.w.frames(1);
        ASSERT_NE(m.pattern, nullptr);
        EXPECT_EQ(m.pattern->MoveLineMaxCount, g->MoveLineCount);
        // Only the world boss's own path is one point shorter; the count checked above is the
        // stage's for both kinds.
        EXPECT_EQ(static_cast<int>(m.pattern->MonsterMoveLinePoint.size()), g->MoveLineCount - (num == 10000 ? 1 : 0));
    }
}
