// Steps of lobby screens that are not built yet: empty operations with their calls already in
// place (the start order, the back key, the tabs). A screen that arrives moves its steps out of
// here into its own files.

#include "lobby/shell/MainScene.h"

void MainScene::ShopMake() {}
void MainScene::TimeRewardMake() {}
void MainScene::SearchMake() {}
void MainScene::WorldBossMake() {}
void MainScene::AttendanceMake() {}
void MainScene::SettingMake() {}
void MainScene::StaminaPlusMake() {}
void MainScene::TutorialMake() {}
void MainScene::TutorialStageTouch() {}
void MainScene::TutorialStage1CellTouch() {}
void MainScene::KeyboardCheckUpdate() {}
void MainScene::SettingButtonTouch() {}
void MainScene::GoldShopMake() {}
void MainScene::HonorShopMake() {}
void MainScene::BossShopMake() {}
void MainScene::FreeShopMake() {}
void MainScene::ShopTimeReset() {}
void MainScene::ShopBuyTextColorPriceReset() {}
void MainScene::FightStageMake() {}
void MainScene::BattleStageNameInfoView() {}
void MainScene::StaminaTimerCal(int) {}
void MainScene::WordBossStageButtonTouch(int) {}
void MainScene::SettingEXITButtonTouch() {}
void MainScene::WorldBossStageBackButtonTouch() {}
void MainScene::ExitNoTouch() {}
void MainScene::SettingCloseTouch() {}
void MainScene::AttendanceCloseButtonTouch() {}
void MainScene::SettingNoticeCloseButtonTouch() {}
void MainScene::NickNameMakeCloseButtonTouch() {}
void MainScene::IDCheckButtonTouch() {}
void MainScene::GetTimeItem_Close() {}
void MainScene::SearchCloseButtonTouch() {}
void MainScene::SearchRewardOKButtonTouch() {}
void MainScene::BossEffectCloseButtonTouch() {}
void MainScene::BattleStageInfo_CloseButtonTouch() {}
void MainScene::StamiaPlusCloseButton() {}
void MainScene::StaminaFreeButtonCloseButton() {}
void MainScene::WorldBossRecordCloseButtonTouch() {}
void MainScene::BossRewardCloseButtonTouch() {}
void MainScene::BuyWindowButtonTouch_Close(int) {}
void MainScene::HeroBuyOpenAfter_OKButtonTouch() {}
void MainScene::HeroGachaPerView_CloseButtonTouch() {}
void MainScene::BuyViewCloseButtonTouch() {}
