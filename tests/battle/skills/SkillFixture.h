#pragma once
// Battles for the heroes' skills and their hit rules: standing monsters with plenty of health, and
// either a bare attacker record (rules) or a bought hero whose own attack cycle is off (skills),
// so each test casts and hits by hand. Hits are made plain: no element, no critical, factor 1.

#include <string>
#include <vector>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/heroes/HeroBattleFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

struct SkillBattle : HeroBattle {
    ObjectPool* pool = nullptr;

    // A normal stage whose team is `team`; heroes are bought when the test asks.
    void open(const std::vector<int>& team) {
        start(team);
        pool = ObjectPool::Instance(*w);
        g->GoldPoint = 100000;
    }
    // A monster that stands where it is put.
    engine::GameObject* monster(engine::Vector3 at, float hp = 1e7f) {
        g->MonsterMake(10, 0, 0, 0, false, 0);
        engine::GameObject* root = g->MonsterList.back().get();
        root->child(0)->getComponent<MonsterPattern1>()->setEnabled(false);
        root->setPosition(at);
        MonsterInfo* i = info(root);
        i->MaxHp = i->Hp = i->Hp_1Lv = hp;
        i->Element = "불";
        return root;
    }
    static MonsterInfo* info(engine::GameObject* m) { return m->getComponent<MonsterInfo>(); }
    // Makes the hero's hits plain, with `skillAtk` as its skill damage.
    static void plain(HeroInfo& h, int number, int grade, float skillAtk = 100) {
        h.HeroNumber = number;
        h.HeroMergeGrade = grade;
        h.Element = "";
        h.CriticalChance = h.CriticalChance_Value = 0;
        h.Hero24Skill_CriChanceV = h.Hero30Skill_CriChanceV = 0;
        h.CriticalATK = 2;
        h.AttackSkillAddPer = 1;
        h.HeroATK = 50;
        h.HeroSkillATK = skillAtk;
    }
    // A bought hero placed at `at` on the field, its own cycle off (its routines still run).
    HeroInfo* fieldHero(int number, int grade, engine::Vector3 at) {
        HeroInfo* h = buyRandom();
        w.frames(1);  // its behaviour starts
        plain(*h, number, grade);
        h->WaitingHeroCheck = false;
        h->gameObject()->setPosition(at);
        pattern(h)->setEnabled(false);
        return h;
    }
    bool parked(engine::GameObject* obj) {
        PooledObject* e = pool->GetPoolItem(obj->name());
        return !obj->activeSelf() && e && e->Holds(obj);
    }
    double now() { return w->time().time; }
    // The objects of pool key `name` in use now (taken from the pool, not yet given back).
    std::vector<engine::GameObject*> inUse(const std::string& name) {
        std::vector<engine::GameObject*> out;
        engine::GameObject* parking = w->find("EffectPool");
        for (size_t i = 0; parking && i < parking->childCount(); ++i) {
            engine::GameObject* c = parking->child(i);
            if (c->name() == name && c->activeSelf()) out.push_back(c);
        }
        return out;
    }
};

// A battle of hero `number`s and one of them on the field at `home`, casting by hand.
struct CastBattle : SkillBattle {
    HeroInfo* hero = nullptr;
    HeroPattern* pat = nullptr;
    engine::Vector3 home{0, 0, 2};

    CastBattle(int number, int grade) {
        open({number});
        hero = fieldHero(number, grade, home);
        pat = pattern(hero);
    }
    // The skill event of the skill clip on `target`, as the cycle fires it.
    void cast(engine::GameObject* target) {
        hero->Mp = hero->MaxMp;
        pat->TargetMonsterSave = target;
        pat->Attack_Skill();
    }
    // The hit event of the basic-attack clip on `target`.
    void attack(engine::GameObject* target) {
        pat->TargetMonsterSave = target;
        pat->Attack_Base();
    }
    engine::Vector3 at(float dx, float dz) const { return home + engine::Vector3{dx, 0, dz}; }
};

// Health each monster lost since `before`.
inline std::vector<float> Lost(const std::vector<engine::GameObject*>& ms, const std::vector<float>& before) {
    std::vector<float> out;
    for (size_t i = 0; i < ms.size(); ++i) out.push_back(before[i] - SkillBattle::info(ms[i])->Hp);
    return out;
}

inline std::vector<float> Hps(const std::vector<engine::GameObject*>& ms) {
    std::vector<float> out;
    for (engine::GameObject* m : ms) out.push_back(SkillBattle::info(m)->Hp);
    return out;
}
