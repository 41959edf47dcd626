// The daily reset of the quests, run at the lobby's start, on resume and when the quest,
// attendance and stamina-refill windows open. A new UTC day reopens the daily quests that were
// taken and clears the stamina refill counters.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "core/server/ServerDay.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

void MainScene::DailyQuestCheckCode(int qCheck, int loadingCheck) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const engine::Weak<engine::GameObject> overlay(LoadingOverlay());
    auto hideOverlay = [overlay, loadingCheck] {
        if (engine::GameObject* o = overlay.get(); o && loadingCheck) o->setActive(false);
    };
    if (engine::GameObject* o = overlay.get(); o && loadingCheck) o->setActive(true);

    const std::string now = ServerTimeGet_R();
    if (now.empty()) {
        engine::logInfo("quest", "일일 퀘스트 서버시간값이 비어있음");
        hideOverlay();
        return;
    }
    if (s->DailyQuestTimeSave.empty()) {
        engine::logInfo("quest", "첫일일퀘스트");
    } else {
        engine::logInfo("quest", "일일퀘스트");
        if (ServerDayChangeCheck(s->DailyQuestTimeSave, now) != ServerDayChange::NewDay) {
            hideOverlay();
            return;
        }
    }

    engine::logInfo("quest", "일일퀘스트초기화");
    s->DailyQuestTimeSave = now;
    // Only what was taken starts over: a complete quest not yet claimed can still be claimed.
    for (size_t k = 0; k < size_t(eQuest_Count) && k < s->DailyQuestRewardGetCheck.size() &&
                       k < s->DailyQuestNumber.size();
         ++k) {
        if (!s->DailyQuestRewardGetCheck[k]) continue;
        s->DailyQuestRewardGetCheck[k] = false;
        s->DailyQuestNumber[k] = 0;
    }
    std::fill(s->StaminaGoldBuyCount.begin(), s->StaminaGoldBuyCount.end(), 0);
    std::fill(s->StaminaFreeBuyCount.begin(), s->StaminaFreeBuyCount.end(), 0);
    s->SaveKeys({s->DailyQuestTimeSave_Key, s->DailyQuestRewardGetCheck_Key, s->DailyQuestNumber_Key,
                 s->StaminaGoldBuyCount_Key, s->StaminaFreeBuyCount_Key});

    if (qCheck)
        for (int i = 0; i < s->DailyQuestCount; ++i) DailyQuestViewCode(i);

    nlohmann::json param = nlohmann::json::object();
    param[s->DailyQuestTimeSave_Key] = s->DailyQuestTimeSave;
    param[s->DailyQuestRewardGetCheck_Key] = s->DailyQuestRewardGetCheck;
    param[s->DailyQuestNumber_Key] = s->DailyQuestNumber;
    param[s->StaminaGoldBuyCount_Key] = s->StaminaGoldBuyCount;
    param[s->StaminaFreeBuyCount_Key] = s->StaminaFreeBuyCount;
    using platform::server::Client;
    using platform::server::Reply;
    const std::string table = s->AllDataTableName;
    world().service<GameServer>().client().async(
        [table, param](Client& c) { return c.updateMyRows(table, param); },
        [hideOverlay](const Reply& reply) {
            hideOverlay();
            Singleton* s = Singleton::instance;
            if (!s) return;
            Client& client = s->world().service<GameServer>().client();
            auto ignore = [](const Reply&) {};
            if (reply.success) {
                engine::logInfo("quest", "일일퀘스트 초기화 업데이트 성공// ");
                client.async([](Client& c) { return c.insertLog("일일퀘스트초기화_성공로그", {{"저장성공", 0}}); }, ignore);
                return;
            }
            // The reset stays; the higher counter makes the local copy win the next sign-in.
            s->PlayTimeNumber += 1;
            s->SaveKey(s->PlayTimeNumber_Key);
            engine::logWarning("quest", "일일퀘스트 초기화 업데이트 실패// ", reply.statusCode);
            client.async([](Client& c) { return c.insertLog("일일퀘스트초기화_실패로그", {{"저장실패", 0}}); }, ignore);
        });
}
