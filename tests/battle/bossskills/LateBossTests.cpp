/*
 * Puts a boss into a running battle, triggers a skill directly or lets the boss's schedule reach
 * it, then steps frames and checks what the battle shows: castle health lost, active effects,
 * summons, stuns and turning. A BossField owns the world, and the Boss it spawns gives the root
 * object, the MonsterInfo record and the behaviour. Tests set health, speed and skill switches
 * after the spawn and before the cast, because a value changed later would miss the skill under
 * test. Timings are read from the behaviour's Skill_Time or the run callback, with a tolerance of
 * a few frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "battle/bossskills/BossFixture.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/scene/BattleTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// One step at 60 frames a second. Tolerances are multiples of it, so 3 * kFrame allows 0.05 s.
constexpr float kFrame = 1.0f / 60.0f;

// Spawn numbers of the live summons, in list order.
std::vector<int> SummonNumbers(GameScene* g) {
    // Number and level are folded into one spawn number: a 70 at level 2 is reported as 71.
    // Expired entries and inactive objects are skipped, and duplicates stay in the list.
    std::vector<int> out;
    for (const auto& weak : g->MonsterList)
        if (auto* info = weak.get() ? weak.get()->getComponent<MonsterInfo>() : nullptr)
            if (info->SummonMonsterCheck && weak.get()->activeSelf()) out.push_back(info->MonsterNumber + info->Level - 1);
    return out;
}

// A hero as the stomp sees it: a record and a body on the heroes' layer.
HeroInfo* StandIn(BossField& f, Vector3 at, bool bench) {
    // The layer and the trigger collider give the stomp a body to find, and the record takes the
    // stun. The bench flag is the one difference between a fielded and a waiting hero, apart from
    // position.
    GameObject* o = f.w->createObject("TestHero");
    o->setLayer(battle_layers::Character);
    o->addComponent<engine::SphereCollider>(0.3f)->setTrigger(true);
    auto* hero = o->addComponent<HeroInfo>();
    hero->WaitingHeroCheck = bench;
    o->setPosition(at);
    return hero;
}

// Counts direct children with exactly this name, whether active or not. Each comparison adds 0 or
// 1.
int Children(GameObject* o, const std::string& name) {
    int n = 0;
    for (size_t i = 0; i < o->childCount(); ++i) n += o->child(i)->name() == name;
    return n;
}

// A normal stage of a chapter whose battles field the later bosses' templates (bosses 13 and 14
// from chapter 7 on, bosses 15 and 16 in chapter 8).
std::function<void(Singleton&)> Chapter(int title) {
    // The title is captured by value because the returned function runs after this call has ended,
    // when the field is being set up.
    return [title](Singleton& s) {
        s.BasicStageCheck = true;
        s.TitleStageSelect = title;
        s.StageSelect = 1;
    };
}

// A hero-tile count the draws cannot get around: only the first `n` field tiles count.
void OnlyTiles(GameScene* g, int n) { g->GoundHeroSpaceNum = g->HeroWaitingGroundNumber + n; }

}  // namespace

TEST(WorldBossSkills, SummonLevelAndWhatEachLevelCalls) {
    // The boss is spawned as type + level - 1, and the summons' own level is read back from the
    // expected numbers. At boss level 8, 72 is 70 + 3 - 1, a level 3 summon; at level 10 they are
    // level 5 and the last kind comes twice.
    struct Case {
        int type;
        int level;
        std::vector<int> summons;  // spawn numbers
    } cases[] = {
        {10000, 3, {}},
        {10000, 4, {70, 110, 130}},
        {10000, 5, {71, 111, 131}},
        {10000, 6, {71, 111, 131}},
        {10000, 8, {72, 112, 132}},
        {10000, 9, {73, 113, 133}},
        {10000, 10, {74, 114, 134, 134}},
        {10010, 7, {22, 92, 152}},
        {10010, 10, {24, 94, 154, 154}},
    };
    for (const Case& c : cases) {
        // The label is one above the spawn number: 10004 marks the boss spawned as 10003.
        SCOPED_TRACE(c.type + c.level);
        BossField f(30);
        Boss b = f.spawn(c.type + c.level - 1);
        ASSERT_EQ(b.m->Level, c.level);
        b.m->Hp = b.m->MaxHp = 1e6f;
        if (c.type == 10000) {
            // The skill is called directly, so the result depends on the boss's level and not on
            // when its schedule would cast. Level 3 expects no summons but still the unstoppable
            // state.
            b.p->SkillMake_WorldBoss1(2);
            EXPECT_TRUE(b.m->UnStopableCheck);  // at every level
            EXPECT_TRUE(b.root->findChild("MonsterSkillEffect_Unstoppable")->activeSelf());
        } else {
            b.p->SkillMake_WorldBoss2(1);
        }
        // The summons are read a little over a second after the call, when they have to be active
        // in the list.
        f.seconds(1.05f);
        std::vector<int> made = SummonNumbers(f.g);
        // The order of appearance is not part of the rule, so it is sorted away. Duplicates
        // survive the sort, which keeps the double 134 at level 10 checked.
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, c.summons);
    }
}

TEST(WorldBossSkills, StompStunsFieldHeroesInsideItsReachOnceAndAddsToARunningStun) {
    BossField f(30);
    // Spawn number 10016 is type 10010 at level 7.
    Boss b = f.spawn(10016);
    b.m->Hp = b.m->MaxHp = 1e6f;
    const Vector3 at = b.root->position();
    // The three bodies bracket the stomp: 1.5 away must be hit, 1.7 away must not, and the bench
    // hero at 0.5 is well within reach, so its flag alone has to spare it.
    HeroInfo* near = StandIn(f, at + Vector3{1.5f, 0, 0}, false);
    HeroInfo* far = StandIn(f, at + Vector3{0, 0, 1.7f}, false);
    HeroInfo* bench = StandIn(f, at + Vector3{0.5f, 0, 0}, true);
    // Switched on by hand, so that finding it off afterwards proves the stomp took it down.
    b.root->findChild("RangeNotice")->setActive(true);
    b.p->SkillMake_WorldBoss2(1);
    EXPECT_TRUE(near->StunCheck);
    // No frame has run since the stomp, so the stun time has not begun to count down and can be
    // compared exactly.
    EXPECT_FLOAT_EQ(near->StunTime, 4);
    EXPECT_EQ(Children(near->gameObject(), "SkillEffect_Stun"), 1);
    EXPECT_FALSE(far->StunCheck);
    EXPECT_FALSE(bench->StunCheck);
    EXPECT_EQ(Children(bench->gameObject(), "SkillEffect_Stun"), 0);
    EXPECT_FALSE(b.root->findChild("RangeNotice")->activeSelf());
    EXPECT_EQ(f.active("MonsterSkillEffect23"), 1);

    // A second stomp on the stunned hero: 4 s more, still one effect.
    b.root->setPosition(at);
    b.p->SkillMake_WorldBoss2(1);
    // Still no frame in between, so 4 + 4 gives exactly 8. A stun that restarted instead of adding
    // would leave 4.
    EXPECT_FLOAT_EQ(near->StunTime, 8);
    EXPECT_EQ(Children(near->gameObject(), "SkillEffect_Stun"), 1);
}

TEST(BossStances, Boss10AlternatesEveryFifteenSecondsFromThreeAfterItsSpawn) {
    BossField f(60);
    Boss b = f.spawn(6090);
    EXPECT_FALSE(b.m->BlockAttack);
    EXPECT_TRUE(b.m->Boss10Skill2);
    EXPECT_FALSE(b.root->findChild("MonsterSkillEffect10")->activeSelf());
    EXPECT_FALSE(b.root->findChild("MonsterSkillEffect10_1")->activeSelf());
    // The boss's own clock at each flip of BlockAttack.
    std::vector<float> changes;
    std::vector<bool> looks;  // the block look shown, at each change
    bool block = false;
    // The third flip is due at 33.5 s and a fourth would come at 48.5 s, so 34.5 s holds exactly
    // three.
    f.run(34.5f, [&](float) {
        if (b.m->BlockAttack != block) {
            block = b.m->BlockAttack;
            changes.push_back(b.p->Skill_Time);
            looks.push_back(b.root->findChild("MonsterSkillEffect10")->activeSelf());
            // The two stance effects exclude each other, and Boss10Skill2 is the opposite of the
            // block flag. A flip has to switch all of them within the same frame.
            EXPECT_NE(b.root->findChild("MonsterSkillEffect10_1")->activeSelf(), looks.back());
            EXPECT_NE(b.m->Boss10Skill2, block);
        }
    });
    // Each change lands at its clip's event, half a second into the cast.
    ASSERT_EQ(changes.size(), 3u);
    // Casts start at 3, 18 and 33 s, and the clip's event adds half a second to each.
    EXPECT_NEAR(changes[0], 3.5f, 3 * kFrame);
    EXPECT_NEAR(changes[1], 18.5f, 3 * kFrame);
    EXPECT_NEAR(changes[2], 33.5f, 3 * kFrame);
    EXPECT_EQ(looks, (std::vector<bool>{true, false, true}));
}

TEST(BossStances, WorldBoss2BlocksUntilTheThirdEventOfItsCast) {
    BossField f(40);
    Boss b = f.spawn(10013);
    b.m->Hp = b.m->MaxHp = 1e6f;
    // Minus one means not seen yet, so each time is taken once, at the first frame of its change.
    float from = -1, to = -1;
    bool noticeAfterStomp = true;
    f.run(24, [&](float) {
        // The end of the block counts only after its start has been seen; otherwise the unblocked
        // frames before the cast would be taken for the end.
        if (from < 0 && b.m->BlockAttack) from = b.p->Skill_Time;
        if (from >= 0 && to < 0 && !b.m->BlockAttack) to = b.p->Skill_Time;
        // Sampled from 12 to 13 s, after the stomp and before the block at 18 s. The flag starts
        // as true, so a window that is missed altogether fails the test too.
        if (b.p->Skill_Time > 12 && b.p->Skill_Time < 13) noticeAfterStomp = b.root->findChild("RangeNotice")->activeSelf();
    });
    EXPECT_FALSE(noticeAfterStomp);  // the stomp took the warning down
    ASSERT_GE(from, 0);
    EXPECT_NEAR(from, 18, 3 * kFrame);
    EXPECT_NEAR(to - from, 3, 3 * kFrame);
    // The counter has reached the third clip event, the one that drops the block.
    EXPECT_EQ(b.p->WorldBoss2_BolckNum, 3);
}

TEST(BossStances, Boss13FullDefenceLastsFiveAndAHalfSecondsFromItsFirstPulse) {
    BossField f(6, Chapter(7));
    Boss b = f.spawn(6120, 4);
    b.m->SkillCheck[0] = false;  // no stone rain in between
    f.seconds(6);
    // The boss must stand at the end of the six-point path before the pulse skill is forced.
    ASSERT_EQ(b.p->GroundPointCount, 6);
    // Moves the second skill's last use far into the past, so its cool-down has run out and it is
    // due at the next free moment.
    b.m->SkillReTimeV[1] = -100;
    // Waits at most 300 frames, or 5 s, for the cast, since an action already under way may have
    // to finish first. The assertion after the loop tells a cast from a timeout.
    for (int i = 0; i < 300 && b.p->SkillNumber != 2; ++i) f.w.frames(1);
    ASSERT_EQ(b.p->SkillNumber, 2);
    const float cast = b.p->Skill_Time;
    float from = -1, to = -1;
    int pulses = 0;
    float lost = f.castleLost();
    f.run(7, [&](float) {
        if (from < 0 && b.m->MonsterDefFullCheck) from = b.p->Skill_Time;
        if (from >= 0 && to < 0 && !b.m->MonsterDefFullCheck) to = b.p->Skill_Time;
        // Counts frames in which the castle lost health, so two losses in one frame count once.
        if (f.castleLost() != lost) ++pulses, lost = f.castleLost();
    });
    // The defence should start 0.5 s after the cast and last 5.5 s, which ends it 6 s in. The 7 s
    // run leaves a second of margin.
    EXPECT_NEAR(from - cast, 0.5f, 3 * kFrame);  // the first pulse event
    EXPECT_NEAR(to - from, 5.5f, 3 * kFrame);    // the later pulses of the cast do not extend it
    EXPECT_GE(pulses, 14);
    EXPECT_FALSE(b.p->Boss13SkillCheck);
}

TEST(BossShots, CastleShotsDealTheirDamageAndLandAfterTheBossDied) {
    struct Case {
        int boss;
        void (MonsterPattern1::*fire)();
        float damage;
    } cases[] = {
        {6100, &MonsterPattern1::Boss11_Skill, 4},
        {10000, &MonsterPattern1::WorldBoss_Skill, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        BossField f(10);
        Boss b = f.spawn(c.boss);
        b.m->Hp = b.m->MaxHp = 1e6f;
        // All scheduled skills are off, so the one shot fired by hand is the only skill that can
        // reach the castle.
        b.m->SkillCheck = {false, false, false};
        (b.p->*c.fire)();
        EXPECT_EQ(f.active("MonsterSkillEffect22_1"), 1);
        EXPECT_EQ(f.active("MonsterSkillEffect22_1_1"), 1);  // the muzzle flash
        // The death is staged as health zero first, then the death call with the newest health
        // bar, while the shot is still in the air.
        b.m->Hp = 0;
        f.g->MonsterDieMake(b.root, f.g->MonsterHpbarList.back().get(), 0, true);
        f.seconds(5);
        // The exact total shows that the shot landed once and that nothing else hit the castle.
        // The effects must be gone by then as well.
        EXPECT_FLOAT_EQ(f.castleLost(), c.damage);
        EXPECT_EQ(f.active("MonsterSkillEffect22_1"), 0);
        EXPECT_EQ(f.active("MonsterSkillEffect22_1_1"), 0);
    }
}

TEST(BossShots, Boss16FiresThreeShotsOfTwoFromCentreRightAndLeft) {
    BossField f(10, Chapter(8));
    Boss b = f.spawn(6150);
    b.m->Hp = b.m->MaxHp = 1e6f;
    b.m->SkillCheck = {false, false, false};
    // The sideways offset is measured from the boss's current position, so a walking boss would
    // distort it.
    b.m->MoveSpeed = 0;  // it stands while it fires
    std::set<GameObject*> seen;
    std::vector<float> times, sideways;
    b.p->Boss16_Skill();
    auto look = [&](float t) {
        // A std::function is used because the walk has to call itself by name.
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            // The insert comes last in the condition, so an inactive object is not marked as seen
            // and still counts when it is fired later.
            if (o->name() == "MonsterSkillEffect16" && o->activeInHierarchy() && seen.insert(o).second) {
                times.push_back(t);
                const Vector3 origin = b.root->position() + Vector3{0, 1.5f, 0};
                // Projecting onto the shot's right axis removes the distance it has already flown.
                // A shot 2 ahead and 0.7 to the right gives 0.7.
                sideways.push_back(Vector3::dot(o->position() - origin, o->right()));
            }
            for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        for (const auto& r : f.w->activeScene()->roots()) walk(r.get());
    };
    // The first shot exists as soon as the skill is called, so it is recorded at time 0 before any
    // frame runs.
    look(0);
    f.run(1.1f, look);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 0.5f, 2 * kFrame);
    EXPECT_NEAR(times[2], 1, 2 * kFrame);
    EXPECT_NEAR(sideways[0], 0, 0.05f);
    EXPECT_NEAR(sideways[1], 0.7f, 0.05f);
    EXPECT_NEAR(sideways[2], -0.7f, 0.05f);
    // The boss dies; its shots fly on and land one after the other.
    b.m->Hp = 0;
    f.g->MonsterDieMake(b.root, f.g->MonsterHpbarList.back().get(), 0, true);
    std::vector<float> hits;
    float lost = f.castleLost();
    f.run(6, [&](float) {
        // Stores the loss of each frame separately. Two shots landing together would show up as a
        // single 4 and fail the comparison below.
        if (f.castleLost() != lost) hits.push_back(f.castleLost() - lost), lost = f.castleLost();
    });
    EXPECT_EQ(hits, (std::vector<float>{2, 2, 2}));
}

TEST(BossSkills9To15, Boss9GuardsRaiseItsCastleDamageAndItsShieldGoesWithTheLastGuard) {
    BossField f(12);
    Boss b = f.spawn(6080, 2);
    // The first skill is off, so the guards come only from the direct calls below.
    b.m->SkillCheck[0] = false;
    // Without guards the skill adds nothing to the castle hit.
    const int base = b.p->SkillMake_Boss9_Damage();
    EXPECT_EQ(base, 0);
    b.p->SkillMake_Boss9(1);
    ASSERT_NE(b.root->findChild("MonsterSkillEffect9"), nullptr);
    EXPECT_TRUE(b.m->Boss9SummonCheck);
    f.seconds(1.05f);
    std::vector<MonsterInfo*> guards;
    for (const auto& weak : f.g->MonsterList)
        if (auto* info = weak.get()->getComponent<MonsterInfo>(); info->SummonMonsterCheck) guards.push_back(info);
    ASSERT_EQ(guards.size(), 3u);
    EXPECT_EQ(guards[0]->MonsterNumber, 20010);
    EXPECT_EQ(guards[0]->Level, 1);
    // The boss hits the castle for 2, and 2 more for each guard alive.
    auto castleDamage = [&] { return b.m->AttackDamage[0] + b.p->SkillMake_Boss9_Damage(); };
    // Three guards: 2 + 3 * 2 = 8. After the first death it is 2 + 2 * 2 = 6, and with none left
    // the plain 2.
    EXPECT_EQ(castleDamage(), 8);
    auto kill = [&](MonsterInfo* guard) {
        // Health goes to zero before the death call, as in the other staged deaths. The guard dies
        // without a health bar being passed.
        guard->Hp = 0;
        f.g->MonsterDieMake(guard->gameObject(), nullptr, 0, false);
    };
    kill(guards[0]);
    EXPECT_EQ(castleDamage(), 6);
    // A second call while guards live brings guards but no second shield.
    b.p->SkillMake_Boss9(1);
    EXPECT_EQ(Children(b.root, "MonsterSkillEffect9"), 1);
    f.seconds(1.05f);
    // Kills the two survivors and the newly called guards. The health test skips the guard that is
    // dead already, should it still be listed.
    for (const auto& weak : f.g->MonsterList)
        if (auto* info = weak.get()->getComponent<MonsterInfo>(); info->SummonMonsterCheck && info->Hp > 0) kill(info);
    EXPECT_EQ(castleDamage(), 2);
    // The shield may take a moment to go. After 1.6 s the flag must be clear and the effect no
    // longer a child of the boss.
    f.seconds(1.6f);
    EXPECT_FALSE(b.m->Boss9SummonCheck);
    EXPECT_EQ(b.root->findChild("MonsterSkillEffect9"), nullptr);
}

TEST(BossSkills9To15, Boss12MarksTwoTilesThatLoseAGradeHalfASecondLater) {
    BossField f(12);
    Boss b = f.spawn(6110);
    std::vector<HeroInfo*> heroes;
    for (int k = 0; k < 2; ++k) {
        // Buys a hero and lets one frame pass, after which the newest entry of the hero list is
        // taken. Grade 3 gives it a grade to lose.
        f.g->HeroBuyButtonTouch(0, nullptr);
        f.w.frames(1);
        HeroInfo* h = f.g->HeroList.back();
        h->HeroMergeGrade = 3;
        // The two tiles the draw can take are the heroes' own.
        f.g->HeroGround_SameNum[static_cast<size_t>(k)] = h->GroundPoint;
        heroes.push_back(h);
    }
    // The draw is limited to the first two entries, which the loop has just filled with the
    // heroes' tiles. Two distinct tiles out of two must hit both heroes.
    OnlyTiles(f.g, 2);
    b.p->SkillMake_Boss12(2);
    EXPECT_EQ(f.active("MonsterSkillEffect12_2"), 2);
    // Checked at 0.4 s and again at 0.6 s, which brackets the half-second delay.
    f.seconds(0.4f);
    EXPECT_EQ(heroes[0]->HeroMergeGrade, 3);
    f.seconds(0.2f);
    EXPECT_EQ(heroes[0]->HeroMergeGrade, 2);
    EXPECT_EQ(heroes[1]->HeroMergeGrade, 2);
    EXPECT_EQ(f.active("MonsterSkillEffect12_2"), 0);
}

TEST(BossSkills9To15, AimingTurnsAtMostItsRateTowardTheCastleOrATile) {
    struct Case {
        bool castle;
        float rate;
        float time;
        // The cap per frame is rate * speed / 60 degrees: 4000 * 0.05 / 60 is about 3.3 and 800 *
        // 0.2 / 60 about 2.7. Over their times that allows 200 and 240 degrees, enough for any
        // turn up to 180.
        float speed;  // slow enough for the cap to show, fast enough to face the target in time
    } cases[] = {{true, 4000, 1, 0.05f}, {false, 800, 1.5f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        BossField f(12);
        Boss b = f.spawn(c.castle ? 6100 : 6110);
        b.m->SkillCheck = {false, false, false};
        b.m->StunTime = 1000;  // it stands and does not turn on its own
        f.w.frames(2);
        b.m->MoveSpeed = b.m->MoveSpeedValue = c.speed;
        b.root->setLocalEulerAngles({0, 90, 0});  // facing across the field
        // With a single tile to draw from, the target is known before the skill picks it.
        OnlyTiles(f.g, 1);
        const Vector3 target = c.castle ? f.g->Castle->position()
                                        : f.g->GroundPoint[static_cast<size_t>(f.g->HeroGround_SameNum[0])];
        if (c.castle) b.p->SkillMake_Boss11(1);
        else b.p->Boss12Skill();
        const float cap = c.rate * c.speed * kFrame;
        engine::Quaternion last = b.root->localRotation();
        float largest = 0;
        f.run(c.time + 0.5f, [&](float) {
            // Keeps the largest turn between two neighbouring frames, the value the cap limits.
            largest = std::max(largest, engine::Quaternion::angle(last, b.root->localRotation()));
            last = b.root->localRotation();
        });
        // The small extra absorbs rounding. The lower bound below it shows that the boss did turn
        // at something near its rate.
        EXPECT_LE(largest, cap + 0.01f);
        EXPECT_GT(largest, cap * 0.5f);
        Vector3 to = target - b.root->position();
        // The height difference is dropped because the boss turns about the vertical axis only.
        to.y = 0;
        EXPECT_NEAR(engine::Quaternion::angle(b.root->localRotation(), engine::Quaternion::lookRotation(to)), 0, 1);
    }
}

TEST(BossSkills9To15, Boss14CallsThreeLevelThreeMonstersAndSilencesSixTiles) {
    BossField f(12, Chapter(7));
    Boss b = f.spawn(6130);
    ASSERT_EQ(b.m->Level, 1);
    b.p->SkillMake_Boss14(1);
    f.seconds(1.05f);
    // 232 is 230 at level 3, although the boss itself is level 1.
    EXPECT_EQ(SummonNumbers(f.g), (std::vector<int>{232, 232, 232}));
    b.p->SkillMake_Boss14(2);
    EXPECT_EQ(f.active("MonsterSkillEffect4_1"), 6);
    std::set<float> tiles;
    for (const auto& r : f.w->activeScene()->roots()) {
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            // Folds a position into one number, so x = 1.5 and z = 2 give 152. Two marks on the
            // same tile would collapse into one entry and lower the count below.
            if (o->name() == "MonsterSkillEffect4_1" && o->activeInHierarchy()) tiles.insert(o->position().x * 100 + o->position().z);
            for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
        };
        walk(r.get());
    }
    EXPECT_EQ(tiles.size(), 6u);  // six different tiles
}

TEST(BossSkills9To15, Boss15WindsUpItsChargeAndJumpsAtItsSpeeds) {
    {
        BossField f(10, Chapter(8));
        Boss b = f.spawn(6140, 5);
        bool woundUp = false;
        float fastest = 0;
        f.run(10, [&](float) {
            // The wind-up is the stretch where the body attack is on but the speed is still 0. The
            // animator has to play slowed to 0.3 at some frame of it.
            if (b.m->BodyAttackCheck && b.m->FastSpeed == 0)
                woundUp |= b.p->ModelAnimator()->getFloat("AttackSpeed") == 0.3f;
            fastest = std::max(fastest, b.m->FastSpeed);
        });
        EXPECT_TRUE(woundUp);
        EXPECT_FLOAT_EQ(fastest, 13);
    }
    // The longer path keeps the boss away from the end, so the jump shows instead of the charge. A
    // top speed of 7 also rules out the charge's 13.
    BossField f(20, Chapter(8));
    Boss b = f.spawn(6140);
    float fastest = 0;
    bool slowBack = false;
    f.run(9.5f, [&](float) {
        fastest = std::max(fastest, b.m->FastSpeed);
        slowBack |= b.p->SkillNumber == 2 && b.p->BackMoveSpeed == 2;
    });
    EXPECT_FLOAT_EQ(fastest, 7);
    EXPECT_TRUE(slowBack);
}
