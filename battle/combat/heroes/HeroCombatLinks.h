#pragma once
// Where the heroes meet the monsters and the hit routine: the path a monster still has to walk,
// whether it is dead, a basic hit and a projectile's load.

#include <string>

#include "battle/field/GameScene.h"

class HeroInfo;

namespace engine {
class GameObject;
}

namespace hero_links {

// Path points the monster (root object) still has to walk; 100 or more is never a target.
int MonsterPathPointsLeft(engine::GameObject& monsterRoot);
// A monster without health left (or gone) takes no more hits.
bool MonsterIsDead(engine::GameObject* monsterRoot);
// A basic hit of `hero` on the monster, through the battle's hit routine.
void BasicHit(GameScene& scene, HeroInfo& hero, engine::GameObject* monsterRoot, float damage);
// Loads a fired projectile with its damage and target.
void LoadWeapon(engine::GameObject* weapon, HeroInfo& hero, engine::GameObject* targetMonster, float damage,
                float speed, bool skillCheck, bool removeCheck);

}  // namespace hero_links
