// The single-path spawner: walks the wave's plan on game time, one monster after each entry's
// delay, at the start of the stage path. Each step is its own routine that starts the next.

#include <utility>

#include "battle/field/GameScene.h"

engine::Routine GameScene::Stage_MakeRound(std::vector<StageSpawnEntry> plan, int countNum, int monsterCountNum) {
    const int count = static_cast<int>(plan.size()) - 1;
    if (countNum > count) {
        // Nothing (left) to spawn: the wave may clear as soon as its monsters are gone.
        MonsterEndCheck = true;
        co_return;
    }
    co_await engine::wait::seconds(plan[static_cast<size_t>(countNum)].DelayTime);
    const StageSpawnEntry& entry = plan[static_cast<size_t>(countNum)];
    if (monsterCountNum < entry.Count) {
        ++monsterCountNum;
        MonsterMake(entry.SelectNum, 0, 0, 0, false, 0);
    }
    if (monsterCountNum >= entry.Count) {
        ++countNum;
        monsterCountNum = 0;
    }
    if (countNum > count) {
        MonsterEndCheck = true;
        co_return;
    }
    startRoutine(Stage_MakeRound(std::move(plan), countNum, monsterCountNum));
}
