/*
 * Builds the heroes, their badge and the short effects in code and hands the builders to Resources
 * under the paths they are instantiated by. RegisterHeroTemplates only stores the builders, so it
 * has to run before the first of these objects is asked for; the objects arise when a builder is
 * called with a world. A builder makes a detached root, hangs children under it through the small
 * helpers and returns the root with its ownership. A hero's model takes its animator data from
 * HeroAnimatorController, which builds it once per hero number and shares it afterwards. Other
 * code finds children by name or index, so both must stay stable.
 */
#include "battle/combat/heroes/HeroTemplates.h"

#include <map>
#include <string>

#include "battle/combat/heroes/HeroConstants.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/scene/BattleTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;

namespace {

// The parent takes ownership through addChild; the returned pointer only borrows the child and is
// valid as long as the parent keeps it.
GameObject* Child(GameObject* parent, const std::string& name, engine::Vector3 local = {}) {
    auto c = GameObject::createDetached(parent->world(), name);
    c->setLocalPosition(local);
    return parent->addChild(std::move(c));
}

// Turning the sprite 90 degrees about x lays it flat on the ground plane. Higher orders draw on
// top: ground effect 1, attack range 2, merge hint 3, effects 6, and the model at 10 over them
// all.
GameObject* FlatSprite(GameObject* parent, const std::string& name, const std::string& sprite, Color color,
                       float size, int order) {
    GameObject* o = Child(parent, name);
    o->setLocalEulerAngles({90, 0, 0});
    o->setLocalScale({size, size, size});
    auto* r = o->addComponent<engine::SpriteRenderer>(sprite);
    r->setColor(color);
    r->setSortingOrder(order);
    return o;
}

// Event times use the same unit as the length and are not fractions, so callers multiply
// kHeroHitFrame by the clip length first.
engine::AnimationClip Clip(const std::string& name, float length, bool loop, std::vector<engine::AnimationEvent> events) {
    engine::AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
}

std::unique_ptr<GameObject> BuildHero(engine::World& world, int id) {
    // May be null for a number without constants; the model then gets scale 1 and the animator
    // uses clips of length 1.
    const HeroConstants* k = HeroConstantsOf(id);
    auto root = GameObject::createDetached(world, "CharacterRoot" + std::to_string(id));
    root->setTag("Character");
    root->setLayer(battle_layers::Character);
    root->addComponent<HeroInfo>();
    auto* body = root->addComponent<engine::SphereCollider>(0.3f);
    // As a trigger the body can be found by physics queries without pushing other bodies away.
    body->setTrigger(true);

    // Child 0: the model.
    GameObject* model = Child(root.get(), "Model");
    model->setLocalScale(engine::Vector3::one() * (k ? k->heroScale * 2 : 1.0f));
    auto* look = model->addComponent<engine::SpriteRenderer>("1Character/Model/Character" + std::to_string(id));
    // Derives a steady tint from the id so that placeholder heroes can be told apart. Each channel
    // stays within 90 to 239, which fits a byte: hero 5 gets 125, 145, 205.
    look->setColor(Color::bytes(static_cast<uint8_t>(90 + (id * 37) % 150), static_cast<uint8_t>(90 + (id * 71) % 150),
                                static_cast<uint8_t>(90 + (id * 53) % 150)));
    look->setSortingOrder(10);
    model->addComponent<engine::Animator>(HeroAnimatorController(id));

    Child(root.get(), "EffectRoot");
    GameObject* range = Child(root.get(), "AttackRangeRoot");
    // The range disc starts active but fully transparent, unlike the ground effect and merge hint,
    // which start inactive. Showing it therefore takes an alpha above 0.
    FlatSprite(range, "AttackRange", "1Character/HeroEffect/AttackRange", Color(1, 1, 1, 0), 1, 2)
        ->setLocalPosition({0, 0.03f, 0});
    GameObject* ground = Child(root.get(), "CharacterGroundEffect");
    FlatSprite(ground, "GroundEffect", "1Character/HeroEffect/CharacterGroundEffect", Color(1, 1, 1, 0.5f), 0.6f, 1)
        ->setActive(false);
    GameObject* merge = Child(root.get(), "MergeViewEffectRoot");
    FlatSprite(merge, "MergeHint", "1Character/HeroEffect/MergeHint", Color(1, 0.9f, 0.3f, 0.8f), 0.5f, 3)
        ->setActive(false);
    return root;
}

engine::Image* BadgeImage(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                          Color color, const std::string& sprite = "") {
    engine::Image* img = ui::MakeImage(parent, name, pos, size, color, sprite);
    img->raycastTarget = false;  // the badge never takes the touch meant for its hero
    return img;
}

std::unique_ptr<GameObject> BuildBadge(engine::World& world) {
    auto root = GameObject::createDetached(world, "HeroGradeRoot");
    root->addComponent<engine::RectTransform>()->sizeDelta = {60, 70};
    GameObject* plate = BadgeImage(root.get(), "GradeImageBack", {-18, 10}, {24, 24}, Color(1, 1, 1, 1))->gameObject();
    ui::MakeText(plate, "GradeNumberText", {0, 0}, {24, 24}, "1", 18);
    GameObject* rank = ui::MakeRect(root.get(), "Rank", {10, 10}, {40, 12});
    ui::MakeRect(rank, "RankBack", {0, 0}, {40, 12});
    ui::MakeRect(rank, "RankFrame", {0, 0}, {40, 12});
    GameObject* marks = ui::MakeRect(rank, "RankMarks", {0, 0}, {40, 12});
    // Places Rank1 to Rank5 at x = -16, -8, 0, 8 and 16, centred in the 40 wide row, all hidden at
    // first.
    for (int g = 0; g < 5; ++g)
        BadgeImage(marks, "Rank" + std::to_string(g + 1), {-16.0f + 8.0f * g, 0}, {6, 10}, Color(1, 0.85f, 0.2f, 1))
            ->gameObject()
            ->setActive(false);
    GameObject* mp = BadgeImage(root.get(), "MpBar", {0, -8}, {50, 8}, Color(0, 0, 0, 0.6f))->gameObject();
    BadgeImage(mp, "bar", {0, 0}, {50, 8}, Color(0.3820755f, 0.6547084f, 1, 1))->setFillAmount(0);
    BadgeImage(mp, "bar2", {0, 0}, {54, 12}, Color(1, 1, 1, 0.8f))->gameObject()->setActive(false);
    BadgeImage(root.get(), "MoveImage", {22, 10}, {14, 14}, Color(1, 1, 1, 1))->gameObject()->setActive(false);
    // Occupies the same spot as MpBar and comes later among the children, so it would cover the
    // bar if both were shown; it starts hidden.
    GameObject* cls = ui::MakeRect(root.get(), "ClassBack", {0, -8}, {50, 20});
    BadgeImage(cls, "ClassImage", {-10, 0}, {18, 18}, Color(1, 1, 1, 1));
    BadgeImage(cls, "Element", {10, 0}, {18, 18}, Color(1, 1, 1, 1));
    cls->setActive(false);
    GameObject* elBack = ui::MakeRect(root.get(), "ElementBack", {0, -24}, {50, 20});
    GameObject* icons = ui::MakeRect(elBack, "ElementIcon", {0, 0}, {20, 20});
    const char* elements[] = {"Fire", "Water", "Wood", "Light", "Dark"};
    // The five icons lie on top of each other and are each active; only their parent is hidden.
    // Whoever shows the parent must also leave just one icon active. The names are English, while
    // HeroElementDamageSetting compares Korean ones, though in the same order.
    for (const char* e : elements)
        BadgeImage(icons, e, {0, 0}, {18, 18}, Color(1, 1, 1, 1), std::string("5UI/Icon/Element_") + e);
    icons->setActive(false);
    // HeroDamageAddReset looks this up by name and writes to its first child; while it has no
    // child, that step is skipped.
    ui::MakeRect(root.get(), "DamageBack", {0, 0}, {0, 0});
    return root;
}

// A flat placeholder effect that plays once when it is shown.
std::unique_ptr<GameObject> BuildEffect(engine::World& world, const std::string& name, Color color, float size,
                                        float duration) {
    auto root = GameObject::createDetached(world, name);
    // The sprite sits on a child so that its tilt and scale stay off the root, which can then be
    // placed freely.
    GameObject* look = FlatSprite(root.get(), "Look", "1Character/HeroEffect/" + name, color, size, 6);
    (void)look;
    auto* fx = root->addComponent<engine::ParticleEffect>(duration);
    fx->setPlayOnActivate(true);
    return root;
}

}  // namespace

// Every copy of a hero shares one controller, hence the const result: a change to it would reach
// them all.
std::shared_ptr<const engine::AnimatorController> HeroAnimatorController(int hero) {
    static std::map<int, std::shared_ptr<const engine::AnimatorController>> cache;
    if (auto it = cache.find(hero); it != cache.end()) return it->second;
    const HeroConstants* k = HeroConstantsOf(hero);
    const float basic = k ? k->basicClip : 1.0f;
    const float skill = k ? k->skillClip : 1.0f;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Character" + std::to_string(hero);
    c->addInt("AnimatorState", 0).addFloat("AttackSpeed", 1).addFloat("AttackState", 0).addInt("SkillState", 0);
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    idle.clip = Clip("idle", 1.0f, true, {});
    engine::AnimatorStateData attack;
    attack.name = "Attack_State4";
    attack.speedParameter = "AttackSpeed";
    // The hit is placed in clip time, so it moves with AttackSpeed: a clip of length 1 hits at
    // 0.4, which is 0.2 after the start at speed 2. The event name must match the HeroPattern
    // method.
    attack.clip = Clip("attack", basic, false, {{basic * kHeroHitFrame, "Attack_Base"}});
    engine::AnimatorStateData cast;
    cast.name = "skill";
    cast.speedParameter = "AttackSpeed";
    std::vector<engine::AnimationEvent> events{{skill * kHeroHitFrame, "Attack_Skill"}};
    // Added after the 0.4 hit, which keeps the events in time order: a clip of length 1 fires at
    // 0.4 and 0.8.
    if (hero == 5) events.push_back({skill * 0.8f, "SkillMake_5_2"});  // the second strike of its skill
    cast.clip = Clip("skill", skill, false, std::move(events));
    c->addState(idle).addState(attack).addState(cast);
    engine::AnimatorTransition toIdle;
    toIdle.to = "Idle";
    // This is the only transition, and none leads into the attack or skill state, so those have to
    // be entered by name. AnimatorState must be nonzero meanwhile, or this condition holds and
    // leads back to Idle.
    toIdle.conditions.push_back({"AnimatorState", engine::ConditionMode::Equals, 0});
    c->addTransition(toIdle);
    c->defaultState = "Idle";
    c->finish();
    cache[hero] = c;
    return c;
}

void RegisterHeroTemplates() {
    // The range matches SkillMake_1 to SkillMake_36; a further hero needs both extended. The id is
    // captured by value because the builder runs long after the loop.
    for (int id = 1; id <= 36; ++id)
        engine::Resources::registerTemplate("1Character/CharacterRoot" + std::to_string(id),
                                            [id](engine::World& w) { return BuildHero(w, id); });
    engine::Resources::registerTemplate("1Character/HeroGradeRoot", BuildBadge);
    engine::Resources::registerTemplate("1Character/HeroEffect/HeroMakeEffect", [](engine::World& w) {
        return BuildEffect(w, "HeroMakeEffect", Color(1, 1, 0.6f, 0.8f), 1.0f, 1.0f);
    });
    engine::Resources::registerTemplate("1Character/HeroEffect/HeroMoveEffect", [](engine::World& w) {
        return BuildEffect(w, "HeroMoveEffect", Color(0.6f, 0.9f, 1, 0.8f), 0.8f, 1.0f);
    });
    engine::Resources::registerTemplate("1Character/HeroEffect/MergeViewEffect", [](engine::World& w) {
        return BuildEffect(w, "MergeViewEffect", Color(1, 0.8f, 0.2f, 0.8f), 0.7f, 1.0f);
    });
    // The merge flashes grow with the grade they announce.
    const Color mergeColors[3] = {Color(1, 0.95f, 0.5f, 0.85f), Color(1, 0.6f, 0.2f, 0.85f), Color(1, 0.25f, 0.25f, 0.9f)};
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "HeroMergeEffect" + std::to_string(k);
        const Color color = mergeColors[k - 1];
        // Captures copies, since name and color are gone when the builder runs. The sizes come out
        // as 1.2, 1.5 and 1.8 for k = 1, 2 and 3.
        engine::Resources::registerTemplate("1Character/HeroEffect/" + name, [name, color, k](engine::World& w) {
            return BuildEffect(w, name, color, 0.9f + 0.3f * static_cast<float>(k), 1.0f);
        });
    }
    engine::Resources::registerTemplate("1Character/Skill/Effect/SkillUseEffect", [](engine::World& w) {
        return BuildEffect(w, "SkillUseEffect", Color(0.5f, 0.8f, 1, 0.8f), 0.8f, 1.0f);
    });
}
