/*
 * Plays boss skill objects one at a time in a running battle, without waiting for a boss to cast
 * them. A test takes an object from the pool by its key, gives it a target, starts its delay or
 * flight, then steps frames and reads what happened to the hero, the castle or the object itself.
 * Times are checked just before and just after the moment of the effect. The last test works
 * differently: it sets the state of monsters by hand and lets the watcher components on their
 * roots end it.
 */
#include <gtest/gtest.h>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/boss/MonsterRootWatchers.h"
#include "battle/combat/effects/boss/MonsterSkillEffect12Script.h"
#include "battle/combat/effects/boss/MonsterSkillEffect22Script.h"
#include "battle/combat/effects/boss/MonsterSkillEffect3Script.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/heroes/HeroBattleFixture.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

struct EffectBattle : HeroBattle {
    EffectBattle() {
        start({6});
        // Puts the next wave out of reach, so that no wave monsters join in.
        g->WaveStartTime = 1e6f;
    }
    template <class T>
    T* take(const char* key) {
        // The object is switched on before its component is handed out. The result can be null
        // when the object lacks that script, so callers check it before use.
        GameObject* o = ObjectPool::Instance(*w)->PopFromPool(key, EffectPoolParking(*w));
        o->setActive(true);
        return o->getComponent<T>();
    }
    // The half makes the cast round to the nearest frame; a product just under a whole number
    // would otherwise lose one.
    void seconds(float s) { w.frames(static_cast<int>(s * 60 + 0.5f)); }
    int children(GameObject* o, const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < o->childCount(); ++i)
            if (o->child(i)->name() == name) ++n;
        return n;
    }
};

}  // namespace

TEST(BossEffectObjects, GradeLossMarkTakesOneGradeAboveOne) {
    EffectBattle b;
    HeroInfo* strong = b.buyRandom();
    HeroInfo* weak = b.buyRandom();
    ASSERT_TRUE(strong && weak);
    // Expected values come from the game's own calculation at the wanted grade, so the test does
    // not depend on the numbers in the tables.
    auto statsAt = [&](HeroInfo* h, int grade) {
        h->HeroMergeGrade = grade;
        h->HeroMakeInfo(h->HeroNumber, h->gameObject(), b.g->HeroDataList, b.g->StatDataList,
                        b.g->ClassUpgradeDataList, b.g->ItemDataList);
        return std::vector<float>{h->HeroATK, h->CharacterATKSpeedTime[0], h->HeroATKRange};
    };
    const auto atTwo = statsAt(strong, 2);
    // Grade 3 is calculated last because the call also leaves the hero at that grade for the mark
    // to lower.
    const auto atThree = statsAt(strong, 3);
    // If both grades gave the same stats, the comparison after the mark would prove nothing.
    ASSERT_NE(atTwo, atThree);
    statsAt(weak, 1);
    for (HeroInfo* h : {strong, weak}) {
        auto* mark = b.take<MonsterSkillEffect12Script>("MonsterSkillEffect12_2");
        ASSERT_NE(mark, nullptr);
        // The mark knows its victim only by the tile number.
        mark->GroundPointNumber = h->GroundPoint;
        mark->SkillDelay(0.5f);
    }
    b.seconds(0.4f);
    EXPECT_EQ(strong->HeroMergeGrade, 3);  // not before its delay
    b.seconds(0.2f);
    EXPECT_EQ(strong->HeroMergeGrade, 2);
    // The tile holds its own copy of the grade, which has to follow the hero's.
    EXPECT_EQ(b.g->GroundObject[strong->GroundPoint]->HeroMergeGrade, 2);
    EXPECT_EQ((std::vector<float>{strong->HeroATK, strong->CharacterATKSpeedTime[0], strong->HeroATKRange}), atTwo);
    // Entry 0 belongs to the strong hero, who was bought first.
    GameObject* badge = b.g->HeroGradeList[0];
    EXPECT_EQ(badge->find("GradeImageBack/GradeNumberText")->getComponent<engine::Text>()->text(), "2");
    EXPECT_EQ(weak->HeroMergeGrade, 1);
    EXPECT_EQ(b.w->find("MonsterSkillEffect12_2")->activeInHierarchy(), false);  // both marks went back
}

TEST(BossEffectObjects, StunStonesAddUpWithOneEffect) {
    EffectBattle b;
    HeroInfo* hero = b.buyRandom();
    ASSERT_NE(hero, nullptr);
    hero->WaitingHeroCheck = false;  // standing on the field, its behaviour counts the stun down
    // The stones start at 0 s and 1 s and land at 2 s and 3 s. Each adds 4 s to the time left and
    // does not restart it.
    for (int k = 0; k < 2; ++k) {
        auto* stone = b.take<MonsterSkillEffect3Script>("MonsterSkillEffect3");
        ASSERT_NE(stone, nullptr);
        stone->GroundPointNumber = hero->GroundPoint;
        stone->SkillDelay(2);
        b.seconds(1);
    }
    b.seconds(1);  // the second stone has landed: 3 s left of the first plus 4
    EXPECT_TRUE(hero->StunCheck);
    EXPECT_NEAR(hero->StunTime, 7, 0.05f);
    // The second stone lengthens the stun without hanging a second effect on the hero.
    EXPECT_EQ(b.children(hero->gameObject(), "SkillEffect_Stun"), 1);
    b.seconds(6.9f);
    EXPECT_TRUE(hero->StunCheck);  // 7.9 s after the first stone landed
    // The stun runs from 2 s to 10 s, and this step ends at 10.1 s. The effect object has to leave
    // the hero too.
    b.seconds(0.2f);
    EXPECT_FALSE(hero->StunCheck);
    EXPECT_EQ(b.children(hero->gameObject(), "SkillEffect_Stun"), 0);

    // A silence stone silences for 10 s.
    auto* stone = b.take<MonsterSkillEffect3Script>("MonsterSkillEffect4_1");
    stone->GroundPointNumber = hero->GroundPoint;
    stone->SkillDelay2(2);
    // The silence has been running for about 0.05 s here, hence the wider tolerance below.
    b.seconds(2.05f);
    EXPECT_TRUE(hero->SilenceCheck);
    EXPECT_NEAR(hero->SilenceTime, 10, 0.1f);
    EXPECT_EQ(b.children(hero->gameObject(), "MonsterSkillEffect_Silence"), 1);
}

TEST(BossEffectObjects, ACastleShotHitsOnce) {
    EffectBattle b;
    b.g->CastleMaxHp = b.g->CastleHp = 1000;
    auto* shot = b.take<MonsterSkillEffect22Script>("MonsterSkillEffect22_1");
    ASSERT_NE(shot, nullptr);
    shot->Target = b.g->Castle;
    shot->GameSceneObject = b.g;
    shot->Check = false;
    shot->Damage = 4;
    // Starts the shot to the side of and above the castle, far enough away to be in the air after
    // half a second.
    shot->gameObject()->setPosition(b.g->Castle->position() + engine::Vector3{1.5f, 0.8f, 0});
    b.seconds(0.5f);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 1000);  // still flying
    // Leaves time for a second hit to show: exactly 4 is lost and the shot is switched off.
    b.seconds(2);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 996);
    EXPECT_FALSE(shot->gameObject()->activeInHierarchy());
}

TEST(BossEffectObjects, RootWatchersEndTheShieldAndTheTimedUnstoppableState) {
    EffectBattle b;
    b.g->MonsterMake(6080, 0, 0, 0, false, 0);
    GameObject* boss = b.g->MonsterList.back().get();
    b.g->MonsterMake(20010, 1, 0, 0, true, 0);
    GameObject* guard = b.g->MonsterList.back().get();
    auto* watch = boss->getComponent<MonsterRoot19Sc>();
    ASSERT_NE(watch, nullptr);
    auto* info = boss->getComponent<MonsterInfo>();
    // The shield and its flag are set up by hand, so only the watcher's ending of them is tested.
    GameObject* shield = ObjectPool::Instance(*b.w)->PopFromPool("MonsterSkillEffect9", EffectPoolParking(*b.w));
    shield->setActive(true);
    shield->setParent(boss, true);
    info->Boss9SummonCheck = true;
    b.w.frames(1);
    // Lets the watcher look at once instead of waiting out its delay.
    watch->DelayTime = 0;
    b.seconds(2);
    EXPECT_TRUE(info->Boss9SummonCheck);  // a guard lives
    // Zero health is enough for the guard to count as dead; nothing has to strike it.
    guard->getComponent<MonsterInfo>()->Hp = 0;
    b.w.frames(1);
    EXPECT_FALSE(info->Boss9SummonCheck);
    EXPECT_EQ(boss->findChild("MonsterSkillEffect9"), nullptr);

    b.g->MonsterMake(10000, 0, 0, 0, false, 0);
    GameObject* world = b.g->MonsterList.back().get();
    ASSERT_NE(world->getComponent<MonsterRoot_Unstoppable>(), nullptr);
    auto* w = world->getComponent<MonsterInfo>();
    // The flag, the time and the visible effect make up the state together. The timer clears the
    // flag after 1 s and hides the effect, which stays a child of the monster, while the shield
    // above is taken off.
    w->UnStopableCheck = true;
    w->UnStopableTime = 1;
    world->findChild("MonsterSkillEffect_Unstoppable")->setActive(true);
    b.seconds(0.9f);
    EXPECT_TRUE(w->UnStopableCheck);
    b.seconds(0.2f);
    EXPECT_FALSE(w->UnStopableCheck);
    EXPECT_FALSE(world->findChild("MonsterSkillEffect_Unstoppable")->activeSelf());
    // Only the world boss's template carries the timer.
    EXPECT_EQ(boss->getComponent<MonsterRoot_Unstoppable>(), nullptr);
}
