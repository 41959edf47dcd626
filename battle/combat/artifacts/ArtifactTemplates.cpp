/*
 * Builds the object trees of the artifact effects and registers a builder for each under its
 * resource key. Simple effects are rows of one table and share a builder that makes one sprite and
 * a particle effect; the rotating weapon and the turret beam have their own because other code
 * relies on their children. Registration only stores the builders: a tree is made when one is
 * called with a world, and the caller then owns it. The keys must match the names the battle code
 * asks the pool for.
 */
#include "battle/combat/artifacts/ArtifactTemplates.h"

#include <memory>
#include <string>

#include "battle/combat/artifacts/ArtifactWeapon.h"
#include "battle/field/scene/BattleTemplates.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Color;
using engine::GameObject;

namespace {

// Serves twice: as the prefix of the template keys and as the path of the sprites, so an effect's
// key is also its sprite's name.
const std::string kFolder = "1Character/ArtifactEffect/";

// Adds a sprite as a child of its own, so its size and tilt do not touch the parent's transform or
// collider. A flat look is turned 90 degrees about x to lie on the ground.
void AddLook(GameObject* parent, const std::string& name, const std::string& sprite, Color color, float size, bool flat,
             engine::Vector3 at = {}) {
    auto look = GameObject::createDetached(parent->world(), name);
    if (flat) look->setLocalEulerAngles({90, 0, 0});
    look->setLocalPosition(at);
    look->setLocalScale({size, size, size});
    auto* r = look->addComponent<engine::SpriteRenderer>(sprite);
    r->setColor(color);
    r->setSortingOrder(9);
    // Ownership passes to the parent here, so the look has to be finished before this line.
    parent->addChild(std::move(look));
}

// A one-look effect that plays while it is shown.
std::unique_ptr<GameObject> Effect(engine::World& w, const std::string& key, Color color, float size, bool flat,
                                   float duration, bool loop) {
    auto root = GameObject::createDetached(w, key);
    AddLook(root.get(), "Look", kFolder + key, color, size, flat);
    root->addComponent<engine::ParticleEffect>(duration, loop)->setPlayOnActivate(true);
    return root;
}

// Three energy balls around the hero; each is its own trigger, so each entry into a monster
// counts on its own.
std::unique_ptr<GameObject> RotatingWeapon(engine::World& w) {
    const std::string key = "ArtifactEffect17";
    auto root = GameObject::createDetached(w, key);
    root->setLayer(battle_layers::HeroWeapon);
    // The script sits on the root, so turning the root carries the three balls around together.
    root->addComponent<ArtifactEffect17_Script>();
    constexpr float kRadius = 0.45f;
    // Three points on a circle, 120 degrees apart: -0.5 and 0.866 are the cosine and sine of 120
    // degrees. With radius 0.45 the second ball is at x = -0.225, z = 0.39.
    const engine::Vector3 at[3] = {{kRadius, 0, 0}, {-0.5f * kRadius, 0, 0.866f * kRadius}, {-0.5f * kRadius, 0, -0.866f * kRadius}};
    for (int i = 0; i < 3; ++i) {
        auto ball = GameObject::createDetached(w, "Ball" + std::to_string(i));
        ball->setTag("ArtifactWeapon");
        ball->setLayer(battle_layers::HeroWeapon);
        ball->setLocalPosition(at[i]);
        // The collider is on the ball and not on its look, so the hit radius of 0.12 does not
        // depend on the sprite's scale.
        ball->addComponent<engine::SphereCollider>(0.12f)->setTrigger(true);
        AddLook(ball.get(), "Look", kFolder + key, Color(0.4f, 0.9f, 1, 0.95f), 0.18f, false);
        root->addChild(std::move(ball));
    }
    return root;
}

std::unique_ptr<GameObject> TurretBeam(engine::World& w) {
    const std::string key = "ArtifactEffect23";
    auto root = GameObject::createDetached(w, key);
    auto line = GameObject::createDetached(w, "Line");
    auto* r = line->addComponent<engine::LineRenderer>();
    r->setWidth(0.05f);
    r->setColor(Color(1, 0.45f, 0.2f, 1));
    // ArtifactApply_TowerAttack finds the children by index, so the line has to be added before
    // Muzzle and HitPoint.
    root->addChild(std::move(line));
    AddLook(root.get(), "Muzzle", kFolder + key, Color(1, 0.7f, 0.3f, 0.9f), 0.15f, false);
    AddLook(root.get(), "HitPoint", kFolder + key, Color(1, 0.3f, 0.1f, 0.9f), 0.2f, false);
    // The 0.2 seconds match the delay after which ArtifactApply_TowerAttack removes the beam;
    // change both together.
    root->addComponent<engine::ParticleEffect>(0.2f)->setPlayOnActivate(true);
    return root;
}

}  // namespace

void RegisterArtifactTemplates() {
    using engine::Resources;
    struct Fx {
        const char* key;
        Color color;
        float size;
        bool flat;
        float duration;
        bool loop;
    };
    // The columns follow the fields of Fx. The 4 seconds of ArtifactEffect18 match the time after
    // which ArtifactApply_SnowSkill returns it to the pool. ArtifactEffect31_1 is the one row that
    // loops.
    static const Fx kEffects[] = {
        {"ArtifactEffect15", Color(1, 0.95f, 0.3f, 0.95f), 0.35f, false, 0.5f, false},
        {"ArtifactEffect16", Color(1, 0.5f, 0.15f, 0.8f), 1.2f, true, 0.6f, false},
        {"ArtifactEffect18", Color(0.7f, 0.9f, 1, 0.45f), 5, true, 4, false},
        {"ArtifactEffect19", Color(0.35f, 0.6f, 1, 0.8f), 0.5f, true, 1, false},
        {"ArtifactEffect31", Color(0.4f, 1, 0.5f, 0.8f), 1, true, 1.5f, false},
        {"ArtifactEffect31_1", Color(1, 0.9f, 0.4f, 0.4f), 1.1f, true, 1, true},
    };
    // The lambda copies the row, so a builder called long after this loop does not hold a
    // reference to the loop variable.
    for (const Fx& fx : kEffects)
        Resources::registerTemplate(kFolder + fx.key, [fx](engine::World& w) {
            return Effect(w, fx.key, fx.color, fx.size, fx.flat, fx.duration, fx.loop);
        });
    Resources::registerTemplate(kFolder + "ArtifactEffect17", RotatingWeapon);
    Resources::registerTemplate(kFolder + "ArtifactEffect23", TurretBeam);
}
