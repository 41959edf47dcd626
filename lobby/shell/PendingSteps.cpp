// Steps of lobby screens that are not built yet: empty operations with their calls already in
// place (the start order, the back key, the tabs). A screen that arrives moves its steps out of
// here into its own files.

#include "lobby/shell/MainScene.h"

void MainScene::TimeRewardMake() {}
void MainScene::StaminaPlusMake() {}
void MainScene::FightStageMake() {}
void MainScene::BattleStageNameInfoView() {}
void MainScene::StaminaTimerCal(int) {}
void MainScene::StaminaUserCal(int) {}
void MainScene::GetTimeItem_Close() {}
void MainScene::BattleStageInfo_CloseButtonTouch() {}
void MainScene::StamiaPlusCloseButton() {}
void MainScene::StaminaFreeButtonCloseButton() {}
