// Steps of lobby screens that are not built yet: empty operations with their calls already in
// place (the start order, the back key, the tabs). A screen that arrives moves its steps out of
// here into its own files.

#include "lobby/shell/MainScene.h"

void MainScene::TimeRewardMake() {}
void MainScene::SearchMake() {}
void MainScene::WorldBossMake() {}
void MainScene::StaminaPlusMake() {}
void MainScene::FightStageMake() {}
void MainScene::BattleStageNameInfoView() {}
void MainScene::StaminaTimerCal(int) {}
void MainScene::WordBossStageButtonTouch(int) {}
void MainScene::WorldBossStageBackButtonTouch() {}
void MainScene::GetTimeItem_Close() {}
void MainScene::SearchCloseButtonTouch() {}
void MainScene::SearchRewardOKButtonTouch() {}
void MainScene::BossEffectCloseButtonTouch() {}
void MainScene::BattleStageInfo_CloseButtonTouch() {}
void MainScene::StamiaPlusCloseButton() {}
void MainScene::StaminaFreeButtonCloseButton() {}
void MainScene::WorldBossRecordCloseButtonTouch() {}
void MainScene::BossRewardCloseButtonTouch() {}
