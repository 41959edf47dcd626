// The player's books: every reward and cost by item code, quest progress and the first-time
// funnel. Each change is saved locally at once; the callers send their changed columns to the row.

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

namespace {

struct Counter {
    const char* code;
    int Singleton::* field;
    std::string Singleton::* key;
};

// Item codes with a counter of their own; "Gem" also keeps its two audit totals.
constexpr Counter kCounters[] = {
    {"Gold", &Singleton::GoldNumber, &Singleton::GoldNumber_Key},
    {"Gem", &Singleton::GemNumber, &Singleton::GemNumber_Key},
    {"Token", &Singleton::TokenNumber, &Singleton::TokenNumber_Key},
    {"NormalHeroTicket", &Singleton::NormalHeroTicketNumber, &Singleton::NormalHeroTicketNumber_Key},
    {"LegendHeroTicket", &Singleton::LegendHeroTicketNumber, &Singleton::LegendHeroTicketNumber_Key},
    {"NormalArtifactStone", &Singleton::NormalArtifactStoneNumber, &Singleton::NormalArtifactStoneNumber_Key},
    {"LegendArtifactStone", &Singleton::LegendArtifactStoneNumber, &Singleton::LegendArtifactStoneNumber_Key},
    {"OptionScroll", &Singleton::OptionScrollNumber, &Singleton::OptionScrollNumber_Key},
    {"HonorCoin", &Singleton::HonorCoinNumber, &Singleton::HonorCoinNumber_Key},
    {"TowerStamina", &Singleton::StaminaTowerStage, &Singleton::StaminaTowerStage_Key},
    {"WorldBossTicket", &Singleton::WorldBossTicketNumber, &Singleton::WorldBossTicketNumber_Key},
};

// Adds without overflowing: a total that leaves the int range stops at its end (logged).
void AddTo(int& counter, long long amount, const std::string& what) {
    long long v = static_cast<long long>(counter) + amount;
    if (v > INT_MAX || v < INT_MIN) {
        engine::logError("books", what, " 범위 초과: ", counter, " + ", amount);
        v = v > INT_MAX ? INT_MAX : INT_MIN;
    }
    counter = static_cast<int>(v);
    if (counter < 0) engine::logError("books", what, " 음수: ", counter, " (잔액 확인 없이 사용)");
}

}  // namespace

void Singleton::ItemConnectCode_Add_Save(const std::string& itmeName, int num) {
    AddTo(PlayTimeNumber, 1, "PlayTimeNumber");
    std::vector<std::string> keys{PlayTimeNumber_Key};
    const Counter* c = nullptr;
    for (const Counter& k : kCounters)
        if (itmeName == k.code) c = &k;
    if (c) {
        AddTo(this->*(c->field), num, itmeName);
        if (c->field == &Singleton::GemNumber) {
            // Gained minus spent equals the gems held whenever every change went through here:
            // the server's audit of the gem balance.
            if (num < 0) {
                AddTo(GemNumberUse, -static_cast<long long>(num), "GemNumberUse");
                keys.push_back(GemNumberUse_Key);
            } else {
                AddTo(GemNumberGet, num, "GemNumberGet");
                keys.push_back(GemNumberGet_Key);
            }
        }
        keys.push_back(this->*(c->key));
    }
    // Codes paid by their own features (world-boss finds, the server's stamina pools, idle
    // rates) only raise the change counter.
    SaveKeys(keys);
}

void Singleton::QuestCompleteCode(int check, int num, int count) {
    std::vector<int>& quests = check != 0 ? MainQuestNumber : DailyQuestNumber;
    const std::string& key = check != 0 ? MainQuestNumber_Key : DailyQuestNumber_Key;
    if (num < 0 || num >= static_cast<int>(quests.size())) {
        engine::logError("books", "없는 퀘스트 종류: ", num);
        return;
    }
    AddTo(quests[static_cast<size_t>(num)], count, key);
    AddTo(PlayTimeNumber, 1, "PlayTimeNumber");
    SaveKeys({key, PlayTimeNumber_Key});
}

void Singleton::InsertLogTutorialComplete(int stage) {
    // Each step is logged once, and never one below the last one logged.
    if (FunnelSeq >= stage) return;
    if (std::find(FunnelStepsInFlight.begin(), FunnelStepsInFlight.end(), stage) != FunnelStepsInFlight.end()) return;
    engine::World* w = worldIfAttached();
    if (!w) return;
    const std::string type = w->device().systemLanguage() == "Korean" ? "퍼널분석" : "퍼널분석_글로벌";
    const nlohmann::json params{{"tutorial_complete", "Tutorial #" + std::to_string(stage)}};
    FunnelStepsInFlight.push_back(stage);
    engine::logInfo("books", "퍼널 로그 ", stage);
    w->service<GameServer>().client().async(
        [type, params](platform::server::Client& c) { return c.insertLog(type, params); },
        [stage](const platform::server::Reply& reply) {
            Singleton* s = Singleton::instance;
            if (!s) return;
            std::erase(s->FunnelStepsInFlight, stage);
            // A failed log still counts as done, so the step is not sent again.
            if (!reply.success) engine::logWarning("books", "퍼널 로그 실패 ", stage, ": ", reply.errorCode);
            s->FunnelSeq = std::max(s->FunnelSeq, stage);
            s->SaveKey(s->FunnelSeq_Key);
        });
}
