// The pause menu: while it is open the battle stands still (time scale 0, and so no fixed
// steps); continue and close give the battle its speed back, retry starts the same stage again
// and exit returns to the lobby at normal speed.

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::GameObject;
using ui::OnClick;

namespace {

void SetTimeScale(engine::World& w, float scale) {
    w.time().timeScale = scale;
    w.time().fixedDeltaTime = 0.02f * scale;
}

}  // namespace

void GameScene::PauseMake() {
    engine::World& w = world();
    PauseRoot = w.find("PauseRoot");
    OnClick(w.find("GameStopButton"), [this] { GameStopButtonTouch(); });
    GameObject* menu = PauseRoot ? PauseRoot->child(0) : nullptr;
    if (!menu) {
        engine::logWarning("battle", "일시정지 메뉴가 없음: PauseRoot/#0");
        return;
    }
    OnClick(menu->find("CloseButton"), [this] { PauseCloseButtonTouch(); });
    if (GameObject* grid = menu->find("ButtonGrid"))
        for (int i = 0; i < 3 && i < static_cast<int>(grid->childCount()); ++i)
            OnClick(grid->child(static_cast<size_t>(i)), [this, i] { PauseAfter_ButtonTouch(i + 1); });
}

void GameScene::GameStopButtonTouch() {
    PauseCheck = true;
    S().ButtonSoundSFX();
    if (PauseRoot && PauseRoot->child(0)) PauseRoot->child(0)->setActive(true);
    SetTimeScale(world(), 0);
}

void GameScene::PauseCloseButtonTouch() {
    PauseCheck = false;
    S().ButtonSoundSFX();
    if (PauseRoot && PauseRoot->child(0)) PauseRoot->child(0)->setActive(false);
    ApplyGameSpeed();  // the battle speed (a damage test whose time is up stays frozen)
}

void GameScene::PauseAfter_ButtonTouch(int num) {
    S().ButtonSoundSFX();
    engine::World& w = world();
    switch (num) {
        case 1:
            engine::logInfo("battle", "계속하기");
            PauseCheck = false;
            ApplyGameSpeed();
            if (PauseRoot && PauseRoot->child(0)) PauseRoot->child(0)->setActive(false);
            break;
        case 2:
            engine::logInfo("battle", "다시하기");
            SetTimeScale(w, GameSpeed);
            S().SceneFadeMake("GameScene", false);
            break;
        case 3:
            engine::logInfo("battle", "나가기");
            SetTimeScale(w, 1);
            StageToMainCheckMake();
            S().SceneFadeMake("MainScene", true);
            break;
        default: engine::logWarning("battle", "일시정지 메뉴: 모르는 버튼 ", num); break;
    }
}
