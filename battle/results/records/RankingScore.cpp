// The ranking record of a stage end: the player's one ranking row keeps the best score with the
// deck that made it, and a new best goes to the weekly leaderboard.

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

// Called when the insert or update of the ranking row fails. Replies can arrive late, so the
// singleton is looked up afresh and may be null.
void RaiseChangeCounter() {
    // The local copy then wins the next sign-in, so the record is not lost.
    if (Singleton* s = Singleton::instance) {
        s->PlayTimeNumber += 1;
        s->SaveKey(s->PlayTimeNumber_Key);
    }
}

}  // namespace

// The artifact ids come before the levels here, but the hero levels come before the ids. All four
// arrays hold plain ints and each pair has the same size, so a swapped pair would still compile.
GameScene::RankingSaveData::RankingSaveData(int wave, std::array<int, 9> heroLevel, std::array<int, 9> heroId,
                                            std::array<std::array<int, 6>, 9> heroOptionId,
                                            std::array<std::array<float, 6>, 9> heroOptionValue,
                                            std::array<int, 5> artifactId, std::array<int, 5> artifactLevel)
    : Wave(wave),
      HeroLevel(heroLevel),
      HeroID(heroId),
      HeroOptionID(heroOptionId),
      HeroOptionValue(heroOptionValue),
      ArtifactLevel(artifactLevel),
      ArtifactID(artifactId) {}

// Uses ordered json so that the fields keep the order in which they are added here.
nlohmann::ordered_json GameScene::RankingSaveData::ToJson() const {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const auto& row : HeroOptionValue) {
        nlohmann::ordered_json line = nlohmann::ordered_json::array();
        // Written through ShortestDecimal because a float widened directly would be stored with
        // its binary tail.
        for (float v : row) line.push_back(server_records::ShortestDecimal(v));
        values.push_back(std::move(line));
    }
    nlohmann::ordered_json out;
    out["Wave"] = Wave;
    out["HeroLevel"] = HeroLevel;
    out["HeroID"] = HeroID;
    out["HeroOptionID"] = HeroOptionID;
    out["HeroOptionValue"] = std::move(values);
    out["ArtifactLevel"] = ArtifactLevel;
    out["ArtifactID"] = ArtifactID;
    return out;
}

// Takes a snapshot of the deck and score, then reads the player's row. No row leads to an insert,
// a lower stored score to an update followed by the leaderboard, and an equal or higher one to
// nothing.
void GameScene::RankingScoreMake() {
    Singleton& s = S();
    if (!s.RankingStageCheck) return;

    std::array<int, 9> level{}, id{};
    std::array<std::array<int, 6>, 9> optionId{};
    std::array<std::array<float, 6>, 9> optionValue{};
    const auto& deck = s.HeroSelectNumber;
    // The deck number is checked once for all slots. If it is out of range every id becomes 0, and
    // an id of 0 still goes through the lookup below like any other.
    const bool deckOk = s.HeroEquipNum >= 0 && s.HeroEquipNum < static_cast<int>(deck.size());
    for (size_t i = 0; i < 9; ++i) {
        id[i] = deckOk && i < deck[s.HeroEquipNum].size() ? deck[s.HeroEquipNum][i] : 0;
        // A slot whose hero has no saved state keeps level and options at 0.
        if (id[i] < 0 || id[i] >= static_cast<int>(s.HeroData_Save.size())) continue;
        const HeroDataSave& hero = s.HeroData_Save[static_cast<size_t>(id[i])];
        level[i] = hero.Level;
        optionId[i] = hero.OptionID;
        optionValue[i] = hero.OptionValue;
    }
    std::array<int, 5> artifactId{}, artifactLevel{};
    const auto& preset = s.ArtifactSelectNumber;
    const bool presetOk = s.ArtifactEquipNum >= 0 && s.ArtifactEquipNum < static_cast<int>(preset.size());
    for (size_t i = 0; i < 5; ++i) {
        artifactId[i] = presetOk && i < preset[s.ArtifactEquipNum].size() ? preset[s.ArtifactEquipNum][i] : 0;
        // An id outside the saved levels is still recorded, with level 0.
        if (artifactId[i] >= 0 && artifactId[i] < static_cast<int>(s.ArtifactData_Save_Level.size()))
            artifactLevel[i] = s.ArtifactData_Save_Level[static_cast<size_t>(artifactId[i])];
    }
    // The list is emptied first so that "Data" holds exactly one entry, the record of this fight.
    RankingSaveDataList.clear();
    RankingSaveDataList.emplace_back(WaveNumber, level, id, optionId, optionValue, artifactId, artifactLevel);

    nlohmann::json data = nlohmann::json::array();
    for (const auto& r : RankingSaveDataList) data.push_back(nlohmann::json::parse(r.ToJson().dump()));
    // Copied now so that every later step compares and sends the same value, whatever happens to
    // AllScore in the meantime.
    const long long score = AllScore;
    // Score and deck share one set of columns, so insert and update write them together and the
    // stored deck is the one that made the stored score.
    const nlohmann::json params = {{s.RankingScore_Key, score}, {"Data", data}};
    const std::string table = s.RankingDataTableName, board = s.RankingUUID, scoreKey = s.RankingScore_Key;
    // The replies use this pointer instead of the scene, so the world must still exist when they
    // arrive.
    engine::World* w = &world();
    Client& client = w->service<GameServer>().client();

    // The chain lives on its own copies: its replies may come after the battle scene is gone.
    client.async([table](Client& c) { return c.getMyRows(table, 1); }, [=](const Reply& r) {
        if (!r.success) {
            engine::logInfo("records", "랭킹 데이터 받기 실패: ", r.message);
            return;
        }
        Client& c = w->service<GameServer>().client();
        const nlohmann::json rows = r.flatRows();
        if (rows.empty()) {
            // The leaderboard hears of it when the ranking page next opens.
            engine::logInfo("records", "데이터가없으므로 데이터를 인서트한다 ");
            c.async([table, params](Client& cc) { return cc.insert(table, params); }, [](const Reply& ins) {
                if (ins.success) {
                    engine::logInfo("records", "점수등록");
                } else {
                    engine::logInfo("records", "랭킹 데이터 등록 실패: ", ins.message);
                    // Reached on any insert failure, whatever its status code; the update below
                    // treats "409" apart.
                    RaiseChangeCounter();
                }
            });
            return;
        }
        engine::logInfo("records", "데이터있음 ");
        // The row's "inDate" is its key, used both for the update and for the leaderboard call.
        const std::string key = rows[0].value("inDate", "");
        // A missing or non-numeric score reads as 0, so any positive new score replaces it.
        const long long stored = server_records::WholeNumber(rows[0], scoreKey);
        engine::logInfo("records", "현재 랭킹점수:", stored);
        // A tie keeps the older record: with 500 stored, a new 500 stops here and 501 goes on.
        if (stored >= score) return;
        engine::logInfo("records", "랭킹최고 점수 달성:", score);
        c.async([table, key, params](Client& cc) { return cc.update(table, key, params); }, [=](const Reply& up) {
            if (up.success) {
                engine::logInfo("records", "획득한 점수가 저장된 점수보다 크면 점수등록");
                // As RankingUpdateUserScore, without a battle scene that may be gone by now.
                server_records::SendRankingScore(*w, board, table, key, scoreKey, score);
            } else if (up.statusCode == "409") {
                // Another device stored a higher score meanwhile: nothing of this one to keep.
                engine::logInfo("records", "더 높은 점수가 이미 있음");
            } else {
                engine::logInfo("records", "랭킹 점수 갱신 실패: ", up.message);
                RaiseChangeCounter();
            }
        });
    });
}

// Sends a given score for a given row while the scene is alive, taking the board, table and column
// names from the singleton. It compares nothing, so the caller has to pass the best score.
void GameScene::RankingUpdateUserScore(const std::string& rowInDate, long long bestScore) {
    Singleton& s = S();
    server_records::SendRankingScore(world(), s.RankingUUID, s.RankingDataTableName, rowInDate, s.RankingScore_Key,
                                     bestScore);
}
