// Steps of lobby screens that are not built yet: empty operations with their calls already in
// place (the start order, the back key, the tabs). A screen that arrives moves its steps out of
// here into its own files.

#include "lobby/shell/MainScene.h"

void MainScene::InfiniteTowerMake() {}
void MainScene::TimeRewardMake() {}
void MainScene::SearchMake() {}
void MainScene::QuestMake() {}
void MainScene::WorldBossMake() {}
void MainScene::RankingStageMake() {}
void MainScene::StaminaPlusMake() {}
void MainScene::DailyQuestCheckCode(int, int) {}
void MainScene::TowerStagePlayLimitViewCode() {}
void MainScene::FightStageMake() {}
void MainScene::BattleStageNameInfoView() {}
void MainScene::StaminaTimerCal(int) {}
void MainScene::StaminaTimeCode() {}
void MainScene::InfiniteTowerButtonTouchCode() {}
void MainScene::WordBossStageButtonTouch(int) {}
void MainScene::WorldBossStageBackButtonTouch() {}
void MainScene::QuestCloseButtonTouch() {}
void MainScene::GetTimeItem_Close() {}
void MainScene::SearchCloseButtonTouch() {}
void MainScene::SearchRewardOKButtonTouch() {}
void MainScene::BossEffectCloseButtonTouch() {}
void MainScene::BattleStageInfo_CloseButtonTouch() {}
void MainScene::StamiaPlusCloseButton() {}
void MainScene::StaminaFreeButtonCloseButton() {}
void MainScene::TowerArtifactInfoVeiwCloseButtonTouch() {}
void MainScene::InfiniteTowerBackButtonTouch() {}
void MainScene::TowerRewardViewCloseTouch() {}
void MainScene::RankingStageCloseTouch() {}
void MainScene::RankingUserDetailViewCloseButtonTouch() {}
void MainScene::WorldBossRecordCloseButtonTouch() {}
void MainScene::BossRewardCloseButtonTouch() {}
