// The pause panel and the panels the back key closes. While the pause panel is open the battle
// stands still (time scale 0); closing it restores the battle speed.

#include "battle/field/GameScene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::GameObject;

// Finds the pause and detail widgets by name and hooks their buttons to the handlers below.
// Opening and closing are mirror images: PauseCheck, the first child of PauseRoot and the time
// scale change together. The flag is needed beside the time scale because the countdown between
// waves waits on real seconds, which a scale of 0 does not stop; StageStartTime reads PauseCheck
// to hold it.
void GameScene::PauseMake() {
    engine::World& w = world();
    PauseRoot = w.find("PauseRoot");
    DetailViewRoot = w.find("DetailViewRoot");
    if (GameObject* b = w.find("PauseButton"))
        if (auto* button = b->getComponent<engine::Button>()) button->onClick.add([this] { GameStopButtonTouch(); });
    if (GameObject* b = w.find("PauseCloseButton"))
        if (auto* button = b->getComponent<engine::Button>()) button->onClick.add([this] { PauseCloseButtonTouch(); });
    if (GameObject* b = w.find("HeroDetailCloseButton"))
        if (auto* button = b->getComponent<engine::Button>())
            button->onClick.add([this] { HeroDetailViewCloseButtonTouch(); });
}

void GameScene::GameStopButtonTouch() {
    ButtonSound();
    PauseCheck = true;
    // Only the first child is switched. PauseRoot itself is left as it is, and a screen without
    // the panel still pauses.
    if (PauseRoot && PauseRoot->child(0)) PauseRoot->child(0)->setActive(true);
    world().time().timeScale = 0;
}

void GameScene::PauseCloseButtonTouch() {
    ButtonSound();
    PauseCheck = false;
    if (PauseRoot && PauseRoot->child(0)) PauseRoot->child(0)->setActive(false);
    // The speed is worked out again instead of being set to 1, so a battle that ran faster before
    // the pause goes on at its chosen speed.
    ApplyGameSpeed();
}

void GameScene::HeroDetailViewCloseButtonTouch() {
    ButtonSound();
    if (DetailViewRoot)
        if (GameObject* d = DetailViewRoot->findChild("HeroDetailBack")) d->setActive(false);
}

void GameScene::HeroDamageViewButtonTouch() {
    ButtonSound();
    HeroDamageViewCheck = !HeroDamageViewCheck;
}
