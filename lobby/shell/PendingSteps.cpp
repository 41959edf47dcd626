// Steps of lobby screens that are not built yet: empty operations with their calls already in
// place (the start order, the back key, the tabs). A screen that arrives moves its steps out of
// here into its own files.

#include "lobby/shell/MainScene.h"

void MainScene::SearchMake() {}
void MainScene::WorldBossMake() {}
void MainScene::AttendanceMake() {}
void MainScene::WordBossStageButtonTouch(int) {}
void MainScene::SearchResult(int) {}
void MainScene::WorldBossPlayButtonTouch_code() {}
void MainScene::WorldBossPlayFailCode() {}
void MainScene::WorldBossStageBackButtonTouch() {}
void MainScene::AttendanceCloseButtonTouch() {}
void MainScene::SearchCloseButtonTouch() {}
void MainScene::SearchRewardOKButtonTouch() {}
void MainScene::BossEffectCloseButtonTouch() {}
void MainScene::WorldBossRecordCloseButtonTouch() {}
void MainScene::BossRewardCloseButtonTouch() {}
