// Steps of lobby screens that are not built yet: empty operations with their calls already in
// place (the start order, the back key, the tabs). A screen that arrives moves its steps out of
// here into its own files.

#include "lobby/shell/MainScene.h"

void MainScene::InfiniteTowerMake() {}
void MainScene::ShopMake() {}
void MainScene::TimeRewardMake() {}
void MainScene::QuestMake() {}
void MainScene::AttendanceMake() {}
void MainScene::RankingStageMake() {}
void MainScene::SettingMake() {}
void MainScene::StaminaPlusMake() {}
void MainScene::DailyQuestCheckCode(int, int) {}
void MainScene::TutorialMake() {}
void MainScene::TutorialStageTouch() {}
void MainScene::TutorialStage1CellTouch() {}
void MainScene::KeyboardCheckUpdate() {}
void MainScene::SettingButtonTouch() {}
void MainScene::TowerStagePlayLimitViewCode() {}
void MainScene::GoldShopMake() {}
void MainScene::HonorShopMake() {}
void MainScene::BossShopMake() {}
void MainScene::FreeShopMake() {}
void MainScene::ShopTimeReset() {}
void MainScene::ShopBuyTextColorPriceReset() {}
void MainScene::FightStageMake() {}
void MainScene::BattleStageNameInfoView() {}
void MainScene::StaminaTimerCal(int) {}
void MainScene::StaminaUserCal(int) {}
void MainScene::StaminaTimeCode() {}
void MainScene::InfiniteTowerButtonTouchCode() {}
void MainScene::SettingEXITButtonTouch() {}
void MainScene::ExitNoTouch() {}
void MainScene::SettingCloseTouch() {}
void MainScene::QuestCloseButtonTouch() {}
void MainScene::AttendanceCloseButtonTouch() {}
void MainScene::SettingNoticeCloseButtonTouch() {}
void MainScene::NickNameMakeCloseButtonTouch() {}
void MainScene::IDCheckButtonTouch() {}
void MainScene::GetTimeItem_Close() {}
void MainScene::BattleStageInfo_CloseButtonTouch() {}
void MainScene::StamiaPlusCloseButton() {}
void MainScene::StaminaFreeButtonCloseButton() {}
void MainScene::TowerArtifactInfoVeiwCloseButtonTouch() {}
void MainScene::InfiniteTowerBackButtonTouch() {}
void MainScene::TowerRewardViewCloseTouch() {}
void MainScene::RankingStageCloseTouch() {}
void MainScene::RankingUserDetailViewCloseButtonTouch() {}
void MainScene::BuyWindowButtonTouch_Close(int) {}
void MainScene::HeroBuyOpenAfter_OKButtonTouch() {}
void MainScene::HeroGachaPerView_CloseButtonTouch() {}
void MainScene::BuyViewCloseButtonTouch() {}
