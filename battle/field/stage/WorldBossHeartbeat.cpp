// Keeps the world-boss row alive during the fight: once a minute of real time the row's
// "LimitTime" gets the server's clock, so other players can tell the fight is still on.

#include <memory>
#include <optional>
#include <string>

#include "battle/field/GameScene.h"
#include "battle/field/stage/WorldBossRowClient.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"

namespace {
constexpr float kRetrySeconds = 5;
}

void GameScene::WorldBossTimeResetSave() {
    WorldBossTimeResetSaveRoutine = startRoutine(WorldBossTimeResetSave(WorldBossSaveTimeInterval));
}

engine::Routine GameScene::WorldBossTimeResetSave(float time) {
    co_await engine::wait::realSeconds(time);
    if (StageEndCheck) {
        engine::logInfo("stage", "전투가 끝나 LimitTime 저장을 멈춤");
        co_return;
    }
    if (!WorldBossRow) WorldBossRow = std::make_shared<OfflineWorldBossRowClient>();
    // No clock, no write: a made-up time would make the fight look abandoned to everyone.
    std::optional<std::string> now = WorldBossRow->ServerTime();
    if (!now) {
        engine::logInfo("stage", "서버 시간을 읽지 못함, ", kRetrySeconds, "초 뒤 다시");
        WorldBossTimeResetSaveRoutine = startRoutine(WorldBossTimeResetSave(kRetrySeconds));
        co_return;
    }
    // The reply may come after a resume has already started a fresh heartbeat; only the
    // heartbeat that sent the write may start the next one.
    const uint64_t sender = WorldBossTimeResetSaveRoutine.id;
    engine::Weak<GameScene> self(this);
    WorldBossRow->UpdateLimitTime(S().WorldBossTableName, S().BossTableKeyIndate, *now, [self, sender](bool ok) {
        GameScene* scene = self.get();
        if (!scene || scene->StageEndCheck || scene->WorldBossTimeResetSaveRoutine.id != sender) return;
        if (!ok) engine::logInfo("stage", "LimitTime 저장 실패, ", kRetrySeconds, "초 뒤 다시");
        scene->WorldBossTimeResetSaveRoutine =
            scene->startRoutine(scene->WorldBossTimeResetSave(ok ? scene->WorldBossSaveTimeInterval : kRetrySeconds));
    });
}
