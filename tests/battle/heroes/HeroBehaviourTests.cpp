#include <gtest/gtest.h>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/scene/BattleTemplates.h"
#include "battle/heroes/HeroBattleFixture.h"
#include "battle/combat/heroes/HeroCombatLinks.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Records when the hit events of the model's clips fire.
class HitProbe : public engine::Behaviour {
public:
    std::vector<double> basic, skill;
    HitProbe() {
        bindMethod("Attack_Base", [this] { basic.push_back(now()); });
        bindMethod("Attack_Skill", [this] { skill.push_back(now()); });
    }
    double now() const { return world().time().time; }
};

// A stand-in monster: a trigger on the monster layer whose walker says how far it still has to go.
engine::GameObject* FakeMonster(engine::World& w, engine::Vector3 at, int pointsLeft, float hp = 0) {
    engine::GameObject* m = w.createObject("FakeMonster");
    m->setLayer(battle_layers::Monster);
    m->setPosition(at);
    m->addComponent<engine::SphereCollider>(0.05f)->setTrigger(true);
    auto* info = m->addComponent<MonsterInfo>();
    // The monster's own scripts are switched off so that it stays where the test puts it and keeps
    // its path count.
    info->setEnabled(false);
    info->Hp = hp;  // a dead target takes no hit, so no hit routine runs on the stand-in
    engine::GameObject* model = w.createObject("Model", m);
    auto* walker = model->addComponent<MonsterPattern1>();
    walker->setEnabled(false);
    walker->MoveLineMaxCount = 20;
    // The points left are the difference of the two counts: for 5 left, 20 - 15.
    walker->GroundPointCount = 20 - pointsLeft;
    return m;
}

struct FieldHero : HeroBattle {
    HeroInfo* hero = nullptr;
    HeroPattern* pat = nullptr;
    HitProbe* probe = nullptr;

    void place(float speed = 1) {
        // With hero 6 in every team slot, the random purchase can only give hero 6.
        start({6});
        // The stats are changed before the purchase, so that the hero is made from them. A zero
        // upgrade value keeps the speed exactly as given.
        g->HeroDataList[6].ATKSpeed = speed;
        g->HeroDataList[6].ATKSpeed_UpValue = 0;
        g->HeroDataList[6].ATKRange = 1.5f;
        g->GoldPoint = 1000;
        hero = buyRandom();
        // Puts the hero into action where it stands, without a drag from the bench.
        hero->WaitingHeroCheck = false;
        pat = pattern(hero);
        // The probe sits on the model, the object that carries the Animator, to receive the events
        // of its clips.
        probe = hero->gameObject()->child(0)->addComponent<HitProbe>();
        w.frames(1);
    }
    engine::Vector3 at(float dx, float dz) { return hero->gameObject()->position() + engine::Vector3{dx, 0, dz}; }
};

}  // namespace

TEST(HeroBehaviour, TargetIsTheMonsterNearestTheEndOfItsPathStrictlyInRange) {
    FieldHero f;
    f.place();
    f.hero->WaitingHeroCheck = true;  // hold still while the search is checked by hand
    engine::World& w = *f.w;
    // With a range of 1.5 both monsters are within reach; the one 1.2 away with 3 points left must
    // beat the one 0.3 away with 5.
    engine::GameObject* near5 = FakeMonster(w, f.at(0.3f, 0), 5);
    engine::GameObject* far3 = FakeMonster(w, f.at(1.2f, 0), 3);
    f.pat->MonsterTargetCal();
    EXPECT_TRUE(f.pat->TargetMonsterCheck);
    EXPECT_EQ(f.pat->TargetMonster.get(), far3) << "fewer path points left wins over distance";

    engine::GameObject* tie = FakeMonster(w, f.at(0.2f, 0), 3);
    f.pat->MonsterTargetCal();
    EXPECT_EQ(f.pat->TargetMonster.get(), tie) << "a tie keeps the first the query returns (nearest)";

    // The better targets are taken out, so the last search depends only on the monster at the
    // limit. A distance of 1.5 is not below a range of 1.5, so nothing is found.
    far3->setActive(false);
    tie->setActive(false);
    near5->setPosition(f.hero->gameObject()->position() + engine::Vector3{1.5f, 0, 0});  // exactly the range
    f.pat->MonsterTargetCal();
    EXPECT_FALSE(f.pat->TargetMonsterCheck);
}

// A crowd around the hero with many equal distances and equal path points left, moving between
// searches: the pick must be the one of going through the query's results in their order.
TEST(HeroBehaviour, TargetInACrowdIsTheFirstInQueryOrderOfThoseWithFewestPointsLeft) {
    FieldHero f;
    f.place();
    f.hero->WaitingHeroCheck = true;
    engine::World& w = *f.w;
    engine::Physics& physics = w.service<engine::Physics>();
    // A fixed seed gives the same crowd and the same moves on each run, so a failing round can be
    // repeated.
    engine::Random rng(5);
    // A few spots, so that many stand exactly as far as another; some just past the range.
    const engine::Vector3 spots[] = {{0.4f, 0, 0}, {-0.4f, 0, 0}, {0, 0, 0.4f}, {0.9f, 0, 0.3f},
                                     {1.2f, 0, 0}, {0, 0, -1.2f}, {1.49f, 0, 0}, {1.52f, 0, 0}};
    std::vector<engine::GameObject*> crowd;
    // 36 monsters on 8 spots put four or five on each. The upper bound of an integer range is
    // exclusive, so they have 2 to 5 points left and ties are certain.
    for (int i = 0; i < 36; ++i) crowd.push_back(FakeMonster(w, f.at(spots[i % 8].x, spots[i % 8].z), rng.range(2, 6)));
    const float range = f.hero->HeroATKRange;
    int picked = 0;
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < 6; ++k) {
            engine::GameObject* m = crowd[static_cast<size_t>(rng.range(0, static_cast<int>(crowd.size())))];
            // Four kinds of change: jump to a shared spot, switch on or off, get a new path count,
            // or go to a free position that may lie out of range.
            switch (rng.range(0, 4)) {
                case 0: {
                    const engine::Vector3 s = spots[rng.range(0, 8)];
                    m->setPosition(f.at(s.x, s.z));
                    break;
                }
                case 1: m->setActive(!m->activeSelf()); break;
                case 2: m->child(0)->getComponent<MonsterPattern1>()->GroundPointCount = 20 - rng.range(1, 6); break;
                default: m->setPosition(f.at(rng.range(-1.6f, 1.6f), rng.range(-1.6f, 1.6f))); break;
            }
        }
        // The rule, on the query's ordered results.
        engine::GameObject* expected = nullptr;
        // Starts above any count used here, so the first monster that qualifies is taken.
        int best = 100;
        // The query is centred on the hero's root, while the distance below is measured from the
        // model, as the search does it.
        const engine::Vector3 model = f.pat->gameObject()->position();
        for (engine::Collider* c : physics.overlapSphere(f.hero->gameObject()->position(), range,
                                                         engine::QueryFilter{static_cast<uint32_t>(f.pat->Monster_m_Mask), true})) {
            engine::GameObject* m = c->gameObject();
            // The query returns colliders that merely touch the sphere: a monster at 1.52 with
            // radius 0.05 reaches in to 1.47. The centre distance must therefore be checked again,
            // strictly.
            if (!m->activeInHierarchy() || !(engine::Vector3::distance(model, m->position()) < range)) continue;
            const int left = hero_links::MonsterPathPointsLeft(*m);
            // A strict comparison keeps the earlier result on a tie, which makes the query's order
            // decide.
            if (left < best) expected = m, best = left;
        }
        f.pat->MonsterTargetCal();
        EXPECT_EQ(f.pat->TargetMonsterCheck, expected != nullptr) << "round " << round;
        if (expected) {
            EXPECT_EQ(f.pat->TargetMonster.get(), expected) << "round " << round;
        }
        picked += expected != nullptr;
    }
    // Guards against an empty success: more than 40 of the 60 rounds must really have had a
    // target.
    EXPECT_GT(picked, 40);
}

TEST(HeroBehaviour, CyclesRunAtOnePerSpeedTimesOnePointZeroTwoAndHeroEightsBuffSpeedsThemUp) {
    for (float buff : {0.0f, 0.75f}) {
        SCOPED_TRACE(buff);
        FieldHero f;
        f.place(1);
        FakeMonster(*f.w, f.at(0.5f, 0), 4);
        f.pat->AttackSpeedSkillAddPer = buff;
        // Five seconds hold about five cycles at speed 1, enough for the three hits, and so two
        // intervals, needed below.
        f.w.frames(5 * 60);
        ASSERT_GE(f.probe->basic.size(), 3u);
        // About 0.980 s without the buff and 1 / (1.02 * 1.75) = 0.560 s with it. Hits land on
        // whole frames, hence the tolerance of one frame.
        const double period = 1 / (1.02 * (1 + buff));
        for (size_t i = 1; i < f.probe->basic.size(); ++i)
            EXPECT_NEAR(f.probe->basic[i] - f.probe->basic[i - 1], period, 1.0 / 60 + 1e-6);
        EXPECT_TRUE(f.probe->skill.empty());
        EXPECT_EQ(f.hero->animatorState, eAttack);
    }
}

TEST(HeroBehaviour, AFullBarCastsTheSkillUnlessSilencedAndADeadTargetKeepsTheBarFull) {
    {
        FieldHero f;
        f.place();
        f.hero->Mp = f.hero->MaxMp;
        f.hero->SilenceCheck = true;
        // Far longer than the three seconds run below, so the silence cannot end during the test.
        f.hero->SilenceTime = 100;
        FakeMonster(*f.w, f.at(0.5f, 0), 4);
        f.w.frames(3 * 60);
        EXPECT_TRUE(f.probe->skill.empty()) << "silenced: basic attacks only";
        EXPECT_FALSE(f.probe->basic.empty());
        EXPECT_EQ(f.hero->Mp, f.hero->MaxMp);
    }
    {
        FieldHero f;
        f.place();
        f.hero->Mp = f.hero->MaxMp;
        FakeMonster(*f.w, f.at(0.5f, 0), 4, 0);  // dead before the hit frame
        f.w.frames(60);
        // The skill clip still plays and its hit event fires; only the emptying of the bar depends
        // on a living target.
        ASSERT_EQ(f.probe->skill.size(), 1u);
        EXPECT_EQ(f.hero->Mp, f.hero->MaxMp) << "no skill on a dead target: the next cycle is a skill again";
    }
    {
        FieldHero f;
        f.place();
        f.hero->Mp = f.hero->MaxMp;
        // With 50 Hp the target is alive at the hit frame, the one difference from the block
        // above.
        engine::GameObject* target = FakeMonster(*f.w, f.at(0.5f, 0), 4, 50);
        f.w.frames(1);
        engine::Animator* anim = f.hero->gameObject()->child(0)->getComponent<engine::Animator>();
        EXPECT_EQ(anim->currentStateName(), "skill");
        f.w.frames(40);  // past the skill's hit frame, before the next cycle's hit
        ASSERT_EQ(f.probe->skill.size(), 1u);
        EXPECT_EQ(f.hero->Mp, 0) << "the bar empties at the skill's hit frame";
        target->setActive(false);
    }
}

TEST(HeroBehaviour, ABenchedHeroStopsItsCycle) {
    FieldHero f;
    f.place();
    FakeMonster(*f.w, f.at(0.5f, 0), 4);
    f.w.frames(30);
    ASSERT_TRUE(f.hero->HeroAttackCheck);
    f.hero->WaitingHeroCheck = true;
    // The flag keeps the hero from starting a new cycle, and this call ends the one already
    // running.
    f.pat->AttackCycleStop();
    const size_t hits = f.probe->basic.size();
    // The monster stays in range for three more seconds, time for about three cycles, so an
    // unchanged count shows that the hero really stopped.
    f.w.frames(3 * 60);
    EXPECT_EQ(f.probe->basic.size(), hits);
    EXPECT_FALSE(f.hero->HeroAttackCheck);
}
