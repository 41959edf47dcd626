#include "battle/combat/weapons/WeaponTemplates.h"

#include <string>

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/SkillETCInfo.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/scene/BattleTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

using engine::Color;
using engine::GameObject;

namespace {

const int kRangedHeroes[] = {3, 6, 7, 8, 9, 10, 11, 13, 16, 18, 20, 21, 23, 24, 25, 27, 28, 32, 34, 36};

void Look(GameObject* root, const std::string& sprite, Color color, float size, bool flat) {
    auto child = GameObject::createDetached(root->world(), "Look");
    if (flat) child->setLocalEulerAngles({90, 0, 0});
    child->setLocalScale({size, size, size});
    auto* r = child->addComponent<engine::SpriteRenderer>(sprite);
    r->setColor(color);
    r->setSortingOrder(8);
    root->addChild(std::move(child));
}

// A homing shot: it hits on arrival only, so it carries no collider that monsters could touch.
// Hero 23's shot is the exception: it pierces, hitting every monster it touches on its way.
std::unique_ptr<GameObject> BuildProjectile(engine::World& world, int hero) {
    const std::string name = "Character" + std::to_string(hero) + "_Weapon";
    auto root = GameObject::createDetached(world, name);
    root->setLayer(battle_layers::HeroWeapon);
    Look(root.get(), "1Character/WeaponEffect/" + name,
         Color::bytes(200 + (hero * 13) % 55, 120 + (hero * 29) % 120, 60 + (hero * 41) % 160), 0.12f, false);
    if (hero == 23) {
        root->setTag("CharacterWeapon");
        // Tall enough to touch a monster's body from the shot's height.
        root->addComponent<engine::BoxCollider>(engine::Vector3{0.2f, 1.2f, 0.2f})->setTrigger(true);
    }
    root->addComponent<CharacterWeapon>();
    return root;
}

struct ZoneSpec {
    const char* key;
    const char* tag;  // nullptr: visual only, no collider
    float radius;
    Color color;
    bool weapon;      // carries a CharacterWeapon
    bool etcInfo;     // carries the strengthening bonus
    bool startsOff = false;  // its trigger waits to be switched on (hero 21's delayed blast)
};

// The objects hero shots leave on arrival: a burning field, a strengthening field, blasts.
const ZoneSpec kZones[] = {
    {"SkillEffect_16_1", "Hero16DotSkill", 0.5f, Color(1, 0.4f, 0.1f, 0.6f), true, false},
    {"SkillEffect_18_1", "Hero18Skill", 0.6f, Color(1, 0.9f, 0.3f, 0.5f), false, true},
    {"SkillEffect_18_2", "CharacterWeapon", 0.6f, Color(1, 0.8f, 0.4f, 0.8f), true, false},
    {"SkillEffect_18_3", nullptr, 0.6f, Color(1, 1, 0.7f, 0.6f), false, false},
    {"SkillEffect_21_1", "CharacterWeapon", 0.5f, Color(0.6f, 0.7f, 1, 0.8f), true, false, true},
    {"SkillEffect_25", "CharacterWeapon", 0.5f, Color(0.9f, 0.5f, 1, 0.8f), true, false},
    {"SkillEffect_27_1", "CharacterWeapon", 0.7f, Color(1, 0.3f, 0.2f, 0.8f), true, false},
};

std::unique_ptr<GameObject> BuildZone(engine::World& world, const ZoneSpec& z) {
    auto root = GameObject::createDetached(world, z.key);
    root->setLayer(battle_layers::HeroSkill);
    Look(root.get(), std::string("1Character/Skill/Effect/") + z.key, z.color, z.radius * 2, true);
    if (z.tag) {
        root->setTag(z.tag);
        auto* trigger = root->addComponent<engine::SphereCollider>(z.radius);
        trigger->setTrigger(true);
        trigger->setEnabled(!z.startsOff);
    }
    if (z.weapon) root->addComponent<CharacterWeapon>();
    if (z.etcInfo) root->addComponent<SkillETCInfo>();
    root->addComponent<EffectRemove>();
    return root;
}

}  // namespace

void RegisterWeaponTemplates() {
    for (int h : kRangedHeroes)
        engine::Resources::registerTemplate("1Character/WeaponEffect/Character" + std::to_string(h) + "_Weapon",
                                            [h](engine::World& w) { return BuildProjectile(w, h); });
    for (const ZoneSpec& z : kZones)
        engine::Resources::registerTemplate(std::string("1Character/Skill/Effect/") + z.key,
                                            [&z](engine::World& w) { return BuildZone(w, z); });
}
