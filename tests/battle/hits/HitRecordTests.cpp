// Crowded battles played on their own, folded frame by frame into one record: every monster's
// health, stun, burn, place and shown debuffs, every hero's mana and damage total, the scores, the gold, the
// deaths, the pooled effects in use and the next random draw. The records were taken from a
// build whose hits, pools and skills did each lookup the long way; any change to what a hit
// does, in what order, or with which random draw, shows as a frame where the record parts.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/heroes/HeroBattleFixture.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

struct Fold {
    uint64_t h = 1469598103934665603ull;
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void add(float f) { add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void add(double d) { add(std::bit_cast<uint64_t>(d)); }
    void add(engine::Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

struct CrowdedBattle : HeroBattle {
    // Buys `heroes` heroes of the team and puts each on the next field tile, as the peak
    // benchmark does: they attack and cast on their own from then on.
    CrowdedBattle(const std::vector<int>& team, int heroes) {
        start(team);
        g->GoldPoint = 1 << 30;
        for (int t = 0; t < heroes; ++t) {
            const size_t before = g->HeroList.size();
            g->HeroBuyButtonTouch(0, nullptr);
            w.frames(1);
            if (g->HeroList.size() == before) break;
            HeroInfo* hero = g->HeroList.back();
            g->SelectGroundNumber = hero->GroundPoint;
            g->HeroMoveAction(t, static_cast<int>(g->HeroList.size()) - 1, true);
            hero->WaitingHeroCheck = false;
            hero->UnableMoveCheck = true;
        }
        // Skills come five times as often as in play, so the skills' own hit rules get crowded too.
        for (HeroInfo* hero : g->HeroList) hero->MaxMp *= 0.2f;
        g->GoldPoint = 1 << 30;
        g->CastleMaxHp = g->CastleHp = 1e6f;
    }

    void topUp(int monsters, bool atCastle, int& made) {
        const int points = std::max(2, g->MoveLineCount);
        while (static_cast<int>(g->MonsterList.size()) < monsters) {
            const size_t before = g->MonsterList.size();
            const int point = atCastle ? points - 1 : made % (points - 1);
            g->MonsterMake(10, point, 0.08f * static_cast<float>(made % 5 - 2), 0, false, 0);
            ++made;
            if (g->MonsterList.size() == before) break;
            if (auto* info = g->MonsterList.back()->getComponent<MonsterInfo>()) info->MaxHp = info->Hp = 400.0f;
        }
    }

    // Objects are told apart by when the record first met them: their ids depend on what the
    // process made before (slots are reused), the order of meeting does not.
    std::unordered_map<uint64_t, uint64_t> met;
    uint64_t known(engine::ObjectId id) {
        return met.emplace(std::bit_cast<uint64_t>(id), met.size()).first->second;
    }

    uint64_t record() {
        Fold f;
        f.add(static_cast<uint64_t>(g->MonsterKillScore));
        f.add(static_cast<uint64_t>(g->MonsterKillScoreNew));
        f.add(static_cast<uint64_t>(g->GoldPoint));
        f.add(static_cast<uint64_t>(g->GoldReward_MonsterKill));
        f.add(static_cast<uint64_t>(g->MonsterDeathNum));
        f.add(g->DamageCheckLog);
        f.add(g->CastleHp);
        for (const auto& entry : g->MonsterList) {
            f.add(known(entry.id()));
            GameObject* m = entry.get();
            auto* info = m ? m->getComponent<MonsterInfo>() : nullptr;
            if (!info) continue;
            f.add(static_cast<uint64_t>(m->activeSelf()));
            f.add(info->Hp);
            f.add(info->StunTime);
            f.add(info->SlowTime);
            f.add(info->Hero6Skill_Time);
            f.add(info->Hero26Skill_AddATKValue);
            f.add(static_cast<uint64_t>(info->GethitCheck) | static_cast<uint64_t>(info->Hero34Skill_Check) << 1 |
                  static_cast<uint64_t>(info->MonsterBackMoveCheck) << 2);
            f.add(m->position());
            // The debuffs shown on it: which effect sits under which part.
            if (GameObject* parts = m->findChild("EffectRoot"))
                for (size_t i = 0; i < parts->childCount(); ++i) {
                    GameObject* part = parts->child(i);
                    f.add(static_cast<uint64_t>(part->childCount()));
                    for (size_t k = 0; k < part->childCount(); ++k) f.add(known(part->child(k)->id()));
                }
        }
        for (HeroInfo* h : g->HeroList) {
            f.add(h->Mp);
            f.add(static_cast<uint64_t>(h->AllDamageNum));
            f.add(h->CriticalChance);
        }
        // The pooled effects in use, in the parking's order: which clone each use got.
        if (GameObject* parking = w->find(battle_names::EffectPool))
            for (size_t i = 0; i < parking->childCount(); ++i)
                if (GameObject* c = parking->child(i); c->activeSelf()) f.add(known(c->id()));
        engine::Random next = w->random();
        f.add(next.nextU64());
        return f.h;
    }
};

struct Case {
    const char* name;
    std::vector<int> team;
    bool atCastle;
    std::vector<uint64_t> records;  // at frames 100, 200, ... 900
};

}  // namespace

TEST(HitRecord, CrowdedBattlesPlayAsRecorded) {
    const std::vector<Case> cases = {
        {"burns, stuns, marks and stacks on the road", {6, 2, 4, 14, 26, 34, 17, 36}, false,
         {0xe010427496d3cf62ull, 0x628194e554ff1d4aull, 0xda70a3f3be0a590cull, 0xc798a1a8ba9cdf8dull,
          0x8456bdc620d6ce6cull, 0xd2ed4f929a830a96ull, 0xb13546680f34faefull, 0xe9bda93bd4e37d69ull,
          0xb4b76590146cecc5ull}},
        {"fields, slows and chains at the castle", {18, 21, 22, 23, 31, 33, 35, 13}, true,
         {0x02bfc755b966c23full, 0x27f6e46dbbea551aull, 0x5d406145b34421f4ull, 0x41c9114f06aee528ull,
          0xbd1e6c243cb74e0aull, 0x84ca1a5e31da2d87ull, 0x8019c1a4e815d6dbull, 0xa1b9a17831252e0full,
          0x8445caa4ea03c5efull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrowdedBattle b(c.team, 24);
        ASSERT_GE(b.g->HeroList.size(), 20u);
        int made = 0;
        Fold run;
        std::vector<uint64_t> got;
        for (int frame = 1; frame <= 900; ++frame) {
            b.topUp(80, c.atCastle, made);
            b.w.frames(1);
            run.add(b.record());
            if (frame % 100 == 0) got.push_back(run.h);
        }
        // The load was there: many kills, so deaths, rewards and pool returns are in the record.
        EXPECT_GT(b.g->MonsterDeathNum, 80);
        EXPECT_EQ(got, c.records);
    }
}
