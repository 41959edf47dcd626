// The battle's frame: construction, scene start and the fixed start order, the per-frame step,
// the back key and what happens when the app is paused and resumed.

#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "battle/field/scene/BattleTemplates.h"
#include "core/Singleton.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;

namespace {

// "SaveLastTime" holds UTC with milliseconds, "2026-12-27T17:40:12.345Z".
std::string FormatUtc(double secondsSinceEpoch) {
    auto whole = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
    int millis = static_cast<int>(std::lround((secondsSinceEpoch - std::floor(secondsSinceEpoch)) * 1000));
    if (millis == 1000) {
        ++whole;
        millis = 0;
    }
    std::tm tm{};
    gmtime_r(&whole, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis << 'Z';
    return out.str();
}

std::optional<double> ParseUtc(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    if (in.fail()) return std::nullopt;
    double frac = 0;
    if (in.peek() == '.') {
        std::string digits;
        in.get();
        while (std::isdigit(in.peek())) digits += static_cast<char>(in.get());
        if (!digits.empty()) frac = std::stod("0." + digits);
    }
    if (in.get() != 'Z') return std::nullopt;
    return static_cast<double>(timegm(&tm)) + frac;
}

}  // namespace

double GameScene::SystemNow() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

GameScene::GameScene() { WallClock = &GameScene::SystemNow; }

GameScene* GameScene::Of(engine::World& world) {
    GameObject* script = world.find(battle_names::Script);
    return script ? script->getComponent<GameScene>() : nullptr;
}
GameScene::~GameScene() = default;

Singleton& GameScene::S() const {
    // The battle is only ever entered from a run that has its manager (start() refuses to run
    // without one), so a missing one is a fault of the code; a reference cannot be skipped, so
    // the check is all a release build can do before it.
    GAME_CHECK(Singleton::instance != nullptr);
    return *Singleton::instance;
}

void GameScene::start() {
    if (!Singleton::instance) {
        engine::logError("battle", "the battle scene needs the global manager; load LoginScene first");
        return;
    }
    // Scene start: screen adaptation, then the battle.
    TestModeCheck = S().TestModeCheck;
    SceneFadeIn();
    engine::World& w = world();
    if (S().ScreenRateZFlip) {
        for (const char* name : {"Canvas", "Canvas2"})
            if (GameObject* c = w.find(name))
                if (auto* scaler = c->getComponent<engine::CanvasScaler>()) scaler->setMatchWidthOrHeight(0.55f);
        if (engine::Camera* cam = engine::Camera::main(w)) cam->setFieldOfView(26);
        if (GameObject* back = w.find("BackMap")) back->setLocalScale({1, 1.15f, 1});
    }
    float ratio = static_cast<float>(w.device().screenHeight()) / static_cast<float>(w.device().screenWidth());
    if (ratio <= 1.4f)
        if (GameObject* back = w.find("BackGroundSprite")) back->setLocalScale({1.2f, 1.2f, 1.2f});
    GameStart();
}

void GameScene::GameStart() {
    engine::World& w = world();
    if (GameObject* back = w.find("BackButton_Test"))
        if (auto* b = back->getComponent<engine::Button>()) b->onClick.add([this] { BackButtonTouch(); });
    ChangeBattleMusic();
    ScreenRate = static_cast<float>(w.device().screenHeight()) / 720.0f;

    auto& physics = w.service<engine::Physics>();
    auto& layers = physics.layers();
    // The heroes' projectiles pass through each other and through the skill objects.
    layers.setCollision(battle_layers::HeroWeapon, battle_layers::HeroWeapon, false);
    layers.setCollision(battle_layers::HeroSkill, battle_layers::HeroWeapon, false);
    layers.setCollision(battle_layers::MonsterSkill, battle_layers::HeroWeapon, false);
    // Trigger pairs nobody reacts to: monsters among themselves, heroes among themselves, and the
    // tiles, which only take ray casts. A dense wave's pairs would otherwise cost most of a step.
    layers.setCollision(battle_layers::Monster, battle_layers::Monster, false);
    layers.setCollision(battle_layers::Character, battle_layers::Character, false);
    for (int l = 0; l < engine::kLayerCount; ++l) layers.setCollision(battle_layers::GroundTouch, l, false);
    GroundTouch_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("GroundTouch")));
    Character_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("Character")));
    Monster_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("Monster")));

    Mpb_RimColorW.clear();
    Mpb_RimColorW.setColor("_RimColor", engine::Color(1, 1, 1, 1));
    Mpb_RimColorW.setFloat("_RimMin", 1);
    Mpb_RimColorW.setFloat("_RimMax", 0.99f);
    Mpb_SlowColor.clear();
    Mpb_SlowColor.setColor("_Color", engine::Color(0.36f, 0.74f, 1, 1));
    for (int k = 0; k < 5; ++k)
        TierImage[k] = engine::Resources::sprite("1Character/Image_2d/TierImage" + std::to_string(k + 1) + "_Back");
    GroundMoveEffect = w.find("GroundMoveEffect");

    SetStartStep("StageDataMake");
    StageDataMake();
    SetStartStep("ObjectPoolInputInfo");
    ObjectPoolInputInfo();
    SetStartStep("GroundPointMake");
    GroundPointMake();
    SetStartStep("UIMake");
    UIMake();
    SetStartStep("MonsterInit");
    MonsterInit();
    SetStartStep("CastleMake");
    CastleMake();
    if (!S().SpecialStageCheck) {
        SetStartStep("ArtifactMake");
        ArtifactMake();
    }
    SetStartStep("StageMake");
    StageMake();
    SetStartStep("HeroDamageViewMake");
    HeroDamageViewMake();
    SetStartStep("TutorialMake");
    TutorialMake();
    engine::logInfo("battle", "전투 시작 완료");
}

void GameScene::update() {
    if (!Singleton::instance) return;
    PollServer();
    const float dt = world().time().deltaTime;
    // Real seconds whatever the speed; both stand still while the time scale is 0.
    if (GameSpeed > 0) PlayTime += dt / GameSpeed;
    WavePlayTime += dt;
    GroundTouchUpdate();
    HeroGradeImageUpdate();
    MonsterHpbarUpdate();
    SelectionRingUpdate();
    if (world().input().backKeyDown()) BackButtonTouch();
}

void GameScene::BackButtonTouch() {
    if (S().TutorialCount < 3 || StageEndCheck) return;
    if (PauseCheck) {
        PauseCloseButtonTouch();
        return;
    }
    if (DetailViewRoot)
        if (GameObject* detail = DetailViewRoot->findChild("HeroDetailBack"); detail && detail->activeSelf()) {
            HeroDetailViewCloseButtonTouch();
            return;
        }
    if (HeroDamageViewCheck) {
        HeroDamageViewButtonTouch();
        return;
    }
    GameStopButtonTouch();
}

void GameScene::onApplicationPause(bool paused) {
    if (!Singleton::instance) return;
    engine::Preferences& prefs = world().preferences();
    if (paused) {
        isPaused = true;
        prefs.setString("SaveLastTime", FormatUtc(WallClock()));
        prefs.flush();
        return;
    }
    if (!isPaused) return;  // a resume without a pause in this scene
    isPaused = false;
    if (prefs.hasKey("SaveLastTime") && S().WorldBossStageCheck) {
        std::optional<double> then = ParseUtc(prefs.getString("SaveLastTime"));
        double elapsed = then ? WallClock() - *then : -1;
        // An unreadable time or a clock moved back cannot prove the fight stayed within bounds.
        if (!then || elapsed < 0 || elapsed >= 300) {
            StageEndCheck = true;
            ShowNoticePopup(2);
        } else {
            stopRoutine(WorldBossTimeResetSaveRoutine);
            WorldBossTimeResetSave();
        }
    }
    GameStopButtonTouch();
}

void GameScene::onApplicationQuit() { engine::logInfo("battle", "앱 종료: 전투는 저장하지 않음"); }
