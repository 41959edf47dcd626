/*
 * Builds small scene objects in code and registers their builders with Resources under path-like
 * keys. Registration only hands over functions; an object comes into being when a builder is
 * called with a world. Each builder returns a detached tree through a unique_ptr, with children
 * moved into their parents first, so the caller owns the whole tree. The effects share one builder
 * driven by a table of key, folder, tint, size and duration, while the damage number, the chest
 * and its icon have their own.
 */
#include "battle/combat/hits/HitTemplates.h"

#include <memory>
#include <string>

#include "battle/combat/damage/DamageTextMove.h"
#include "core/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;

namespace {

// A flat coloured sprite lying on the field that plays once when shown.
std::unique_ptr<GameObject> FlatEffect(engine::World& world, const std::string& name, const std::string& path,
                                       Color color, float size, float duration) {
    auto root = GameObject::createDetached(world, name);
    auto look = GameObject::createDetached(world, "Look");
    // Tilt and size sit on the child, not the root: SkillObject resets the root's scale to 1, and
    // a 0.25 spark still shows at 0.25.
    look->setLocalEulerAngles({90, 0, 0});
    look->setLocalScale({size, size, size});
    auto* r = look->addComponent<engine::SpriteRenderer>(path);
    r->setColor(color);
    r->setSortingOrder(8);
    // The move leaves look empty, so the child must be fully set up before this line.
    root->addChild(std::move(look));
    root->addComponent<engine::ParticleEffect>(duration)->setPlayOnActivate(true);
    return root;
}

std::unique_ptr<GameObject> DamageNumber(engine::World& world) {
    auto root = GameObject::createDetached(world, "DamageTextRoot");
    GameObject* raw = root.get();
    root->addComponent<engine::RectTransform>()->sizeDelta = {120, 40};
    // With raycastTarget off, a number popping up over the screen does not catch touches meant for
    // what lies beneath.
    ui::MakeText(raw, "Text", {0, 0}, {120, 40}, "0", 28)->raycastTarget = false;
    root->addComponent<DamageTextMove>();
    return root;
}

// One controller is built on the first call and shared by every chest; it is handed out as const
// because a change would reach them all.
std::shared_ptr<const engine::AnimatorController> ChestController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "TreasureChestController";
        c->addBool("Open", false);
        engine::AnimatorStateData closed;
        // The state names are the link between the parts: defaultState and the transition's target
        // refer to them as plain strings, so a rename has to be made in each place.
        closed.name = closed.clip.name = "Closed";
        closed.clip.length = 1;
        closed.clip.loop = true;
        engine::AnimatorStateData open;
        open.name = open.clip.name = "Open";
        open.clip.length = 0.5f;
        c->addState(closed);
        c->addState(open);
        c->defaultState = "Closed";
        engine::AnimatorTransition t;
        t.to = "Open";
        t.conditions.push_back({"Open", engine::ConditionMode::True, 0});
        c->addTransition(t);
        c->finish();
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

// The tree is root, Model, Look: the animator sits on Model and the flat tilt on Look beneath it.
// Look must be moved into Model before Model is moved into the root, since a moved-from pointer is
// null.
std::unique_ptr<GameObject> Chest(engine::World& world) {
    auto root = GameObject::createDetached(world, "TreasureChest");
    auto model = GameObject::createDetached(world, "Model");
    model->addComponent<engine::Animator>(ChestController());
    auto look = GameObject::createDetached(world, "Look");
    look->setLocalEulerAngles({90, 0, 0});
    look->setLocalScale({0.35f, 0.35f, 0.35f});
    look->addComponent<engine::SpriteRenderer>("2Monster/TreasureChest")->setColor(Color(0.85f, 0.6f, 0.2f, 1));
    model->addChild(std::move(look));
    root->addChild(std::move(model));
    return root;
}

std::unique_ptr<GameObject> ChestIcon(engine::World& world) {
    auto root = GameObject::createDetached(world, "TreasureChest_Item");
    ui::MakeImage(root.get(), "Icon", {0, 0}, {40, 40}, Color(1, 0.85f, 0.3f, 1), "2Monster/TreasureChest_Item")
        ->raycastTarget = false;
    return root;
}

}  // namespace

void RegisterHitTemplates() {
    using engine::Resources;
    Resources::registerTemplate("2Monster/DamageTextRoot", DamageNumber);
    struct Fx {
        const char* key;
        const char* folder;
        Color color;
        float size;
        float duration;
    };
    static const Fx kEffects[] = {
        {"MonsterGetHitEffect", "2Monster/Effect/", Color(1, 1, 1, 0.8f), 0.25f, 0.3f},
        {"MonsterGetHitEffectCritical", "2Monster/Effect/", Color(1, 0.3f, 0.2f, 0.9f), 0.35f, 0.4f},
        {"TowerGetHitEffect", "2Monster/Effect/", Color(1, 0.8f, 0.5f, 0.8f), 0.3f, 0.3f},
        {"MonsterDeathEffect", "2Monster/Effect/", Color(0.6f, 0.6f, 0.6f, 0.7f), 0.5f, 1},
        {"SkillEffect_Stun", "1Character/Skill/Effect/", Color(1, 1, 0.3f, 0.9f), 0.2f, 1},
        {"SkillEffect_MPGet", "1Character/Skill/Effect/", Color(0.3f, 0.6f, 1, 0.8f), 0.4f, 1},
        {"OptionEffect11", "1Character/OptionEffect/", Color(1, 0.5f, 0.1f, 0.5f), 1.6f, 0.5f},
    };
    for (const Fx& fx : kEffects) {
        // The template is registered under folder plus key, such as
        // "2Monster/Effect/MonsterDeathEffect", while the object it builds is named with the bare
        // key.
        const std::string path = std::string(fx.folder) + fx.key;
        // Both captures are copies because path dies at the end of each loop turn, long before the
        // builder may run. The key inside fx is a pointer to a string literal, which lives as long
        // as the program.
        Resources::registerTemplate(path, [fx, path](engine::World& w) {
            return FlatEffect(w, fx.key, path, fx.color, fx.size, fx.duration);
        });
    }
    Resources::registerTemplate("2Monster/TreasureChest", Chest);
    Resources::registerTemplate("2Monster/TreasureChest_Item", ChestIcon);
}
