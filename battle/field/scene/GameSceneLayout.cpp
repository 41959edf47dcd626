// The battle scene's objects: camera, field, parking objects, the interface canvases and their
// panels. The controller finds all of them by name when the battle starts.

#include "battle/combat/ObjectPool.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "battle/field/castle/CastleScene.h"
#include "battle/field/scene/BattleTemplates.h"
#include "battle/field/tower/TowerPanel.h"
#include "battle/results/panels/PanelLayout.h"
#include "core/notices/NoticeTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// A label shown to the player follows the current language.
void Localize(GameObject* textObject, const char* term) {
    if (textObject) engine::LocalizedText::ensure(*textObject).setTerm(term);
}
void LocalizeButton(engine::Button* button, const char* term) {
    if (button) Localize(button->gameObject()->findChild("Text"), term);
}

const Color kPanel = Color::bytes(30, 34, 48, 230);
const Color kButton = Color::bytes(70, 86, 120);
const Color kAccent = Color::bytes(220, 170, 60);

void BuildWorld(engine::World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    // Looking down at the field from the bench side, so row 0 is at the top of the screen.
    cam->setPosition({0, 15.5f, -8.2f});
    cam->lookAt({0, 0, -0.9f});
    auto* camera = cam->addComponent<engine::Camera>();
    camera->setFieldOfView(30);

    // BackMap and BackGroundSprite keep scale 1: the battle start rescales them for the screen.
    GameObject* backMap = w.createObject("BackMap");
    GameObject* backSprite = w.createObject("BackGroundSprite", backMap);
    GameObject* backImage = w.createObject("BackGroundImage", backSprite);
    backImage->setPosition({0, -0.05f, -0.6f});
    backImage->setLocalEulerAngles({90, 0, 0});
    backImage->setLocalScale({7.5f, 9.5f, 1});
    auto* back = backImage->addComponent<engine::SpriteRenderer>("3Ground/BackGround");
    back->setColor(Color::bytes(52, 78, 46));
    back->setSortingOrder(-10);

    GameObject* ground = w.createObject("CharacterBackGround");
    // The one template tile; the battle start makes the other 62.
    engine::Resources::instantiate(w, "3Ground/Ground", ground);
    w.createObject("HeroGround");

    GameObject* castleRoot = w.createObject("CastleRoot");
    GameObject* castle = w.createObject("Castle", castleRoot);
    auto* castleSprite = castle->addComponent<engine::SpriteRenderer>("3Ground/Castle");
    castleSprite->setColor(Color::bytes(180, 180, 200));
    castleSprite->setSortingOrder(5);
    castle->setLocalEulerAngles({60, 0, 0});
    castle->setLocalScale({0.9f, 0.9f, 0.9f});

    GameObject* moveEffect = w.createObject("GroundMoveEffect");
    moveEffect->setLocalEulerAngles({90, 0, 0});
    auto* marker = moveEffect->addComponent<engine::SpriteRenderer>("1Character/HeroEffect/GroundMoveEffect");
    marker->setColor(Color(1, 1, 1, 0.6f));
    moveEffect->setActive(false);

    // Parking objects of the pool.
    w.createObject("ObjectPool")->addComponent<ObjectPool>();
    for (const char* park : {battle_names::EffectPool, battle_names::MonsterPool, battle_names::CharacterPool, "MonsterMoveLine"}) w.createObject(park);
}

void BuildTopBar(GameObject* canvas) {
    GameObject* top = ui::MakeRect(canvas, "TopBar", {0, 590}, {720, 100});
    ui::MakeImage(top, "GoldIcon", {-320, 0}, {44, 44}, kAccent, "5UI/Icon/Gold");
    ui::MakeText(top, "GoldPointNumberText", {-200, 0}, {200, 60}, "0", 32, engine::TextAnchor::MiddleLeft, kAccent);

    // The button is moved onto the path tile where the monsters start; it fits inside one tile
    // of the far rows, so it never hides a hero tile beside the path.
    engine::Button* wave = ui::MakeButton(top, "WaveStartButton", {0, 0}, {86, 72}, Color::bytes(170, 60, 50));
    ui::MakeText(wave->gameObject(), "WaveTimeText", {0, 0}, {86, 72}, "", 32);
    GameObject* touchImage = ui::MakeImage(wave->gameObject(), "WaveStartTouchImage", {0, -50}, {60, 20}, kAccent)
                                 ->gameObject();
    touchImage->setActive(false);

    ui::MakeButton(top, "Reset", {140, 0}, {70, 70}, kButton, "R");
    GameObject* speeds = ui::MakeRect(top, "SpeedButtons", {270, 0}, {170, 80});
    engine::Button* cycle = ui::MakeButton(speeds, "GameSpeedButtonN", {0, 0}, {120, 70}, kButton);
    for (const char* icon : {"SpeedImage1", "SpeedImage2", "SpeedImage4"})
        ui::MakeImage(cycle->gameObject(), icon, {-35, 0}, {30, 30}, kAccent, std::string("5UI/Icon/") + icon);
    ui::MakeText(cycle->gameObject(), "SpeedText", {15, 0}, {80, 60}, "x1", 28);

    // The fixed-speed trio; this scene shows the cycling button.
    GameObject* fixed = ui::MakeRect(top, "FixedSpeedButtons", {0, -70}, {400, 50});
    ui::MakeButton(fixed, "GameSpeedButton", {-100, 0}, {80, 40}, kButton, "x1", 22);
    ui::MakeButton(fixed, "GameSpeedButton2", {0, 0}, {80, 40}, kButton, "x2", 22);
    ui::MakeButton(fixed, "GameSpeedButton4", {100, 0}, {80, 40}, kButton, "x4", 22);
    ui::MakeImage(fixed, "GameSpeedSelectImage", {-100, -26}, {80, 8}, kAccent);
    fixed->setActive(false);

    ui::MakeButton(canvas, "BackButton_Test", {320, 500}, {70, 70}, kButton, "<");
}

void BuildBottom(GameObject* canvas) {
    // Panels above the tabs; each root's child 0 is the panel it opens.
    for (const char* root : {"HeroBuyRoot", "LevelStatRoot", "UpgradeRoot", "ItemRoot"}) {
        GameObject* r = ui::MakeRect(canvas, root, {0, -440}, {720, 220});
        GameObject* panel = ui::MakeImage(r, std::string(root) + "Panel", {0, 0}, {700, 210}, kPanel)->gameObject();
        panel->setActive(std::string(root) == "HeroBuyRoot");
    }
    GameObject* tabs = ui::MakeRect(canvas, "BottomButtonGroup", {0, -590}, {720, 100});
    const char* names[] = {"HeroButton", "LevelStatButton", "UpgradeButton", "ItemButton"};
    const char* labels[] = {"Hero", "Stat", "Class", "Item"};
    const char* terms[] = {"BattleTabHero", "BattleTabStat", "BattleTabClass", "BattleTabItem"};
    for (int i = 0; i < 4; ++i) {
        engine::Button* b = ui::MakeButton(tabs, names[i], {-270.0f + 180.0f * i, 0}, {170, 90}, kButton, labels[i]);
        LocalizeButton(b, terms[i]);
        GameObject* back = ui::MakeRect(b->gameObject(), "BackImage", {0, 0}, {170, 90});
        GameObject* mark = ui::MakeImage(back, "Selected", {0, -40}, {150, 8}, kAccent)->gameObject();
        mark->setActive(i == 0);
    }
    GameObject* legend = ui::MakeRect(canvas, "ElementView", {0, -300}, {700, 50});
    ui::MakeText(legend, "ElementLegend", {0, 0}, {700, 50}, "", 22)->gameObject()->setActive(false);
}

}  // namespace

void RegisterGameScene(engine::World& world) {
    RegisterBattleTemplates();
    RegisterPanelTemplates();
    world.registerScene("GameScene", [](engine::World& w, engine::Scene&) {
        NameBattleLayers(w);
        BuildWorld(w);
        GameObject* canvas = ui::MakeCanvas(w, "Canvas", 0);
        for (const char* c : {"MonsterHpCanvas", "CharacterGradeCanvas", "DamageTextCanvas"}) ui::MakeFullRect(canvas, c);
        BuildTopBar(canvas);
        GameScene::StageWaveWidgetsMake(canvas);
        BuildBottom(canvas);
        GameObject* canvas2 = ui::MakeCanvas(w, "Canvas2", 10);
        BuildBattlePanels(canvas, canvas2);
        BuildTowerObjects(canvas, canvas2);
        BuildCastleObjects(w, canvas, canvas2);
        NoticeRootMake(w);  // the notices every scene carries
        // The controller goes last, so every object it looks up already exists.
        w.createObject(battle_names::Script)->addComponent<GameScene>();
    });
}
