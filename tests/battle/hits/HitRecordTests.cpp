// Crowded battles played on their own, folded frame by frame into one record: every monster's
// health, stun, burn, place, bar and shown debuffs, every hero's mana, mana bar and damage total,
// the scores, the gold, the deaths, the pooled effects in use and the next random draw. The
// records were taken from a build whose hits, pools and skills did each lookup the long way; any
// change to what a hit does, in what order, or with which random draw, shows as a frame where
// the record parts.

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
#include "engine/ui/Graphic.h"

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
        // Every hero number of the team rolls the options of a hit (instant kill, stun, knock-back,
        // the area splash) and a second skill now and then, so those paths are crowded too.
        for (int n : team) {
            HeroOptionValue& o = S().HeroOptionValueList.at(static_cast<size_t>(n));
            o.즉사 = 1;
            o.스턴 = 4;
            o.넉백 = 4;
            o.범위공격확률 = 8;
            o.스킬추가발동확률 = 15;
        }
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
        // Skills come five times as often as in play, and the heroes' grades spread over 1 to 4,
        // so the skills' own hit rules and their grade tables get crowded too.
        for (size_t i = 0; i < g->HeroList.size(); ++i) {
            g->HeroList[i]->MaxMp *= 0.2f;
            g->HeroList[i]->HeroMergeGrade = 1 + static_cast<int>(i % 4);
        }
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
            // One in three lasts long enough to carry its debuffs for a while (and to outlive a
            // burn); the elements come round in turn, so every element rule is met.
            static const char* const kElements[] = {"불", "물", "나무", "빛", "어둠"};
            if (auto* info = g->MonsterList.back()->getComponent<MonsterInfo>()) {
                info->MaxHp = info->Hp = made % 3 == 0 ? 8000.0f : 400.0f;
                info->Element = kElements[made % 5];
            }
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
        // Each monster's bar: a death hands it back with its monster.
        for (const auto& bar : g->MonsterHpbarList) f.add(known(bar.id()));
        for (HeroInfo* h : g->HeroList) {
            f.add(h->Mp);
            f.add(static_cast<uint64_t>(h->AllDamageNum));
            f.add(h->CriticalChance);
        }
        // The mana bars on the heroes' badges: a hit fills its own hero's.
        for (GameObject* badge : g->HeroGradeList) {
            GameObject* mp = badge ? badge->findChild("MpBar") : nullptr;
            GameObject* bar = mp ? mp->findChild("bar") : nullptr;
            GameObject* full = mp ? mp->findChild("bar2") : nullptr;
            auto* image = bar ? bar->getComponent<engine::Image>() : nullptr;
            f.add(image ? image->fillAmount() : -1.0f);
            f.add(static_cast<uint64_t>(full && full->activeSelf()));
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
         {0x3215149281826950ull, 0xb4c60e8fe99771c7ull, 0xa6ce40be39194e57ull, 0x40c490d6b0e5b428ull,
          0x99cb17255e1cc928ull, 0x94e8e10b53d130fbull, 0xf6bba71d6308a5d0ull, 0x32602131b7709911ull,
          0x9943aed9cdbbcaadull}},
        {"fields, slows and chains at the castle", {18, 21, 22, 23, 31, 33, 35, 13}, true,
         {0x3ce55d19896a8b45ull, 0x3a1a2bba90326d66ull, 0xe2f3546b5d4f7d2bull, 0xb14f63b7ed1d6075ull,
          0x27865ace248fdacdull, 0xff57160cd0bef311ull, 0x88930740dac344a8ull, 0x4e40d4d11a629d00ull,
          0x9a0a7a2333477f2bull}},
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
