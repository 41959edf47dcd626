// A monster's trigger handler stops hearing stays while nothing it may pair with acts on one.
// Checked on a crowded walk through zones that move, switch off, go and come back, with monster
// records switched off and on and monsters put away and brought back: a witness on each monster
// hears every stay, hands the handler those it was not called for, and counts the ones that
// would have acted. The same battle without witnesses must come out the same, frame by frame.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"

using engine::GameObject;
using engine::Vector3;

namespace {

bool Acts(const std::string& tag) { return tag == "MoveStopSkill" || tag == "Hero16DotSkill" || tag == "Hero18Skill"; }

// Added after the record, so it hears a stay after the record would have.
class StayWitness final : public engine::Behaviour {
public:
    MonsterInfo* info = nullptr;
    int missedActing = 0, passedOver = 0;
    void onTriggerStay(engine::Collider& other) override {
        if (!info || !info->isActiveAndEnabled() || (info->triggerEvents() & kTriggerStay)) return;
        // The record never stops hearing on a stay that acts, so this one was never its own.
        if (Acts(other.gameObject()->tag())) ++missedActing;
        else ++passedOver;
        info->TriggerCode(other, MonsterInfo::TriggerPhase::Stay);
    }
};

struct Outcome {
    std::vector<uint32_t> trace;
    int missedActing = 0, passedOver = 0, actingStays = 0;
};

void Bits(std::vector<uint32_t>& out, float v) { out.push_back(std::bit_cast<uint32_t>(v)); }

Outcome WalkThroughZones(bool witnesses) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    EXPECT_NE(g, nullptr);
    Outcome out;
    if (!g) return out;
    std::vector<GameObject*> roots;
    std::vector<MonsterInfo*> infos;
    std::vector<StayWitness*> seen;
    for (int i = 0; i < 10; ++i) {
        g->MonsterMake(10, i % 2, 0.04f * static_cast<float>(i % 5), -0.03f * static_cast<float>(i % 3), false, 0);
        GameObject* root = g->MonsterList.back().get();
        roots.push_back(root);
        infos.push_back(root->getComponent<MonsterInfo>());
        if (witnesses) {
            auto* w = root->addComponent<StayWitness>();
            w->info = infos.back();
            seen.push_back(w);
        }
    }
    // Zones along the path: three kinds that act on stays, two that do not.
    const char* tags[] = {"MoveStopSkill", "Character", "Hero16DotSkill", "CharacterWeapon", "Hero18Skill",
                          "Character", "Hero16DotSkill", "MoveStopSkill"};
    std::vector<GameObject*> zones;
    auto makeZone = [&](size_t k) {
        GameObject* z = f.w->createObject("StayZone" + std::to_string(k));
        z->setTag(tags[k % 8]);
        auto* c = z->addComponent<engine::SphereCollider>(0.25f + 0.05f * static_cast<float>(k % 4));
        c->setTrigger(true);
        return z;
    };
    for (size_t k = 0; k < 8; ++k) zones.push_back(makeZone(k));
    const int points = std::max(2, g->MoveLineCount);
    auto onPath = [&](float s) {
        const float span = static_cast<float>(points - 1);
        s = std::fmod(std::fabs(s), 2 * span);
        if (s > span) s = 2 * span - s;
        const int i = std::min(static_cast<int>(s), points - 2);
        return Vector3::lerp(g->MonsterMoveLinePoint[static_cast<size_t>(i)],
                             g->MonsterMoveLinePoint[static_cast<size_t>(i + 1)], s - static_cast<float>(i));
    };
    std::vector<int> putAwayAt(roots.size(), -1);
    for (int frame = 0; frame < 1400; ++frame) {
        for (size_t k = 0; k < zones.size(); ++k)
            zones[k]->setPosition(onPath(0.35f * static_cast<float>(k) + 0.004f * static_cast<float>(frame) *
                                                                              (k % 2 ? 1.0f : -0.6f)));
        if (frame % 37 == 5) zones[frame % 8]->setActive(!zones[frame % 8]->activeSelf());
        if (frame % 53 == 11) {
            auto* c = zones[(frame / 53) % 8]->getComponent<engine::SphereCollider>();
            c->setEnabled(!c->enabled());
        }
        if (frame % 71 == 30) {
            const size_t k = (frame / 71) % 8;
            f.w->destroy(zones[k]);
            zones[k] = makeZone(k);
        }
        // Something else clears the hold: a stay in a hold zone puts it back.
        if (frame % 29 == 3)
            for (MonsterInfo* m : infos) m->MoveStopSkill_GethitCheck = false;
        const size_t who = static_cast<size_t>(frame / 41) % roots.size();
        if (frame % 41 == 7) infos[who]->setEnabled(false);
        if (frame % 41 == 27) infos[who]->setEnabled(true);
        if (frame % 97 == 13) {
            const size_t r = static_cast<size_t>(frame / 97) % roots.size();
            roots[r]->setActive(false);
            putAwayAt[r] = frame;
        }
        for (size_t r = 0; r < roots.size(); ++r)
            if (putAwayAt[r] >= 0 && frame - putAwayAt[r] == 9) {
                roots[r]->setActive(true);
                putAwayAt[r] = -1;
            }
        f.w.frames(1);
        for (size_t r = 0; r < roots.size(); ++r) {
            const MonsterInfo& m = *infos[r];
            const Vector3 p = roots[r]->position();
            Bits(out.trace, p.x);
            Bits(out.trace, p.z);
            Bits(out.trace, m.Hp);
            Bits(out.trace, m.Hero16DotSkill_Timer);
            Bits(out.trace, m.Hero18Timer);
            Bits(out.trace, m.Hero18Skill_ATK);
            out.trace.push_back(static_cast<uint32_t>(m.MoveStopSkill_GethitCheck) |
                                static_cast<uint32_t>(m.Hero18Skill_CollCheck) << 1 |
                                static_cast<uint32_t>(m.Hero18SkillObjList.size()) << 2);
            out.actingStays += m.Hero16DotSkill_Timer > 0 || m.Hero18Timer > 0;
        }
    }
    for (const StayWitness* w : seen) {
        out.missedActing += w->missedActing;
        out.passedOver += w->passedOver;
    }
    return out;
}

}  // namespace

TEST(MonsterStays, EveryStayThatActsReachesTheRecordAndTheBattleComesOutTheSame) {
    const Outcome heard = WalkThroughZones(true);
    const Outcome plain = WalkThroughZones(false);
    EXPECT_EQ(heard.missedActing, 0) << "stays that act found the record not hearing";
    EXPECT_GT(heard.passedOver, 300) << "the record never stopped hearing";
    EXPECT_GT(heard.actingStays, 1000) << "too few stays in the zones that act";
    ASSERT_EQ(heard.trace.size(), plain.trace.size());
    for (size_t i = 0; i < heard.trace.size(); ++i)
        ASSERT_EQ(heard.trace[i], plain.trace[i]) << "frame " << i / (10 * 7) << ", monster " << i / 7 % 10;
}

// A zone entered while the record was switched off showed it no enter; once the record is on
// again, that zone's stays still act, even when a stay that does nothing comes first in the pass.
TEST(MonsterStays, AZoneEnteredWhileTheRecordWasOffStillActsOnceItIsBack) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    ASSERT_NE(g, nullptr);
    g->MonsterMake(10, 0, 0, 0, false, 0);
    GameObject* root = g->MonsterList.back().get();
    root->child(0)->getComponent<MonsterPattern1>()->setEnabled(false);  // it stands where it is put
    root->setPosition({40, 0, 40});
    MonsterInfo* info = root->getComponent<MonsterInfo>();
    auto zone = [&](const char* tag) {
        GameObject* z = f.w->createObject(std::string("Zone") + tag);
        z->setTag(tag);
        z->addComponent<engine::SphereCollider>(0.5f)->setTrigger(true);
        z->setPosition({-40, 0, -40});
        return z;
    };
    GameObject* idle = zone("Character");  // made first, so its stays come first in a pass
    GameObject* acting = zone("Hero18Skill");
    idle->setPosition(root->position());
    f.w.frames(10);
    info->setEnabled(false);
    acting->setPosition(root->position());
    f.w.frames(3);
    info->setEnabled(true);
    info->Hero18Skill_CollCheck = false;
    f.w.frames(10);
    EXPECT_TRUE(info->Hero18Skill_CollCheck) << "the zone's stays did not reach the record";
    EXPECT_GT(info->Hero18Timer + info->Hero18Skill_ATK, 0.0f);
}
