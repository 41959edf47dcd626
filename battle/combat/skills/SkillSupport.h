#pragma once
// Small steps the heroes' skills share: a direct skill hit, placing and turning skill objects, and
// the monsters a skill reaches around a point.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GameScene;
class HeroInfo;

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace hero_skills {

// A hit the skill applies itself, without a delivering object.
void SkillHit(GameScene& scene, HeroInfo& hero, engine::GameObject* monster, float damage);
// `obj` stands at `at`'s position raised by `height`.
void PlaceAbove(engine::GameObject* obj, const engine::GameObject* at, float height);
// Turns the object's forward axis toward `point` (nothing when it stands on the point).
void Face(engine::GameObject* obj, engine::Vector3 point);
// `point` at the height `y`: where an object at that height faces to look level at it.
engine::Vector3 AtHeight(engine::Vector3 point, float y);
// Turns the object about its vertical axis (positive: to the right).
void TurnAboutVertical(engine::GameObject* obj, float degrees);
// Switches the object's collider on or off.
void SetCollider(engine::GameObject* obj, bool on);
// The monster roots whose colliders on the monster layer touch the sphere, active ones only, in
// the query's order (nearest first). Weak: hitting one may end another's life before its turn.
std::vector<engine::Weak<engine::GameObject>> MonstersAround(engine::World& world, engine::Vector3 centre,
                                                             float radius, int monsterMask);

}  // namespace hero_skills
