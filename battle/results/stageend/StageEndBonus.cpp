// Two additions to the result screen: the bonus reward (twice the stage's gold and tokens, or
// twice its honor coins, taken once per result screen) and the replay limiter, which hides the
// replay button and shows a notice at every 20th repeat of a stage and every 100th won stage.

#include <cmath>
#include <string>

#include "battle/field/GameScene.h"
#include "core/GameEnums.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

GameObject* PanelOf(GameObject* root) { return root ? root->child(0) : nullptr; }

engine::Button* ButtonAt(GameObject* o) { return o ? o->getComponent<engine::Button>() : nullptr; }

// Shows the code's icon and the amount on a cell of either template.
void FillCell(GameObject* cell, const std::string& code, int amount, const char* textName) {
    if (!cell) return;
    // The templates build every icon hidden, so switching on the one named after the code is
    // enough. A code without an icon still shows its amount.
    if (GameObject* icons = cell->findChild("ItemIcon"))
        if (GameObject* icon = icons->findChild(code)) icon->setActive(true);
    if (GameObject* text = cell->findChild(textName))
        if (auto* t = text->getComponent<engine::Text>()) t->setText(std::to_string(amount));
}

}  // namespace

// Prepares the offer without paying anything: it decides whether a bonus exists, fills the popup's
// cells and the small preview on the button, and leaves the result in AdsRewardAvailable.
// AdsRewardGet does the paying later.
void GameScene::StageEndAdsRewardMake() {
    Singleton& s = S();
    const int t = s.TitleStageSelect, st = s.StageSelect;
    AdsRewardAddNum = 2;
    AdsRewardAvailable = false;
    GameObject* pop = AdsPopRoot ? AdsPopRoot->child(0) : nullptr;
    GameObject* itemImage = pop ? pop->findChild("ItemImage") : nullptr;
    AdsrewardCellContent = itemImage ? itemImage->child(0) : nullptr;
    GameObject* ads = PanelOf(StageEndRoot) ? PanelOf(StageEndRoot)->find("ButtonGrid/AdsButton") : nullptr;
    engine::Button* button = ButtonAt(ads);
    // Amounts of 0 make no cell, so the cell count tells whether there is anything to offer.
    auto cells = [this] { return AdsrewardCellContent ? AdsrewardCellContent->childCount() : 0; };

    if (s.BasicStageCheck) {
        // The first nine stages of title 1 get no bonus, so their button is left hidden; 1-10 is
        // the first with an offer.
        if (!(t == 1 && st < 10)) {
            if (ads) ads->setActive(true);
            if (button) button->setInteractable(true);
            AdsRewardAvailable = true;
            adsrewardItemCellMake(eItem_Gold, GoldRewardAllNumber * 2);
            adsrewardItemCellMake(eItem_Token, TokenRewardAllNumber * 2);
            // A stage that earned neither gold nor tokens keeps the button visible but greyed out.
            if (cells() == 0) {
                if (button) button->setInteractable(false);
                AdsRewardAvailable = false;
            }
        }
    } else if (s.FightStageCheck || s.RankingStageCheck || s.SpecialStageCheck) {
        if (ads) ads->setActive(true);
        if (s.FightStageCheck) {
            // The unrounded coin value is doubled first and rounded up afterwards. A value of 1.2
            // pays 2 coins at the stage end and ceil(2.4) = 3 as the bonus; 1.8 pays 2 and then 4.
            FightStage_CoinReward_int = static_cast<int>(std::ceil(FightStage_CoinReward * 2.0f));
            adsrewardItemCellMake(eItem_HonorCoin, FightStage_CoinReward_int);
        } else {
            adsrewardItemCellMake(eItem_Gold, GoldRewardAllNumber * 2);
            adsrewardItemCellMake(eItem_Token, TokenRewardAllNumber * 2);
        }
        AdsRewardAvailable = cells() > 0;
        if (button) button->setInteractable(AdsRewardAvailable);
    }
    // World-boss battles and the damage test have no bonus: the button stays hidden.

    AdsItemPreViewMake(s.Item[eItem_Gold], GoldRewardAllNumber * 2);
    AdsItemPreViewMake(s.Item[eItem_Token], TokenRewardAllNumber * 2);
    AdsItemPreViewMake(s.Item[eItem_HonorCoin], FightStage_CoinReward_int);

    // The waiting label is built visible and sits where the preview goes, so it has to be switched
    // off once the bonus can be taken.
    if (AdsRewardAvailable) {
        engine::logInfo("stageend", "버튼 활성 ");
        if (button) button->setInteractable(true);
        if (GameObject* timer = ads ? ads->findChild("TimerTextImage") : nullptr) timer->setActive(false);
    }
}

// Adds one cell to the bonus popup and grants nothing. Amounts of 0 or less and item numbers
// outside the table are passed over, which keeps the cell count a true sign of an offer.
void GameScene::adsrewardItemCellMake(int itemIndex, int amount) {
    if (amount <= 0 || !AdsrewardCellContent) return;
    Singleton& s = S();
    if (itemIndex < 0 || itemIndex >= static_cast<int>(s.Item.size())) return;
    FillCell(engine::Resources::instantiate(world(), AdsitemCell, AdsrewardCellContent), s.Item[itemIndex], amount,
             "Ctext");
}

// Adds a small cell to the bonus button itself. The background starts hidden and is opened by the
// first amount above 0, so a button without rewards shows no empty frame.
void GameScene::AdsItemPreViewMake(const std::string& itemCode, int amount) {
    if (amount <= 0) return;
    GameObject* ads = PanelOf(StageEndRoot) ? PanelOf(StageEndRoot)->find("ButtonGrid/AdsButton") : nullptr;
    GameObject* back = ads ? ads->findChild("AdsItemViewImageBack") : nullptr;
    if (!back) return;
    back->setActive(true);
    GameObject* grid = back->findChild("Grid");
    GameObject* cell = grid ? engine::Resources::instantiate(world(), RewardItemCell, grid) : nullptr;
    if (!cell) return;
    // The cell template is 120 by 140, so at half scale it is 60 by 70 and just fits the 70-high
    // grid on the button.
    cell->setLocalScale({0.5f, 0.5f, 0.5f});
    FillCell(cell, itemCode, amount, "RewardNumberText");
}

// Only opens the popup; the reward is paid when its confirm button calls AdsViewButtonTouch.
void GameScene::StageEnd_AdsButtonButtonTouch() {
    ButtonSound();
    if (GameObject* pop = AdsPopRoot ? AdsPopRoot->child(0) : nullptr) pop->setActive(true);
}

void GameScene::AdsCloseButtonTouch() {
    ButtonSound();
    if (GameObject* pop = AdsPopRoot ? AdsPopRoot->child(0) : nullptr) pop->setActive(false);
}

void GameScene::AdsViewButtonTouch() {
    ButtonSound();
    // Taken once: a second confirm (or one after the button was disabled) pays nothing.
    if (!AdsRewardAvailable) return;
    // The loading overlay goes up here and is taken down at the end of AdsRewardGet.
    GameObject* overlay = Canvas_Loading ? Canvas_Loading->child(0) : nullptr;
    if (overlay) overlay->setActive(true);
    if (GameObject* pop = AdsPopRoot ? AdsPopRoot->child(0) : nullptr) pop->setActive(false);
    AdsRewardGet();
}

// Pays the bonus on top of what StageEndRewardMake has already granted: a stage that gave 100 gold
// pays 200 more here, 300 in all. It relies on AdsViewButtonTouch to have checked that the bonus
// is still open.
void GameScene::AdsRewardGet() {
    Singleton& s = S();
    engine::logInfo("stageend", "광고보상지급하기 ");
    // Cleared before the first grant, so a further confirm stops at the check in
    // AdsViewButtonTouch.
    AdsRewardAvailable = false;
    GameObject* panel = PanelOf(StageEndRoot);
    AdsRewardRoot = panel ? panel->findChild("AdsRewardRoot") : nullptr;
    GameObject* popup = AdsRewardRoot ? AdsRewardRoot->child(0) : nullptr;
    GameObject* inner = popup ? popup->child(0) : nullptr;
    if (auto* close = ButtonAt(inner ? inner->findChild("CloseButton") : nullptr)) {
        // Old listeners are dropped first, so one tap never runs the handler twice.
        close->onClick.clear();
        close->onClick.add([this] { AdsRewardCloseButtonTouch(); });
    }
    if (popup) popup->setActive(true);
    if (inner) {
        engine::Vector3 p = inner->localPosition();
        // Starts 50 units below its place and slides up to y 0 in half a second; x and z are kept.
        inner->setLocalPosition({p.x, -50, p.z});
        auto& tweens = world().service<engine::TweenRunner>();
        tweens.sequence()->append(tweens.localMoveY(inner, 0, 0.5f)->setEase(engine::Ease::OutQuad));
    }

    Ads_RewardItemCellMake(s.Item[eItem_Gold], eItem_Gold, GoldRewardAllNumber * AdsRewardAddNum);
    Ads_RewardItemCellMake(s.Item[eItem_Token], eItem_Token, TokenRewardAllNumber * AdsRewardAddNum);
    // This amount was already doubled and rounded in StageEndAdsRewardMake, so it is not
    // multiplied by AdsRewardAddNum again.
    Ads_RewardItemCellMake(s.Item[eItem_HonorCoin], eItem_HonorCoin, FightStage_CoinReward_int);

    GameObject* ads = panel ? panel->find("ButtonGrid/AdsButton") : nullptr;
    if (auto* b = ButtonAt(ads)) b->setInteractable(false);
    if (GameObject* back = ads ? ads->findChild("AdsItemViewImageBack") : nullptr) back->setActive(false);
    if (GameObject* overlay = Canvas_Loading ? Canvas_Loading->child(0) : nullptr) overlay->setActive(false);
}

// Grants first and draws second: if the popup or its grid is missing, the player still gets the
// item and only the cell is left out. AdsRewardRoot must have been set by AdsRewardGet. The second
// parameter is unnamed and not used.
void GameScene::Ads_RewardItemCellMake(const std::string& itemCode, int, int amount) {
    if (amount <= 0) return;
    S().ItemConnectCode_Add_Save(itemCode, amount);
    GameObject* popup = AdsRewardRoot ? AdsRewardRoot->child(0) : nullptr;
    GameObject* inner = popup ? popup->child(0) : nullptr;
    GameObject* grid = inner ? inner->findChild("RewardGrid") : nullptr;
    if (grid) FillCell(engine::Resources::instantiate(world(), RewardItemCell, grid), itemCode, amount, "RewardNumberText");
}

void GameScene::AdsRewardCloseButtonTouch() {
    ButtonSound();
    if (GameObject* popup = AdsRewardRoot ? AdsRewardRoot->child(0) : nullptr) popup->setActive(false);
}

// Runs once for each won basic stage, called from StageEndRewardMake. Two counters are kept, one
// for wins on the same stage in a row and one for all wins; either can raise the notice.
void GameScene::MacroCheckMake() {
    Singleton& s = S();
    const int t = s.TitleStageSelect, st = s.StageSelect;
    engine::logInfo("stageend", "매크로체크 :", s.MacroDetectionCount);
    engine::logInfo("stageend", "매크로체크 하루:", s.MacroDetectionCount_Day);
    bool fire = false;
    // The first win on a stage only notes the stage and sets the count to 0. The next wins count
    // 1, 2 and so on, so the notice comes on the 21st win in a row, and again after 20 more.
    if (s.MacroDetectionTitle == t && s.MacroDetectionStage == st) {
        s.MacroDetectionCount += 1;
        if (s.MacroDetectionCount >= 20) {
            s.MacroDetectionCount = 0;
            fire = true;
        }
        engine::logInfo("stageend", "매크로체크 증가:", s.MacroDetectionCount);
    } else {
        engine::logInfo("stageend", "매크로체크 초기화:", s.MacroDetectionCount);
        s.MacroDetectionCount = 0;
        s.MacroDetectionStage = st;
        s.MacroDetectionTitle = t;
    }
    // Goes up whether or not the stage was a repeat, and is not touched when the stage changes.
    s.MacroDetectionCount_Day += 1;
    if (s.MacroDetectionCount_Day >= 100) {
        s.MacroDetectionCount_Day = 0;
        fire = true;
    }
    // When both limits are met by the same win, the notice still appears just once.
    if (!fire) return;

    engine::logInfo("stageend", "매크로체크 확인:");
    GameObject* panel = PanelOf(StageEndRoot);
    if (GameObject* replay = panel ? panel->find("ButtonGrid/ReGameButton") : nullptr) replay->setActive(false);
    GameObject* root = panel ? panel->findChild("MacroNoticePopupRoot") : nullptr;
    GameObject* popup = root ? root->child(0) : nullptr;
    if (!popup) return;
    popup->setActive(true);
    if (GameObject* movable = popup->child(0)) {
        engine::Random& rng = world().random();
        // The panel is 420 wide on a 720-wide screen: 210 + 150 = 360, so even the largest shift
        // only brings it to the edge. Vertically 150 + 300 = 450 stays within the half height of
        // 640.
        const int x = rng.range(-150, 150);
        const int y = rng.range(-300, 300);
        movable->setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
        if (auto* ok = ButtonAt(movable->findChild("OKButton"))) {
            ok->onClick.clear();
            ok->onClick.add([this] { MacroOKButtonButtonTouch(); });
        }
    }
}

// Closes the notice only; the replay button stays hidden, leaving the other buttons to go on with.
void GameScene::MacroOKButtonButtonTouch() {
    ButtonSound();
    GameObject* panel = PanelOf(StageEndRoot);
    GameObject* root = panel ? panel->findChild("MacroNoticePopupRoot") : nullptr;
    if (GameObject* popup = root ? root->child(0) : nullptr) popup->setActive(false);
}
