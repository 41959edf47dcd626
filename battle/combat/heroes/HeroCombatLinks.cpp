#include "battle/combat/heroes/HeroCombatLinks.h"

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "engine/scene/GameObject.h"

namespace hero_links {

int MonsterPathPointsLeft(engine::GameObject& monsterRoot) {
    engine::GameObject* model = monsterRoot.child(0);
    MonsterPattern1* pattern = model ? model->getComponent<MonsterPattern1>() : nullptr;
    // Something on the monster layer without a walker is never a target.
    if (!pattern) return 100;
    return pattern->MoveLineMaxCount - pattern->GroundPointCount;
}

bool MonsterIsDead(engine::GameObject* monsterRoot) {
    MonsterInfo* info = monsterRoot ? monsterRoot->getComponent<MonsterInfo>() : nullptr;
    return !info || info->Hp <= 0;
}

void BasicHit(GameScene& scene, HeroInfo& hero, engine::GameObject* monsterRoot, float damage) {
    scene.HeroBasicHit(nullptr, &hero, monsterRoot, damage);
}

void LoadWeapon(engine::GameObject* weapon, HeroInfo& hero, engine::GameObject* targetMonster, float damage,
                float speed, bool skillCheck, bool removeCheck) {
    // The fired object flies, hits and goes back to the pool by its weapon component.
    if (CharacterWeapon* w = CharacterWeapon::On(weapon)) w->Load(&hero, targetMonster, damage, speed, skillCheck, removeCheck);
}

}  // namespace hero_links
