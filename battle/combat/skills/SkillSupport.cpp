/*
 * Gives hero skills direct hits, placing and turning helpers and a search for active monsters. The
 * helpers that place, turn or switch an object do nothing when it is null, while SkillHit passes
 * its monster on unchecked.
 */
#include "battle/combat/skills/SkillSupport.h"

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hero_skills {

void SkillHit(GameScene& scene, HeroInfo& hero, engine::GameObject* monster, float damage) {
    // The null stands where a weapon's arrival passes its own object, since no object delivers
    // this hit.
    scene.HeroSkillHit(nullptr, &hero, monster, damage);
}

void PlaceAbove(engine::GameObject* obj, const engine::GameObject* at, float height) {
    if (obj && at) obj->setPosition(at->position() + engine::Vector3{0, height, 0});
}

void Face(engine::GameObject* obj, engine::Vector3 point) {
    if (obj && engine::Vector3::distance(obj->position(), point) > 0) obj->lookAt(point);
}

engine::Vector3 AtHeight(engine::Vector3 point, float y) { return {point.x, y, point.z}; }

void TurnAboutVertical(engine::GameObject* obj, float degrees) {
    if (obj) obj->setRotation(obj->rotation() * engine::Quaternion::angleAxis(degrees, engine::Vector3::up()));
}

void SetCollider(engine::GameObject* obj, bool on) {
    if (auto* c = obj ? obj->getComponent<engine::Collider>() : nullptr) c->setEnabled(on);
}

std::vector<engine::Weak<engine::GameObject>> MonstersAround(engine::World& world, engine::Vector3 centre,
                                                             float radius, int monsterMask) {
    std::vector<engine::Weak<engine::GameObject>> out;
    auto& physics = world.service<engine::Physics>();
    for (engine::Collider* c : physics.overlapSphere(centre, radius, static_cast<uint32_t>(monsterMask))) {
        engine::GameObject* o = c ? c->gameObject() : nullptr;
        // Activity is tested at query time only. A caller that strikes several monsters must test
        // each one again before its turn, as SkillMake_12 does, because an earlier hit can
        // deactivate a later one.
        if (o && o->activeInHierarchy()) out.emplace_back(o);
    }
    return out;
}

}  // namespace hero_skills
