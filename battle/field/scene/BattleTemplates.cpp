/*
 * Builds the field tile, the bench block and the warp gate as object trees in code, and names the
 * physics layers the battle uses. Each builder assembles a detached root, hangs sprite children on
 * it and hands the whole tree to the caller. RegisterBattleTemplates ties the builders to resource
 * paths and then runs the registration of the other battle areas; it has to come before the scene
 * is built, because the layout instantiates "3Ground/Ground" by path. NameBattleLayers runs when
 * the scene is built, since it needs that world's physics service.
 */
#include "battle/field/scene/BattleTemplates.h"
#include "battle/results/stageend/StageEndScene.h"

#include "battle/combat/artifacts/ArtifactTemplates.h"
#include "battle/combat/heroes/HeroTemplates.h"
#include "battle/combat/hits/HitTemplates.h"
#include "battle/combat/monsters/MonsterTemplates.h"
#include "battle/combat/skills/HeroSkillTemplates.h"
#include "battle/field/GameScene.h"
#include "battle/combat/weapons/WeaponTemplates.h"
#include "battle/field/tower/TowerPanel.h"
#include "battle/field/upgrades/UpgradeTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::SpriteRenderer;

namespace {

// Sets the child up while it is still detached and attaches it last. The pointer returned is only
// borrowed: the parent's tree owns the child.
GameObject* SpriteChild(GameObject* parent, const std::string& name, const std::string& sprite, engine::Color color,
                        int order, engine::Vector3 localPos = {}, engine::Vector3 scale = engine::Vector3::one()) {
    auto child = GameObject::createDetached(parent->world(), name);
    child->setLocalPosition(localPos);
    child->setLocalScale(scale);
    auto* r = child->addComponent<SpriteRenderer>(sprite);
    r->setColor(color);
    r->setSortingOrder(order);
    return parent->addChild(std::move(child));
}

// A field tile: its sprite, record and touch collider; child 0 the hero-tile mark (a sprite, a
// second sprite as child 0 and the highlight as child 1); child 1 the path mark with its first
// arrow (child 0), a dot (child 1) and its second arrow (child 2).
std::unique_ptr<GameObject> BuildTile(engine::World& world) {
    auto tile = GameObject::createDetached(world, "Ground");
    tile->setTag("Ground");
    tile->setLayer(battle_layers::GroundTouch);
    tile->setLocalEulerAngles({90, 0, 0});  // sprites lie flat on the field
    tile->setLocalScale({0.6f, 0.6f, 1});   // a tile is a little smaller than the 0.624 grid step
    auto* r = tile->addComponent<SpriteRenderer>("3Ground/GroundTile");
    r->setColor(engine::Color::bytes(86, 120, 70));
    tile->addComponent<GroundInfo>();
    auto* box = tile->addComponent<engine::BoxCollider>();
    // The size is in local units, so the tile's scale applies: 1.04 * 0.6 = 0.624, exactly one
    // grid step. Neighbouring touch areas therefore meet without a gap, although the visible tiles
    // leave one.
    box->setSize({1.04f, 1.04f, 0.1f});  // the whole grid cell takes the touch
    box->setTrigger(true);

    // Creation order fixes the child indexes, so a child added before this one would shift both
    // marks.
    GameObject* mark = SpriteChild(tile.get(), "HeroMark", "3Ground/HeroTileMark", engine::Color::bytes(150, 190, 120),
                                   1, {0, 0, -0.001f}, {0.9f, 0.9f, 1});
    SpriteChild(mark, "HeroMarkInner", "3Ground/HeroTileMarkInner", engine::Color::bytes(170, 210, 140), 2);
    // Starts active but with alpha 0, so it stays invisible even when the mark is shown, until its
    // colour is changed.
    GameObject* highlight =
        SpriteChild(mark, "Highlight", "3Ground/HeroTileHighlight", engine::Color(1, 1, 0.4f, 0), 3, {0, 0, -0.002f});
    (void)highlight;
    // Hides the inner sprite and the highlight too; their own active flags stay on, so switching
    // the mark on brings back the whole group.
    mark->setActive(false);

    GameObject* path = SpriteChild(tile.get(), "PathMark", "3Ground/PathTile", engine::Color::bytes(170, 140, 95), 1,
                                   {0, 0, -0.001f});
    // Scales multiply down the tree: 0.4 on the arrow times 0.6 on the tile gives 0.24 in the
    // field.
    SpriteChild(path, "Arrow1", "3Ground/PathArrow", engine::Color::bytes(230, 220, 180), 2, {}, {0.4f, 0.4f, 1});
    SpriteChild(path, "Dot", "3Ground/PathDot", engine::Color::bytes(200, 180, 140), 2, {}, {0.2f, 0.2f, 1});
    GameObject* arrow2 =
        SpriteChild(path, "Arrow2", "3Ground/PathArrow", engine::Color::bytes(230, 220, 180), 2, {}, {0.4f, 0.4f, 1});
    // Switched off separately from its parent, so activating the path mark shows one arrow and the
    // dot; the second arrow needs its own call.
    arrow2->setActive(false);
    path->setActive(false);
    return tile;
}

std::unique_ptr<GameObject> BuildBenchBlock(engine::World& world) {
    auto block = GameObject::createDetached(world, "HeroGroundBlock");
    block->setLocalEulerAngles({90, 0, 0});
    block->setLocalScale({0.62f, 0.62f, 1});
    auto* r = block->addComponent<SpriteRenderer>("3Ground/HeroGroundBlock");
    r->setColor(engine::Color::bytes(110, 90, 70));
    // Draws above the background picture (-10) and below the tile marks (1 to 3).
    r->setSortingOrder(-1);
    return block;
}

std::unique_ptr<GameObject> BuildWarpGate(engine::World& world) {
    // The map sets the gate's own scale to 1; its picture is a smaller child.
    auto gate = GameObject::createDetached(world, "MonsterWarpGate");
    // The flat rotation sits on the child as well, so the root can be moved or rescaled without
    // disturbing it. Order 4 puts the gate over the tile marks and under the castle (5).
    SpriteChild(gate.get(), "GateImage", "2Monster/Effect/MonsterWarpGate", engine::Color(0.55f, 0.3f, 0.9f, 0.9f), 4,
                {}, {0.6f, 0.6f, 1})
        ->setLocalEulerAngles({90, 0, 0});
    return gate;
}

}  // namespace

void RegisterBattleTemplates() {
    // Only the function is stored here; it takes the world as a parameter, so no object is made
    // until the path is instantiated.
    engine::Resources::registerTemplate("3Ground/Ground", BuildTile);
    engine::Resources::registerTemplate("3Ground/HeroGroundBlock", BuildBenchBlock);
    engine::Resources::registerTemplate("2Monster/Effect/MonsterWarpGate", BuildWarpGate);
    RegisterMonsterTemplates();
    RegisterHeroTemplates();
    RegisterHitTemplates();
    RegisterWeaponTemplates();
    RegisterHeroSkillTemplates();
    RegisterUpgradeTemplates();
    RegisterStageEndTemplates();
    RegisterTowerTemplates();
    RegisterArtifactTemplates();
}

void NameBattleLayers(engine::World& world) {
    auto& layers = world.service<engine::Physics>().layers();
    layers.setName(battle_layers::GroundTouch, "GroundTouch");
    layers.setName(battle_layers::Character, "Character");
    layers.setName(battle_layers::Monster, "Monster");
    layers.setName(battle_layers::HeroSkill, "HeroSkill");
    layers.setName(battle_layers::HeroWeapon, "HeroWeapon");
    layers.setName(battle_layers::MonsterSkill, "MonsterSkill");
}
