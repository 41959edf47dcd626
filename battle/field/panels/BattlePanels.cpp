// The battle's interface set-up: start gold and countdowns by stage kind, the speed buttons, the
// restart button and the bottom tabs.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Gives null both for a missing object and for one without a Button, so UIMake can leave a button
// unwired when the scene lacks it.
engine::Button* ButtonOf(engine::World& w, const char* name) {
    GameObject* o = w.find(name);
    return o ? o->getComponent<engine::Button>() : nullptr;
}

// The cycling speed button shows one icon for its speed and "x" + the speed.
void ShowSpeedButton(GameObject* button, float speed) {
    if (!button) return;
    // Speeds are matched within 0.1 rather than by equality, as they are floats. Anything outside
    // the two bands takes the last icon, so speeds 2 and 4 share it and differ in the text.
    const char* shown = speed >= 0.9f && speed <= 1.1f ? "SpeedImage1" : (speed >= 1.4f && speed <= 1.6f ? "SpeedImage2" : "SpeedImage4");
    // The std::string makes this a comparison of text; two plain char pointers would compare
    // addresses.
    for (const char* icon : {"SpeedImage1", "SpeedImage2", "SpeedImage4"})
        if (GameObject* o = button->findChild(icon)) o->setActive(std::string(icon) == shown);
    if (GameObject* t = button->findChild("SpeedText"))
        if (auto* text = t->getComponent<engine::Text>()) text->setText("x" + engine::text::formatGeneral(speed));
}

}  // namespace

// Fields are filled before the steps that read them: the gold label before GoldPointView,
// WaveStartTime before its text, and GameSpeed before ApplyGameSpeed and the speed button. The
// panels are built last, after the tab roots have been looked up.
void GameScene::UIMake() {
    engine::World& w = world();
    const Singleton& s = S();
    // 1. Start gold and countdowns, first match wins.
    if (s.DamageCheckStageCheck) {
        // The branches differ in start gold, in the first countdown (WaveStartTimeC, copied to
        // WaveStartTime below) and in WaveStartTimeShort.
        GoldPoint = 100000, WaveStartTimeC = 1000, WaveStartTimeShort = 5;
    } else if (s.WorldBossStageCheck) {
        GoldPoint = 4000, WaveStartTimeC = 300, WaveStartTimeShort = 5;
    } else if (s.FightStageCheck) {
        GoldPoint = 500, WaveStartTimeC = 30, WaveStartTimeShort = 30;
    } else if (s.SpecialStageCheck) {
        GoldPoint = 300, WaveStartTimeC = 30, WaveStartTimeShort = 30;
    } else {
        GoldPoint = 500, WaveStartTimeC = 30, WaveStartTimeShort = 5;
    }
    // Without this label GoldPointView has nothing to write to and skips, while GoldPoint itself
    // still counts.
    if (GameObject* g = w.find("GoldPointNumberText")) GoldPointNumberText = g->getComponent<engine::Text>();
    GoldPointView();

    // 2. The wave-start button and its countdown.
    if (engine::Button* b = ButtonOf(w, "WaveStartButton")) b->onClick.add([this] { WaveStartButtonTouch(); });
    WaveStartTime = WaveStartTimeC;
    if (GameObject* t = w.find("WaveTimeText"))
        if (auto* text = t->getComponent<engine::Text>()) text->setText(engine::text::formatGeneral(WaveStartTime));
    startRoutine(StageStartTime());
    WaveStartTouchImage = w.find("WaveStartTouchImage");

    // 3. No automatic merging.
    HeroAutoMergeCheck = false;

    // 4. Restart and speed buttons.
    if (engine::Button* b = ButtonOf(w, "Reset")) b->onClick.add([this] { RegameTouch(); });
    const int fixed[] = {1, 2, 4};
    const char* fixedNames[] = {"GameSpeedButton", "GameSpeedButton2", "GameSpeedButton4"};
    for (int i = 0; i < 3; ++i)
        if (engine::Button* b = ButtonOf(w, fixedNames[i])) {
            // The click handler outlives this loop, so it takes its own copy of the number and a
            // weak handle to the button, which gives null once the button is gone.
            engine::Weak<GameObject> self(b->gameObject());
            int num = fixed[i];
            b->onClick.add([this, num, self] { GameSpeedButtonTouch(num, self.get()); });
        }
    GameSpeedSelectImage = w.find("GameSpeedSelectImage");
    GameObject* cycle = w.find("GameSpeedButtonN");
    if (engine::Button* b = cycle ? cycle->getComponent<engine::Button>() : nullptr) {
        engine::Weak<GameObject> self(cycle);
        b->onClick.add([this, self] { GameSpeedButtonTouchN(self.get()); });
    }

    // 5. The interface canvas.
    CanvasRect = w.find(battle_names::Canvas);

    // 6. The speed of the last battle of this run.
    GameSpeed = s.GameSpeed;
    ApplyGameSpeed();
    ShowSpeedButton(cycle, GameSpeed);

    // 7. Bottom tabs and the element legend.
    BottomButtonGroup = w.find("BottomButtonGroup");
    ElementView = w.find("ElementView");
    HeroBuyRoot = w.find("HeroBuyRoot");
    LevelStatRoot = w.find("LevelStatRoot");
    UpgradeRoot = w.find("UpgradeRoot");
    ItemBagMake();

    // 8. The panels.
    HeroBuyMake();
    LevelStatPointMake();
    UpgradeMake();
    DetailViewMake();
    StageEndMake();
    PauseMake();
}

void GameScene::GoldPointView() {
    if (GoldPointNumberText) GoldPointNumberText->setText(std::to_string(GoldPoint));
}

// A new GameSpeed has no effect on the clock until this is called, so each speed handler ends up
// here. Once DamageCheckTimeUp is set the handlers still record the choice, but the clock stays at
// zero.
void GameScene::ApplyGameSpeed() {
    engine::Time& t = world().time();
    // The damage test stays frozen once its time is up, whatever button is pressed.
    if (DamageCheckTimeUp) {
        t.timeScale = 0;
        t.fixedDeltaTime = 0;
        return;
    }
    t.timeScale = GameSpeed;
    // The fixed step grows with the speed, so the number of fixed steps per real second stays at
    // 50: at speed 2 each step covers 0.04 of game time. With the step left at 0.02 there would be
    // 100 of them.
    t.fixedDeltaTime = t.timeScale * 0.02f;
}

void GameScene::GameSpeedButtonTouch(int num, GameObject* button) {
    ButtonSound();
    GameSpeed = static_cast<float>(num);
    // The marker slides sideways under the pressed button and keeps its own height and depth. With
    // a null button it stays put, but the speed still changes.
    if (GameSpeedSelectImage && button) {
        engine::Vector3 p = GameSpeedSelectImage->position();
        GameSpeedSelectImage->setPosition({button->position().x, p.y, p.z});
    }
    ApplyGameSpeed();
    S().GameSpeed = GameSpeed;
}

void GameScene::GameSpeedButtonTouchN(GameObject* button) {
    ButtonSound();
    // The cycle runs 1, 1.5, 2 and back to 1. The bands absorb float rounding, and a 4 set by the
    // fixed button also falls through to 1.
    float next = GameSpeed >= 0.9f && GameSpeed <= 1.1f ? 1.5f : (GameSpeed >= 1.4f && GameSpeed <= 1.6f ? 2.0f : 1.0f);
    GameSpeed = next;
    S().GameSpeed = next;
    ShowSpeedButton(button, next);
    ApplyGameSpeed();
}

void GameScene::RegameTouch() {
    ButtonSound();
    // At once, without the fade: the same stage flags start the same battle again.
    world().loadScene("GameScene");
}

// Hides the first child of each tab and leaves the root itself alone. A tab handler calls this
// first and then shows its own child, so one tab at most is open.
void GameScene::ChangeBottomUIContent() {
    for (GameObject* root : {HeroBuyRoot, LevelStatRoot, UpgradeRoot, ItemRoot})
        if (root && root->child(0)) root->child(0)->setActive(false);
}

// Clears the highlight on every tab before lighting the given one. A null button therefore leaves
// none lit.
void GameScene::BottomSelectButtonColorSetting(GameObject* button) {
    if (!BottomButtonGroup) return;
    for (size_t i = 0; i < BottomButtonGroup->childCount(); ++i)
        if (GameObject* back = BottomButtonGroup->child(i)->findChild("BackImage"))
            if (back->child(0)) back->child(0)->setActive(false);
    if (button)
        if (GameObject* back = button->findChild("BackImage"))
            if (back->child(0)) back->child(0)->setActive(true);
}

void GameScene::HeroButtonTouch() {
    ButtonSound();
    ChangeBottomUIContent();
    if (HeroBuyRoot && HeroBuyRoot->child(0)) HeroBuyRoot->child(0)->setActive(true);
    // The loop stops at whichever is smaller, HeroSNumber or the number of children, so a short
    // HeroSelectBack is not read past its end.
    if (HeroSelectBack)
        for (size_t k = 0; k < static_cast<size_t>(HeroSNumber) && k < HeroSelectBack->childCount(); ++k)
            if (GameObject* effect = HeroSelectBack->child(k)->findChild("HeroBuyEffect")) effect->setActive(false);
    // Back on the purchase tab the badges show mana again, not the class marks.
    UpgradeClassImageView(false);
    HeroButton = world().find("HeroButton");
    BottomSelectButtonColorSetting(HeroButton);
}

// Takes two lookups to reach the hero: num picks a slot from HeroBuySelectNumber, and the slot
// picks a hero number from HeroSelectNumber, which indexes HeroDataList. If any step is out of
// range the detail view still opens but is not refilled.
void GameScene::HeroImageButtonTouch(int num) {
    ButtonSound();
    if (DetailViewRoot)
        if (GameObject* d = DetailViewRoot->findChild("HeroDetailBack")) d->setActive(true);
    if (num >= 0 && num < static_cast<int>(HeroBuySelectNumber.size())) {
        const int slot = HeroBuySelectNumber[static_cast<size_t>(num)];
        // The -1 marks a slot that is out of range and is turned away by the test on the next
        // line.
        const int id = slot >= 0 && slot < static_cast<int>(HeroSelectNumber.size()) ? HeroSelectNumber[static_cast<size_t>(slot)] : -1;
        if (id >= 0 && id < static_cast<int>(HeroDataList.size())) AllDetailInfoReset_Base(HeroDataList[static_cast<size_t>(id)], slot);
    }
    if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(false);
    if (HeroDetailViewButton) HeroDetailViewButton->setActive(false);
    DamageButtonViewReset();
}

// Unlike HeroImageButtonTouch, this fills the view from the hero standing on the board, so it
// shows that hero's own record and not the base data. A negative or outdated selection index
// leaves the contents as they were.
void GameScene::HeroDetailViewButtonTouch() {
    ButtonSound();
    if (DetailViewRoot)
        if (GameObject* d = DetailViewRoot->findChild("HeroDetailBack")) d->setActive(true);
    if (GroundSelectHeroListNum >= 0 && GroundSelectHeroListNum < static_cast<int>(HeroList.size()))
        if (HeroInfo* hero = HeroList[static_cast<size_t>(GroundSelectHeroListNum)]) AllDetailInfoReset(hero, hero->HeroNumber);
}
