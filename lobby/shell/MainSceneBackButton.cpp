// The lobby's back key: the reward view first, then the modal notice, then the closer of the open
// screen. Screens set the state as they open and their closers restore the one below; the key
// itself only ever runs a closer.

#include <array>
#include <utility>

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "engine/scene/World.h"
#include "lobby/shell/MainScene.h"

namespace {

// The closers by name, so the table below and the tests speak of the same thing.
const std::pair<std::string_view, void (MainScene::*)()> kClosers[] = {
    {"ItemAllViewButtonTouch", &MainScene::ItemAllViewButtonTouch},
    {"SettingEXITButtonTouch", &MainScene::SettingEXITButtonTouch},
    {"StageBackButtonTouch", &MainScene::StageBackButtonTouch},
    {"WorldBossStageBackButtonTouch", &MainScene::WorldBossStageBackButtonTouch},
    {"ExitNoTouch", &MainScene::ExitNoTouch},
    {"SettingCloseTouch", &MainScene::SettingCloseTouch},
    {"QuestCloseButtonTouch", &MainScene::QuestCloseButtonTouch},
    {"MailCloseButtonTouch", &MainScene::MailCloseButtonTouch},
    {"AttendanceCloseButtonTouch", &MainScene::AttendanceCloseButtonTouch},
    {"SettingNoticeCloseButtonTouch", &MainScene::SettingNoticeCloseButtonTouch},
    {"NickNameMakeCloseButtonTouch", &MainScene::NickNameMakeCloseButtonTouch},
    {"IDCheckButtonTouch", &MainScene::IDCheckButtonTouch},
    {"TokenBoxCloseButtonTouch", &MainScene::TokenBoxCloseButtonTouch},
    {"GetTimeItem_Close", &MainScene::GetTimeItem_Close},
    {"SearchCloseButtonTouch", &MainScene::SearchCloseButtonTouch},
    {"SearchRewardOKButtonTouch", &MainScene::SearchRewardOKButtonTouch},
    {"BossEffectCloseButtonTouch", &MainScene::BossEffectCloseButtonTouch},
    {"NormalStageInfo_CloseButtonTouch", &MainScene::NormalStageInfo_CloseButtonTouch},
    {"BattleStageInfo_CloseButtonTouch", &MainScene::BattleStageInfo_CloseButtonTouch},
    {"StamiaPlusCloseButton", &MainScene::StamiaPlusCloseButton},
    {"StaminaFreeButtonCloseButton", &MainScene::StaminaFreeButtonCloseButton},
    {"TowerArtifactInfoVeiwCloseButtonTouch", &MainScene::TowerArtifactInfoVeiwCloseButtonTouch},
    {"InfiniteTowerBackButtonTouch", &MainScene::InfiniteTowerBackButtonTouch},
    {"TowerRewardViewCloseTouch", &MainScene::TowerRewardViewCloseTouch},
    {"RankingStageCloseTouch", &MainScene::RankingStageCloseTouch},
    {"RankingUserDetailViewCloseButtonTouch", &MainScene::RankingUserDetailViewCloseButtonTouch},
    {"WorldBossRecordCloseButtonTouch", &MainScene::WorldBossRecordCloseButtonTouch},
    {"BossRewardCloseButtonTouch", &MainScene::BossRewardCloseButtonTouch},
    {"ElementInfoView_CloseButtonTouch", &MainScene::ElementInfoView_CloseButtonTouch},
    {"ScrollTouch", &MainScene::ScrollTouch},
    {"HeroInfoCloseButtonTouch", &MainScene::HeroInfoCloseButtonTouch},
    {"HeroOptionCloseButtonTouch", &MainScene::HeroOptionCloseButtonTouch},
    {"HeroOptionTypeViewCloseTouch", &MainScene::HeroOptionTypeViewCloseTouch},
    {"UpgradeEffectImageRoot_OKButtonTouch", &MainScene::UpgradeEffectImageRoot_OKButtonTouch},
    {"HeroUseRootTouch", &MainScene::HeroUseRootTouch},
    {"ScrollTouch_Artifact", &MainScene::ScrollTouch_Artifact},
    {"ArtifactInfoCloseButtonTouch", &MainScene::ArtifactInfoCloseButtonTouch},
    {"ArtifactUpgradeEffectImageRoot_OKButtonTouch", &MainScene::ArtifactUpgradeEffectImageRoot_OKButtonTouch},
    {"ArtifactUseRootTouch", &MainScene::ArtifactUseRootTouch},
    {"HeroBuyOpenAfter_OKButtonTouch", &MainScene::HeroBuyOpenAfter_OKButtonTouch},
    {"HeroGachaPerView_CloseButtonTouch", &MainScene::HeroGachaPerView_CloseButtonTouch},
    {"BuyViewCloseButtonTouch", &MainScene::BuyViewCloseButtonTouch},
};

// State -> closer. "" is a state the key leaves alone; the few states that look at an open view
// or a running action are decided in BackKeyCloser.
constexpr std::array<std::string_view, 51> kStateCloser = {
    "",                                       // 0
    "SettingEXITButtonTouch",                 // 1 home (items list: see below)
    "StageBackButtonTouch",                   // 2
    "WorldBossStageBackButtonTouch",          // 3
    "ExitNoTouch",                            // 4
    "SettingCloseTouch",                      // 5
    "QuestCloseButtonTouch",                  // 6
    "MailCloseButtonTouch",                   // 7
    "AttendanceCloseButtonTouch",             // 8
    "SettingNoticeCloseButtonTouch",          // 9
    "NickNameMakeCloseButtonTouch",           // 10
    "IDCheckButtonTouch",                     // 11
    "TokenBoxCloseButtonTouch",               // 12 (not while a box opens)
    "GetTimeItem_Close",                      // 13
    "SearchCloseButtonTouch",                 // 14
    "SearchRewardOKButtonTouch",              // 15
    "BossEffectCloseButtonTouch",             // 16
    "NormalStageInfo_CloseButtonTouch",       // 17
    "BattleStageInfo_CloseButtonTouch",       // 18
    "StamiaPlusCloseButton",                  // 19
    "StaminaFreeButtonCloseButton",           // 20
    "InfiniteTowerBackButtonTouch",           // 21 (the artifact info first)
    "TowerRewardViewCloseTouch",              // 22
    "RankingStageCloseTouch",                 // 23
    "RankingUserDetailViewCloseButtonTouch",  // 24
    "WorldBossRecordCloseButtonTouch",        // 25
    "BossRewardCloseButtonTouch",             // 26
    "SettingEXITButtonTouch",                 // 27 as home
    "ElementInfoView_CloseButtonTouch",       // 28
    "ScrollTouch",                            // 29
    "HeroInfoCloseButtonTouch",               // 30
    "HeroOptionCloseButtonTouch",             // 31
    "HeroOptionTypeViewCloseTouch",           // 32
    "UpgradeEffectImageRoot_OKButtonTouch",   // 33
    "HeroUseRootTouch",                       // 34
    "SettingEXITButtonTouch",                 // 35 as home
    "ScrollTouch_Artifact",                   // 36
    "ArtifactInfoCloseButtonTouch",           // 37
    "ArtifactUpgradeEffectImageRoot_OKButtonTouch",  // 38
    "ArtifactUseRootTouch",                   // 39
    "SettingEXITButtonTouch",                 // 40 shop (items list, draw: see below)
    "BuyWindowButtonTouch_Close",             // 41
    "HeroBuyOpenAfter_OKButtonTouch",         // 42
    "HeroGachaPerView_CloseButtonTouch",      // 43
    "",                                       // 44 reserved
    "BuyViewCloseButtonTouch",                // 45
    "",                                       // 46 reserved
    "",                                       // 47 reserved
    "BuyViewCloseButtonTouch",                // 48
    "BuyViewCloseButtonTouch",                // 49
    "BuyViewCloseButtonTouch",                // 50
};

}  // namespace

std::string_view MainScene::BackKeyCloser(int state, const BackKeyFlags& flags) {
    if (state < 1 || state > 50) return "";
    switch (state) {
        case eMain_Home:
        case eMain_HeroPage:
        case eMain_ArtifactPage:
            if (flags.itemsListOpen) return "ItemAllViewButtonTouch";
            break;
        case eMain_ShopPage:
            if (flags.itemsListOpen) return "ItemAllViewButtonTouch";
            if (flags.drawRunning) return "";
            break;
        case eMain_Token:
            if (flags.tokenOpening) return "";
            break;
        case eMain_InfiniteTower:
            if (flags.towerInfoOpen) return "TowerArtifactInfoVeiwCloseButtonTouch";
            break;
        default:
            break;
    }
    return kStateCloser[size_t(state)];
}

void MainScene::RunCloser(std::string_view name) {
    if (name == "BuyWindowButtonTouch_Close") {
        BuyWindowButtonTouch_Close(1);
        return;
    }
    for (const auto& [closer, fn] : kClosers)
        if (closer == name) {
            (this->*fn)();
            return;
        }
}

void MainScene::BackButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // The tutorial leads the first steps; the back key waits until it has.
    if (s->TutorialCount < 3) return;
    if (s->BackButton_RewardGet) {
        s->BackButton_RewardGet = false;
        engine::GameObject* root = RewardRoot.get();
        if (engine::GameObject* panel = root ? root->findChild("Panel2") : nullptr) panel->setActive(false);
        return;
    }
    if (s->BackButton_Popup) {
        s->BackButton_Popup = false;
        if (NoticePopup_Script* notice = NoticePopup_Script::Find(world())) notice->NoticePopupClose();
        return;
    }
    if (SearchRunningCheck) return;
    BackKeyFlags flags;
    flags.itemsListOpen = IteeAllViewCheck;
    flags.drawRunning = GachaRunningCheck;
    flags.tokenOpening = TokenOpenLoadingCheck;
    engine::GameObject* info = TowerArtifactInfoVeiwBack ? TowerArtifactInfoVeiwBack->findChild("InfoViewBackImage") : nullptr;
    flags.towerInfoOpen = info && info->activeSelf();
    const std::string_view closer = BackKeyCloser(s->BackButtonState, flags);
    if (!closer.empty()) Step(closer, [this, closer] { RunCloser(closer); });
}
