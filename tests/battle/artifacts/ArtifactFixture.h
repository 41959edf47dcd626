#pragma once
// A normal battle whose artifact draws come from a list the test sets, with a bare hero record
// in the hero list and monsters made on demand at a chosen spot.

#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleFixture.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/scene/World.h"

struct ArtifactBattle : BattleFixture {
    GameScene* g = nullptr;
    HeroInfo* hero = nullptr;
    std::vector<int> rolls;  // the draws handed out in turn (the last one repeats); none: 99
    size_t next = 0;
    int draws = 0;

    explicit ArtifactBattle(const std::function<void(Singleton&)>& setUp = {}) {
        S().TutorialCount = 3;
        if (setUp) setUp(S());
        g = enterNormal(1, 1);
        g->ArtifactRandom = [this] {
            ++draws;
            if (rolls.empty()) return 99;
            const int r = rolls[std::min(next, rolls.size() - 1)];
            ++next;
            return r;
        };
        hero = w->createObject("TestHero")->addComponent<HeroInfo>();
        hero->HeroNumber = 1;
        hero->Element = "";
        hero->CriticalATK = 2;
        hero->AttackSkillAddPer = 1;
        hero->MaxMp = 1000;
        hero->HeroATK = 100;
        g->HeroList.push_back(hero);
        g->HeroGradeList.push_back(nullptr);
        S().HeroOptionValueList.at(1) = HeroOptionValue();
        w.frames(1);
    }
    void roll(std::vector<int> r) {
        rolls = std::move(r);
        next = 0;
    }
    void set(int effect, float value) { g->ArtifactEffectValue[static_cast<size_t>(effect)] = value; }
    // A monster of kind 10 with plenty of health, standing still at `at`.
    engine::GameObject* spawn(engine::Vector3 at = {0, 0, 0}, float hp = 1000000) {
        g->MonsterMake(10, 0, 0, 0, false, 0);
        engine::GameObject* m = g->MonsterList.back().get();
        MonsterInfo* i = info(m);
        i->MaxHp = i->Hp = i->Hp_1Lv = hp;
        i->Element = "나무";
        i->MoveSpeedValue = i->MoveSpeed = 0;
        m->setPosition(at);
        return m;
    }
    static MonsterInfo* info(engine::GameObject* m) { return m->getComponent<MonsterInfo>(); }
    void seconds(float s) { w.frames(static_cast<int>(s * 60 + 0.5f)); }
};
