/*
 * Builds the boss effects' objects from a table. RegisterBossEffectTemplates registers one builder
 * per row under the row's path; when a template is asked for, that builder runs Build on its own
 * copy of the row. Build makes a root named after the key, hangs a tinted sprite below it and adds
 * the script the row calls for. The scripts arrive with their default fields, so whoever takes an
 * effect from the pool still has to set target, tile or damage.
 */
#include "battle/combat/effects/boss/BossEffectTemplates.h"

#include <memory>
#include <string>

#include "battle/combat/effects/boss/MonsterSkillEffect12Script.h"
#include "battle/combat/effects/boss/MonsterSkillEffect22Script.h"
#include "battle/combat/effects/boss/MonsterSkillEffect3Script.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Color;
using engine::GameObject;

namespace {

// Which script Build puts on the root. Both stones share one, since stun or silence is chosen
// later by calling SkillDelay or SkillDelay2.
enum class Carries { None, Stone, GradeMark, CastleShot };

struct BossEffect {
    // Serves as the root's name and as the tail of the path, which is both the template's and the
    // sprite's. Being a string literal, it stays valid in every copy of the row.
    const char* key;
    Color color;
    // Scale of the sprite child alone; the root keeps scale 1.
    float size;
    bool flat;  // lies on the ground; otherwise it faces the camera side-on
    Carries behaviour;
};

// A plain effect needs only a row here. Objects go back to the pool by their own name, so a key
// has to agree with the name of its pool entry.
const BossEffect kEffects[] = {
    {"MonsterSkillEffect1", Color(0.85f, 0.1f, 0.1f, 0.85f), 0.55f, true, Carries::None},        // tile seal
    {"MonsterSkillEffect2", Color(0.8f, 0.3f, 0.9f, 0.7f), 0.5f, true, Carries::None},
    {"MonsterSkillEffect3", Color(0.55f, 0.45f, 0.35f, 1), 0.35f, true, Carries::Stone},         // stun stone
    {"MonsterSkillEffect3_1", Color(1, 0.85f, 0.2f, 0.6f), 0.55f, true, Carries::None},          // its marker
    {"MonsterSkillEffect3_2", Color(0.5f, 0.4f, 0.3f, 0.8f), 0.6f, true, Carries::None},         // its crack
    {"MonsterSkillEffect4", Color(0.4f, 0.5f, 1, 0.5f), 0.6f, false, Carries::None},             // guard aura
    {"MonsterSkillEffect4_1", Color(0.45f, 0.35f, 0.6f, 1), 0.35f, true, Carries::Stone},        // silence stone
    {"MonsterSkillEffect4_2", Color(0.6f, 0.3f, 1, 0.6f), 0.55f, true, Carries::None},           // its marker
    {"MonsterSkillEffect4_3", Color(0.45f, 0.3f, 0.6f, 0.8f), 0.6f, true, Carries::None},        // its crack
    {"MonsterSkillEffect4_4", Color(0.5f, 0.6f, 1, 0.8f), 0.8f, false, Carries::None},           // aura burst
    {"MonsterSkillEffect6", Color(0.3f, 0.8f, 0.3f, 0.8f), 0.5f, true, Carries::None},           // devoured
    {"MonsterSkillEffect6_1", Color(0.3f, 1, 0.4f, 0.8f), 0.6f, false, Carries::None},           // devour heal
    {"MonsterSkillEffect7", Color(1, 1, 1, 0.8f), 0.9f, true, Carries::None},                    // element change
    {"MonsterSkillEffect9", Color(0.4f, 0.9f, 0.4f, 0.5f), 0.8f, false, Carries::None},          // guard shield
    {"MonsterSkillEffect10", Color(1, 0.9f, 0.4f, 0.5f), 0.8f, false, Carries::None},
    {"MonsterSkillEffect10_1", Color(0.7f, 0.4f, 1, 0.5f), 0.8f, false, Carries::None},
    {"MonsterSkillEffect10_2", Color(1, 1, 0.7f, 0.8f), 0.9f, true, Carries::None},              // stance burst
    {"MonsterSkillEffect12_2", Color(0.3f, 0.3f, 0.3f, 0.85f), 0.55f, true, Carries::GradeMark},  // grade loss
    {"MonsterSkillEffect16", Color(1, 0.4f, 0.1f, 1), 0.2f, false, Carries::CastleShot},
    {"MonsterSkillEffect22_1", Color(1, 0.2f, 0.5f, 1), 0.22f, false, Carries::CastleShot},
    {"MonsterSkillEffect22_1_1", Color(1, 0.8f, 0.6f, 0.9f), 0.3f, false, Carries::None},        // muzzle flash
    {"MonsterSkillEffect23", Color(0.8f, 0.6f, 0.3f, 0.7f), 1.6f, true, Carries::None},          // stomp
    {"MonsterSkillEffect_Buff", Color(1, 0.6f, 0.2f, 0.7f), 0.9f, true, Carries::None},
    {"MonsterSkillEffect_Silence", Color(0.6f, 0.4f, 1, 0.9f), 0.2f, false, Carries::None},
    {"MonsterSkillEffect_Summon", Color(0.7f, 0.2f, 0.9f, 0.75f), 0.7f, true, Carries::None},    // summoning circle
    {"MonsterSkillEffect_Unstoppable", Color(1, 0.3f, 0.1f, 0.5f), 0.9f, true, Carries::None},
};

std::unique_ptr<GameObject> Build(engine::World& world, const BossEffect& fx, const std::string& path) {
    auto root = GameObject::createDetached(world, fx.key);
    // The look sits on a child so that the root's scale and rotation stay free for the users. The
    // stone script, for one, resets the root of a crack to scale 1, and the crack still shows at
    // its 0.6.
    auto look = GameObject::createDetached(world, "Look");
    // A quarter turn about x lays the upright sprite on the ground.
    if (fx.flat) look->setLocalEulerAngles({90, 0, 0});
    look->setLocalScale({fx.size, fx.size, fx.size});
    auto* r = look->addComponent<engine::SpriteRenderer>(path);
    r->setColor(fx.color);
    // Upright effects (9) draw over ground marks (3) where the two overlap.
    r->setSortingOrder(fx.flat ? 3 : 9);
    root->addChild(std::move(look));
    switch (fx.behaviour) {
        case Carries::Stone: root->addComponent<MonsterSkillEffect3Script>(); break;
        case Carries::GradeMark: root->addComponent<MonsterSkillEffect12Script>(); break;
        case Carries::CastleShot: root->addComponent<MonsterSkillEffect22Script>(); break;
        case Carries::None: break;
    }
    return root;
}

}  // namespace

void RegisterBossEffectTemplates() {
    for (const BossEffect& fx : kEffects) {
        const std::string path = std::string("2Monster/Effect/") + fx.key;
        // Row and path are captured by value because the builder runs after this loop has ended,
        // when the local path string is gone.
        engine::Resources::registerTemplate(path, [fx, path](engine::World& w) { return Build(w, fx, path); });
    }
}
