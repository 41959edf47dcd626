/*
 * Builds the monster, effect anchor and health bar objects in code and registers a builder for
 * each under a resource path. A monster builder makes a root with a trigger collider, a model
 * carrying the animator and a tinted sprite body, then adds the extra children and watchers that
 * certain template numbers need. Its animator data comes from a cache filled on first use: the
 * template number is mapped to a catalogue type, whose attack length and skill clips shape the
 * states. Skill code later finds the extra children by name and drives the animator through its
 * parameters, so those names and values must match.
 */
#include "battle/combat/monsters/MonsterTemplates.h"

#include <map>
#include <string>

#include "battle/combat/effects/boss/BossEffectTemplates.h"
#include "battle/combat/effects/boss/MonsterRootWatchers.h"
#include "battle/combat/monsters/MonsterCatalogue.h"
#include "battle/combat/monsters/MonsterSkillClips.h"
#include "battle/field/GameScene.h"
#include "battle/field/scene/BattleTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;

namespace {

// Template numbers of the bosses (bigger bodies and extra children).
bool IsBossTemplate(int n) {
    // These are template numbers, not monster types; they pick the collider radius and sprite size
    // in BuildMonster and nothing else.
    for (int b : {10, 11, 12, 14, 15, 16, 17, 18, 19, 21, 22, 23, 31, 32, 39, 42, 45, 48})
        if (b == n) return true;
    return false;
}

// An empty speed name leaves the state without a speed parameter. The states built here name one,
// which lets skill code slow a clip through the animator, for example by setting AttackSpeed to
// 0.2.
engine::AnimatorStateData State(const std::string& name, float length, bool loop,
                                std::vector<engine::AnimationEvent> events = {}, const std::string& speed = "") {
    engine::AnimatorStateData s;
    s.name = name;
    s.clip.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    s.speedParameter = speed;
    return s;
}

// Only the target and the condition are set, no source state, and the condition compares
// MonsterState for equality. Two transitions with the same value would compete, so each value
// should lead to one state.
engine::AnimatorTransition To(const std::string& state, int value) {
    engine::AnimatorTransition t;
    t.to = state;
    t.conditions.push_back({"MonsterState", engine::ConditionMode::Equals, static_cast<float>(value)});
    return t;
}

std::unique_ptr<GameObject> BuildMonster(engine::World& world, int n) {
    auto root = GameObject::createDetached(world, "MonsterRoot" + std::to_string(n));
    root->setTag("Monster");
    root->setLayer(battle_layers::Monster);
    const bool boss = IsBossTemplate(n);
    // Collider, tag and layer sit on the root, not on the model, so a hit resolves to the object
    // that also carries the watchers.
    auto* col = root->addComponent<engine::SphereCollider>(boss ? 0.35f : 0.2f);
    col->setTrigger(true);
    col->setCenter({0, 0.1f, 0});

    auto model = GameObject::createDetached(world, "Model");
    // The controller is shared by the monsters of one template; each model gets its own Animator
    // component.
    model->addComponent<engine::Animator>(MonsterAnimatorController(n));
    auto body = GameObject::createDetached(world, "Body");
    // The sprite is turned 90 degrees about x so that it lies flat on the ground plane.
    body->setLocalEulerAngles({90, 0, 0});
    float size = boss ? 0.7f : 0.4f;
    body->setLocalScale({size, size, 1});
    auto* r = body->addComponent<engine::SpriteRenderer>("2Monster/Image/Monster" + std::to_string(n));
    // A hue per template, so kinds tell apart on the field.
    float h = static_cast<float>((n * 37) % 100) / 100.0f;
    // For n = 21, 21 * 37 = 777 leaves 77, so h is 0.77 and the colour is about (0.84, 0.52,
    // 0.42). Neighbouring numbers land 37 steps apart, or 63 on a wrap, so they look clearly
    // different.
    r->setColor(Color(0.45f + 0.5f * h, 0.9f - 0.5f * h, 0.35f + 0.3f * (1 - h), 1));
    r->setSortingOrder(6);
    model->addChild(std::move(body));
    root->addChild(std::move(model));

    // These children start inactive and are switched on by name from the skills, so renaming one
    // here makes the matching skill show nothing.
    auto hidden = [&](const char* name) {
        GameObject* c = world.createObject(name, root.get());
        c->setActive(false);
    };
    if (n == 21) {
        hidden("MonsterSkillEffect10");
        hidden("MonsterSkillEffect10_1");
    }
    if (n == 22) hidden("MonsterSkillEffect_Unstoppable");
    // Boss 9's shield watcher and the world boss's timed unstoppable state.
    if (n == 19) root->addComponent<MonsterRoot19Sc>();
    if (n == 22) root->addComponent<MonsterRoot_Unstoppable>();
    if (n == 23) hidden("RangeNotice");
    return root;
}

std::unique_ptr<GameObject> BuildEffectRoot(engine::World& world) {
    auto root = GameObject::createDetached(world, "EffectRoot");
    for (const char* part : {"Hero6Skill", "Cri100PerSkill", "Hero26Skill", "Hero34Skill"}) world.createObject(part, root.get());
    return root;
}

// Child 0 the frame, 1 the back layer, 2 the front layer, then the element icons (in element
// order) and the boss frame.
std::unique_ptr<GameObject> BuildHpBar(engine::World& world) {
    // Drawing and lookup depend on the order in which the children are added, so new parts belong
    // after the existing ones.
    auto bar = GameObject::createDetached(world, "MonsterHpMpbarRoot");
    GameObject* raw = bar.get();
    // The frame is 44 by 8 and the layers over it 42 by 6, which leaves a border of one unit on
    // each side. Raycasts are turned off throughout the bar so that it doesn't take touches meant
    // for the field.
    ui::MakeImage(raw, "Frame", {0, 0}, {44, 8}, Color(0.1f, 0.1f, 0.1f, 0.85f))->raycastTarget = false;
    for (const char* name : {"HpBack", "HpFront"}) {
        engine::Image* img = ui::MakeImage(raw, name, {0, 0}, {42, 6}, Color::white());
        // Horizontal fill lets a layer shrink with the health while its rectangle keeps its size.
        img->fillMethod = engine::Image::FillMethod::Horizontal;
        img->raycastTarget = false;
    }
    // Boss 7's skill finds this child by name and picks an icon by its index. At a scale of 0.25
    // the 40-unit icons show as 10 units.
    GameObject* icons = ui::MakeRect(raw, "ElementIcon", {-22, 0}, {40, 40});
    icons->setLocalScale({0.25f, 0.25f, 0.25f});
    const Color elementColors[5] = {Color(1, 0.35f, 0.2f), Color(0.3f, 0.55f, 1), Color(0.35f, 0.8f, 0.3f),
                                    Color(1, 0.95f, 0.5f), Color(0.55f, 0.3f, 0.7f)};
    // All five icons lie on the same spot and start active, so whoever sets the element has to
    // hide the other four.
    for (int i = 0; i < 5; ++i)
        ui::MakeImage(icons, "Element" + std::to_string(i), {0, 0}, {40, 40}, elementColors[i])->raycastTarget = false;
    GameObject* bossRoot = ui::MakeImage(raw, "BossRoot", {0, 0}, {48, 12}, Color(0.9f, 0.75f, 0.2f, 0.9f))->gameObject();
    bossRoot->getComponent<engine::Image>()->raycastTarget = false;
    // The boss frame starts hidden; the bar is the same for every monster until it is shown.
    bossRoot->setActive(false);
    return bar;
}

}  // namespace

namespace {

// The type a template number belongs to; 0 for the templates no catalogue type uses.
int TypeOfTemplate(int n) {
    // Several types could map to one template; the first in catalogue order then decides its clips
    // and attack length.
    for (const MonsterKind& k : MonsterCatalogue())
        if (GameScene::MonsterIDMat(k.type) == n) return k.type;
    return 0;
}

// Idle, walk and attack, and for a type with skills the clips its casts play. Each state is
// reached by its "MonsterState" value from wherever the model is.
std::shared_ptr<const engine::AnimatorController> BuildController(int type) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "MonsterController" + std::to_string(type);
    // MonsterState starts at 1, the value of the walk transition, to agree with the default state
    // below. The speeds start at 1, so clips play at their normal rate until something changes
    // them.
    c->addInt("MonsterState", 1).addFloat("AttackSpeed", 1).addFloat("WalkSpeed", 1).addFloat("IdleSpeed", 1);
    c->addState(State("Idle", 1, true, {}, "IdleSpeed"));
    c->addState(State("Walk", 1, true, {}, "WalkSpeed"));
    const MonsterKind* kind = FindMonsterKind(type);
    // The fallback length serves templates without a catalogue type, so that they can still
    // attack.
    float attackLength = kind ? kind->attackAniLength : 0.833f;
    std::vector<engine::AnimationEvent> attackEvents;
    const MonsterSkillClipSet* clips = FindMonsterSkillClips(type);
    c->addTransition(To("Idle", 0)).addTransition(To("Walk", 1));
    if (clips)
        for (const MonsterSkillClip& clip : clips->clips) {
            std::vector<engine::AnimationEvent> events;
            for (const auto& e : clip.events) events.push_back({e.time, e.method});
            // State 5 is already the attack's value, so this clip replaces the attack's length and
            // events and adds no state of its own. If the data lists state 5 twice, the last one
            // wins.
            if (clip.state == 5) {
                // The castle attack's clip doubles as this type's skill clip.
                attackLength = clip.length;
                attackEvents = std::move(events);
                continue;
            }
            // A clip with state 4 becomes the state Skill4, reached when a skill sets MonsterState
            // to 4. It doesn't loop and follows AttackSpeed.
            const std::string name = "Skill" + std::to_string(clip.state);
            c->addState(State(name, clip.length, false, std::move(events), "AttackSpeed"));
            c->addTransition(To(name, clip.state));
        }
    // The attack is added after the loop because only then are its final length and events known.
    // A type without skill clips keeps the catalogue length and fires no events.
    c->addState(State("Attack", attackLength, false, std::move(attackEvents), "AttackSpeed"));
    c->addTransition(To("Attack", 5));
    c->defaultState = "Walk";
    // The finish call comes once states, transitions and the default are in place; nothing is
    // added after it.
    c->finish();
    return std::shared_ptr<const engine::AnimatorController>(c);
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MonsterAnimatorController(int templateNumber) {
    static std::map<int, std::shared_ptr<const engine::AnimatorController>> made;
    // Indexing the map creates an empty slot for a new number, and the reference lets the built
    // controller be stored straight into it. Later calls return the same pointer.
    auto& slot = made[templateNumber];
    if (!slot) slot = BuildController(TypeOfTemplate(templateNumber));
    return slot;
}

void RegisterMonsterTemplates() {
    // The lambda copies n, so each path keeps its own number after the loop has moved on. The clip
    // table and catalogue are consulted when a monster is built, not here.
    for (int n = 1; n <= 50; ++n)
        engine::Resources::registerTemplate("2Monster/MonsterRoot" + std::to_string(n),
                                            [n](engine::World& w) { return BuildMonster(w, n); });
    engine::Resources::registerTemplate("2Monster/EffectRoot", BuildEffectRoot);
    engine::Resources::registerTemplate("2Monster/MonsterHpMpbarRoot", BuildHpBar);
    RegisterBossEffectTemplates();
}
