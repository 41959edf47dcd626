// The competition record of a stage end: the score goes to the service's takeover, which compares
// it with the stage's holder and, when it is higher, names the player holder and starts and stops
// the holders' honor-coin times in one transaction. A score that does not take the stage still
// raises the player's own best on the stage.

#include <string>

#include "battle/field/GameScene.h"
#include "battle/results/records/ServerRecordSteps.h"
#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

using platform::server::Client;
using platform::server::Reply;

namespace {

constexpr const char* kIdleRewardTable = "TimeRewards";

struct CompetitionEnd {
    engine::World* world = nullptr;
    std::string stageTable;
    int n = 0, title = 0, stage = 0;
    long long score = 0;

    Client& client() const { return world->service<GameServer>().client(); }

    void Log(const char* type, const char* saved) const {
        nlohmann::json params = {{"타이틀", title}, {"스테이지", stage}, {"타이틀_스테이지_cal", n}, {"점수", score}};
        if (saved) params["데이터저장"] = saved;
        const std::string t = type;
        client().async([t, params](Client& c) { return c.insertLog(t, params); }, nullptr);
    }

    // The own best on the stage, raised only when this score is higher.
    void RaiseOwnScore(const nlohmann::json& myRow) const {
        const std::string column = "Score" + std::to_string(n);
        if (server_records::WholeNumber(myRow, column) >= score) return;
        const std::string key = myRow.value("inDate", "");
        const nlohmann::json params = {{column, score}};
        client().async([key, params](Client& c) { return c.update(kIdleRewardTable, key, params); },
                       [](const Reply& r) {
                           if (r.success) engine::logInfo("records", "내 점수 갱신 성공");
                           else engine::logInfo("records", "내 점수 갱신 실패: ", r.message);
                       });
    }
};

}  // namespace

std::string GameScene::ServerTimeGet_R() { return server_records::ServerTime(world()); }

int GameScene::FightStageNumber() const {
    const Singleton& s = S();
    const int k = -s.StageSelect;
    if (k < 1 || k > 3 || s.TitleStageSelect < 1 || s.TitleStageSelect > allTitleNumber) return 0;
    return 3 * s.TitleStageSelect - s.StageSelect - 3;
}

void GameScene::FightClearTimeRewardGet() {
    Singleton& s = S();
    CompetitionEnd end{&world(), s.FightStageTableStr, FightStageNumber(), s.TitleStageSelect, -s.StageSelect,
                       AllScore};
    if (end.n == 0) {
        engine::logInfo("records", "점령스테이지 번호가 없음: ", s.TitleStageSelect, " ", s.StageSelect);
        return;
    }
    // The chain lives on its own copies: its replies may come after the battle scene is gone.
    end.client().async([](Client& c) { return c.getMyRows(kIdleRewardTable, 1); }, [end](const Reply& r) {
        const nlohmann::json rows = r.success ? r.flatRows() : nlohmann::json::array();
        if (rows.empty()) {
            engine::logInfo("records", "내 데이터 없음 또는 받기 실패: ", r.message);
            return;
        }
        engine::logInfo("records", "내 데이터 받아오기 성공");
        const nlohmann::json myRow = rows[0];
        const std::string now = server_records::ServerTime(*end.world);
        // Without the server's time there is no win or loss time to write: the own best is still
        // raised, and the lobby's next check takes the stage with it.
        if (now.empty()) {
            end.RaiseOwnScore(myRow);
            return;
        }
        end.client().async(
            [end](Client& c) { return c.competitionTakeover(end.stageTable, end.n, end.score); },
            [end, myRow, now](const Reply& t) {
                if (t.success) {
                    engine::logInfo("records", "점령o, 점령 데이터 저장성공!!!");
                    end.Log("점령스테이지_점령성공_로그", "성공");
                    if (Singleton* s = Singleton::instance) {
                        const size_t i = static_cast<size_t>(end.n - 1);
                        if (i < s->BattleStageSaveData_AllScore.size() && i < s->BattleStageSaveData_servertime.size()) {
                            s->BattleStageSaveData_AllScore[i] = end.score;
                            s->BattleStageSaveData_servertime[i] = now;
                            s->SaveKeys({s->BattleStageSaveData_AllScore_Key, s->BattleStageSaveData_servertime_Key});
                        }
                    }
                } else if (t.statusCode == "409") {
                    engine::logInfo("records", "점령x");
                    end.RaiseOwnScore(myRow);
                    end.Log("점령스테이지_점령실패_로그", nullptr);
                } else {
                    engine::logInfo("records", "점령 데이터 저장실패! ", t.statusCode, " ", t.message);
                    end.Log("점령스테이지_점령성공_저장실패_로그", "실패");
                }
            });
    });
}
