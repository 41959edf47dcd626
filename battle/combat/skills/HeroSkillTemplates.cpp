#include "battle/combat/skills/HeroSkillTemplates.h"

#include <memory>
#include <string>

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/scene/BattleTemplates.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

using engine::Color;
using engine::GameObject;

namespace {

enum class Kind {
    Visual,     // a look that plays once
    HomingShot, // flies to its target and hits on arrival: no collider a monster could touch
    Field,      // touches monsters through a "CharacterWeapon" trigger
    HoldZone,   // monsters inside stand still ("MoveStopSkill")
};

struct SkillObjectSpec {
    const char* key;
    Kind kind;
    float size;
    Color color;
    bool flat;  // lies on the field (zones, bursts) rather than standing up (shots, marks)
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
};

std::unique_ptr<GameObject> Build(engine::World& world, const SkillObjectSpec& spec) {
    auto root = GameObject::createDetached(world, spec.key);
    auto look = GameObject::createDetached(world, "Look");
    if (spec.flat) look->setLocalEulerAngles({90, 0, 0});
    look->setLocalScale({spec.size, spec.size, spec.size});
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
