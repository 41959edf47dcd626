// The world-boss record of a stage end: the fight's damage goes to the service's boss operation,
// which takes it off the shared boss's hit points and books it on the player's participant record
// in one transaction; the result screen then shows the boss as the server stored it.

#include <string>

#include "battle/field/GameScene.h"
#include "battle/results/records/WorldBossCellView.h"
#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"
#include "platform/server/Rendering.h"

using platform::server::Client;
using platform::server::Reply;

void GameScene::WorldBossDamageAdd(engine::GameObject* worldBossCell) {
    Singleton& s = S();
    if (engine::GameObject* overlay = Canvas_Loading ? Canvas_Loading->child(0) : nullptr) overlay->setActive(true);
    const std::string table = s.WorldBossTableName, key = s.BossTableKeyIndate;
    const long long damage = AllScore;
    const int typeCount = s.WorldBossAllTypeNumber;
    engine::Weak<GameScene> self(this);
    engine::Weak<engine::GameObject> cell(worldBossCell);
    world().service<GameServer>().client().async(
        [=](Client& c) { return c.worldBossDamage(table, key, damage); },
        [=](const Reply& r) {
            // The boss has its damage either way; only the screen may be gone by now.
            GameScene* scene = self.get();
            if (!r.success) {
                engine::logInfo("records", "보스체력깍기실패: ", r.statusCode, " ", r.message);
                if (scene) scene->WorldBossDamageAdd_End(false, 1);
                return;
            }
            engine::logInfo("records", "보스체력깍기성공, 참가 번호 ", r.json.value("number", 0));
            if (!scene) return;
            WorldBossCellShow(cell.get(), platform::server::flattenRow(r.json.value("row", nlohmann::json::object())),
                              damage, typeCount);
            scene->WorldBossDamageAdd_End(true, 4);
        });
}

void GameScene::WorldBossDamageAdd_End(bool successCheck, int step) {
    if (!successCheck) engine::logInfo("records", "월드보스 업데이트 실패 (", step, ")");
    if (engine::GameObject* overlay = Canvas_Loading ? Canvas_Loading->child(0) : nullptr) overlay->setActive(false);
}
