#include "battle/combat/skills/HeroSkillTemplates.h"

#include <memory>
#include <string>

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/NonTargetWeaponRemove.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/scene/BattleTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

enum class Kind {
    Visual,     // a look that plays once
    HomingShot, // flies to its target and hits on arrival: no collider a monster could touch
    Field,      // touches monsters through a "CharacterWeapon" trigger
    HoldZone,   // monsters inside stand still ("MoveStopSkill")
    Strip,      // a wave or beam touching through a "CharacterWeapon" box (`box`, `boxCentre`)
    TouchShot,  // a flying shot touching through a "CharacterWeapon" trigger
    FreeShot,   // a touching shot without a target: it leaves when it flies off the field
};

// Touching objects fly or stand at the hero's shot height, which may lie above a monster's body:
// their boxes reach well above and below it.
constexpr float kTouchHeight = 1.2f;

struct SkillObjectSpec {
    const char* key;
    Kind kind;
    float size;
    Color color;
    bool flat;  // lies on the field (zones, bursts) rather than standing up (shots, marks)
    Vector3 box{};        // Strip: edge lengths in local space
    Vector3 boxCentre{};  // Strip: where the box (and its look) sits in local space
};

const SkillObjectSpec kObjects[] = {
    {"SkillEffect_1", Kind::Visual, 0.6f, Color(1, 0.9f, 0.4f, 0.9f), false},
    {"SkillEffect_1_1", Kind::Visual, 0.5f, Color(1, 1, 0.7f, 0.8f), false},
    {"SkillEffect_2", Kind::Visual, 1.6f, Color(1, 0.5f, 0.2f, 0.6f), true},
    {"SkillEffect_3", Kind::HomingShot, 0.18f, Color(0.4f, 0.9f, 1, 1), false},
    {"SkillEffect_4", Kind::Visual, 0.6f, Color(0.9f, 0.8f, 0.3f, 0.9f), true},
    {"SkillEffect_5", Kind::Visual, 0.5f, Color(1, 0.6f, 0.3f, 0.9f), false},
    {"SkillEffect_5_1", Kind::Visual, 0.5f, Color(1, 0.7f, 0.4f, 0.9f), false},
    {"SkillEffect_5_2", Kind::Visual, 0.8f, Color(1, 0.3f, 0.1f, 1), false},
    {"SkillEffect_6", Kind::Field, 1.0f, Color(1, 0.35f, 0.1f, 0.55f), true},
    {"SkillEffect_6_1", Kind::Visual, 0.3f, Color(1, 0.4f, 0.1f, 0.9f), false},
    {"SkillEffect_7", Kind::HomingShot, 0.25f, Color(0.6f, 1, 0.4f, 1), false},
    {"SkillEffect_7_1", Kind::Visual, 0.5f, Color(0.7f, 1, 0.6f, 0.8f), false},
    {"SkillEffect_8", Kind::Visual, 0.7f, Color(0.4f, 1, 0.6f, 0.6f), true},
    {"SkillEffect_9", Kind::Visual, 0.4f, Color(1, 0.3f, 0.3f, 0.8f), false},
    {"SkillEffect_9_1", Kind::Visual, 0.8f, Color(1, 0.5f, 0.5f, 0.7f), true},
    {"SkillEffect_9_2", Kind::Visual, 0.6f, Color(0.8f, 0.5f, 0.5f, 0.7f), true},
    {"SkillEffect_10", Kind::HoldZone, 1.0f, Color(0.5f, 0.6f, 1, 0.55f), true},
    {"SkillEffect_11", Kind::Visual, 0.6f, Color(0.7f, 0.8f, 1, 0.9f), false},
    {"SkillEffect_12", Kind::Visual, 0.9f, Color(0.9f, 0.7f, 0.5f, 0.8f), true},
    // What the hit rules show on a monster: a burn, the sure-critical debuff, hero 26's stack
    // (and its cast's success and miss) and hero 34's mark.
    {"SkillEffect_14_1", Kind::Visual, 0.3f, Color(1, 0.2f, 0.2f, 0.9f), false},
    {"SkillEffect_26", Kind::Visual, 0.5f, Color(0.8f, 0.3f, 1, 0.9f), false},
    {"SkillEffect_26_1", Kind::Visual, 0.3f, Color(0.7f, 0.3f, 1, 0.9f), false},
    {"SkillEffect_26_2", Kind::Visual, 0.4f, Color(0.6f, 0.6f, 0.6f, 0.7f), false},
    {"SkillEffect_34_1", Kind::Visual, 0.3f, Color(1, 0.9f, 0.2f, 0.9f), false},

    // Heroes 13 to 36. Hero 25's blast and the objects shots leave on arrival are weapon
    // templates; "SkillEffect_26" is listed above. Hero 14's wave and hero 17's beam are turned a
    // quarter to the right of the target, so they reach out along their local x; the beam's
    // length is its x scale.
    {"SkillEffect_13", Kind::HomingShot, 0.18f, Color(1, 0.85f, 0.3f, 1), false},
    {"SkillEffect_14", Kind::Strip, 1.0f, Color(0.9f, 0.3f, 0.3f, 0.6f), true, {1.2f, kTouchHeight, 0.9f},
     {0.6f, 0, 0}},
    {"SkillEffect_15", Kind::TouchShot, 0.3f, Color(0.5f, 0.9f, 1, 1), false},
    {"SkillEffect_16", Kind::HomingShot, 0.22f, Color(1, 0.45f, 0.1f, 1), false},
    {"SkillEffect_17", Kind::Strip, 1.0f, Color(0.6f, 0.9f, 1, 0.8f), true, {1, kTouchHeight, 0.25f}, {0.5f, 0, 0}},
    {"SkillEffect_18", Kind::HomingShot, 0.22f, Color(1, 0.9f, 0.3f, 1), false},
    {"SkillEffect_19", Kind::FreeShot, 0.16f, Color(0.8f, 1, 0.5f, 1), false},
    {"SkillEffect_20", Kind::FreeShot, 0.18f, Color(1, 1, 0.6f, 1), false},
    {"SkillEffect_21", Kind::HomingShot, 0.2f, Color(0.6f, 0.7f, 1, 1), false},
    {"SkillEffect_22", Kind::Field, 0.8f, Color(0.4f, 0.6f, 1, 0.6f), true},
    {"SkillEffect_23", Kind::Visual, 0.4f, Color(0.7f, 1, 0.7f, 0.8f), false},  // its shot is the basic weapon
    {"SkillEffect_24", Kind::Visual, 1.2f, Color(1, 0.3f, 0.6f, 0.6f), true},
    {"SkillEffect_24_1", Kind::Visual, 0.35f, Color(1, 0.4f, 0.7f, 0.9f), false},
    {"SkillEffect_27", Kind::HomingShot, 0.35f, Color(1, 0.35f, 0.15f, 1), false},
    {"SkillEffect_28", Kind::HomingShot, 0.2f, Color(0.7f, 0.5f, 0.3f, 1), false},
    {"SkillEffect_29", Kind::Visual, 0.6f, Color(0.9f, 0.6f, 0.4f, 0.9f), true},
    {"SkillEffect_30", Kind::Visual, 0.4f, Color(1, 0.5f, 0.5f, 0.8f), false},  // its strike is the basic attack
    {"SkillEffect_31", Kind::Strip, 1.0f, Color(0.5f, 0.8f, 0.6f, 0.7f), true, {0.9f, kTouchHeight, 0.35f}, {0, 0, 0}},
    {"SkillEffect_32", Kind::HomingShot, 0.2f, Color(0.9f, 0.9f, 0.9f, 1), false},
    {"SkillEffect_33", Kind::Visual, 0.6f, Color(0.4f, 0.7f, 1, 0.9f), false},
    {"SkillEffect_34", Kind::HomingShot, 0.2f, Color(1, 0.9f, 0.2f, 1), false},
    {"SkillEffect_35", Kind::Visual, 0.6f, Color(0.7f, 0.3f, 0.9f, 0.9f), false},
    {"SkillEffect_36", Kind::Visual, 1.8f, Color(1, 0.7f, 0.2f, 0.6f), true},
};

void TouchTrigger(GameObject& root, int layer) {
    root.setLayer(layer);
    root.setTag("CharacterWeapon");
    root.addComponent<CharacterWeapon>();
}

std::unique_ptr<GameObject> Build(engine::World& world, const SkillObjectSpec& spec) {
    auto root = GameObject::createDetached(world, spec.key);
    auto look = GameObject::createDetached(world, "Look");
    if (spec.flat) look->setLocalEulerAngles({90, 0, 0});
    look->setLocalScale({spec.size, spec.size, spec.size});
    if (spec.kind == Kind::Strip) {
        look->setLocalPosition(spec.boxCentre);
        look->setLocalScale({spec.box.x, spec.box.z, 1});
    }
    auto* r = look->addComponent<engine::SpriteRenderer>(std::string("1Character/Skill/Effect/") + spec.key);
    r->setColor(spec.color);
    r->setSortingOrder(8);
    root->addChild(std::move(look));
    switch (spec.kind) {
        case Kind::Visual: root->addComponent<engine::ParticleEffect>(1.0f)->setPlayOnActivate(true); break;
        case Kind::HomingShot:
            root->setLayer(battle_layers::HeroWeapon);
            root->addComponent<CharacterWeapon>();
            break;
        case Kind::Field:
            root->setLayer(battle_layers::HeroSkill);
            root->setTag("CharacterWeapon");
            root->addComponent<engine::SphereCollider>(spec.size * 0.5f)->setTrigger(true);
            root->addComponent<CharacterWeapon>();
            break;
        case Kind::Strip: {
            TouchTrigger(*root, battle_layers::HeroSkill);
            auto* box = root->addComponent<engine::BoxCollider>(spec.box);
            box->setCenter(spec.boxCentre);
            box->setTrigger(true);
            break;
        }
        case Kind::TouchShot:
        case Kind::FreeShot:
            TouchTrigger(*root, battle_layers::HeroWeapon);
            root->addComponent<engine::BoxCollider>(Vector3{spec.size, kTouchHeight, spec.size})->setTrigger(true);
            if (spec.kind == Kind::FreeShot) root->addComponent<NonTargetWeaponRemove>();
            break;
        case Kind::HoldZone:
            root->setLayer(battle_layers::HeroSkill);
            root->setTag("MoveStopSkill");
            root->addComponent<engine::SphereCollider>(spec.size * 0.5f)->setTrigger(true);
            break;
    }
    root->addComponent<EffectRemove>();
    return root;
}

}  // namespace

void RegisterHeroSkillTemplates() {
    for (const SkillObjectSpec& spec : kObjects)
        engine::Resources::registerTemplate(std::string("1Character/Skill/Effect/") + spec.key,
                                            [&spec](engine::World& w) { return Build(w, spec); });
}
