// Crowded battles played on their own, folded frame by frame into one record: every monster's
// health, stun, burn and place, every hero's mana and damage total, the scores, the gold, the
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
         {0x4c4286a6bea0fb69ull, 0x0be143e20c9b42a2ull, 0xad363d35feb20698ull, 0x33d666ea882d9562ull,
          0xea44a9d139be3452ull, 0xf08148b718a52ce5ull, 0xe429326bc4532ed2ull, 0x1e3a7a22d79c2d89ull,
          0x29606b71360dfdf7ull}},
        {"fields, slows and chains at the castle", {18, 21, 22, 23, 31, 33, 35, 13}, true,
         {0x2e22df3ce5c5feebull, 0xb83c948ac23862e4ull, 0x7a324913fd8e6b5eull, 0x5e947c125d61fee3ull,
          0x441438c06b1f48ccull, 0x3132c4615f3492d1ull, 0x91eea453331510a0ull, 0xe5128ed881af673aull,
          0x4a263181b4126efdull}},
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
