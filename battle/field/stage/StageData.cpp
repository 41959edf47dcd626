// The waves of a normal stage, read from the "StageData" table: one row per stage, each wave a
// chunk count and a run of {spawn number,count} groups.

#include <algorithm>
#include <limits>
#include <string>

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/tables/CSVReader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace {

// A column as a whole number; a missing or non-numeric cell reads as nothing.
std::optional<int> IntColumn(const CSVRow& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) return std::nullopt;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return CSVReader::ParseInt(CSVReader::ValueText(it->second));
}

std::string TextColumn(const CSVRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : CSVReader::ValueText(it->second);
}

// The waves of table row `row` (`r`, or nothing when the table of `rowCount` rows lacks it).
void StageDataFill(GameScene& g, const CSVRow* r, int row, size_t rowCount) {
    g.StageDataList.clear();
    if (!r) {
        engine::logError("stage", "StageData 에 없는 스테이지 행: ", row, " (행 수 ", rowCount, ")");
        g.WaveNumberAll = 0;
        return;
    }
    std::optional<int> waves = IntColumn(*r, "WaveCount");
    std::optional<int> map = IntColumn(*r, "Map");
    if (!waves || !map) engine::logError("stage", "StageData 행 ", row, " 에 WaveCount 또는 Map 이 없음");
    g.WaveNumberAll = waves.value_or(0);
    if (map) g.StageMap = *map;
    for (int k = 1; k <= g.WaveNumberAll; ++k) {
        GameScene::StageData wave;
        wave.Div = IntColumn(*r, "Div" + std::to_string(k)).value_or(0);
        GameScene::StageDataWaveParse(TextColumn(*r, "Wave" + std::to_string(k)), wave);
        g.StageDataList.push_back(std::move(wave));
    }
}

}  // namespace

int GameScene::StageDataRowIndex(int title, int stage) {
    constexpr int kStagesPerTitle = 30;
    return stage + kStagesPerTitle * (title - 1) - 1;
}

void GameScene::StageDataWaveParse(const std::string& text, StageData& wave) {
    size_t from = 0;
    while (true) {
        const size_t open = text.find('{', from);
        if (open == std::string::npos) return;
        const size_t comma = text.find(',', open + 1);
        if (comma == std::string::npos) return;
        const size_t close = text.find('}', comma + 1);
        if (close == std::string::npos) return;
        std::optional<int> id = CSVReader::ParseInt(std::string_view(text).substr(open + 1, comma - open - 1));
        std::optional<int> count = CSVReader::ParseInt(std::string_view(text).substr(comma + 1, close - comma - 1));
        if (id && count) {
            wave.ID.push_back(*id);
            wave.MCount.push_back(*count);
        } else {
            engine::logWarning("stage", "웨이브 데이터의 잘못된 묶음은 건너뜀: ", text.substr(open, close - open + 1));
        }
        from = close + 1;
    }
}

void GameScene::StageDataMake() {
    engine::World& w = world();
    // The battle panels start the countdown before the stage set-up, so the wave-start objects
    // are found first of all.
    WaveStartButton = w.find("WaveStartButton");
    if (engine::GameObject* t = w.find("WaveTimeText")) WaveTimeText = t->getComponent<engine::Text>();
    bindMethod("WaveStartButtonPosSetting", [this] { WaveStartButtonPosSetting(); });

    // Only this stage's row is built: the table holds every stage, and the battle opens waiting
    // for it.
    const Singleton& s = S();
    const int index = StageDataRowIndex(s.TitleStageSelect, s.StageSelect);
    std::string error;
    size_t rowCount = 0;
    const std::optional<CSVRow> row =
        CSVReader::ReadRow("StageData", index < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(index),
                           &rowCount, &error);
    if (!s.BasicStageCheck) return;
    if (rowCount == 0) engine::logError("stage", "StageData 표를 읽지 못함: ", error);
    StageDataFill(*this, row ? &*row : nullptr, index, rowCount);
}

void GameScene::StageDataCode(const CSVTable& rows, int row) {
    const bool have = row >= 0 && row < static_cast<int>(rows.size());
    StageDataFill(*this, have ? &rows[static_cast<size_t>(row)] : nullptr, row, rows.size());
}

std::array<std::vector<int>, 2> GameScene::StageDataDivCode(int stageWave) {
    std::array<std::vector<int>, 2> table;
    StageDataResultCount = 0;
    if (stageWave < 0 || stageWave >= static_cast<int>(StageDataList.size())) {
        engine::logError("stage", "스테이지에 없는 웨이브: ", stageWave + 1);
        return table;
    }
    const StageData& wave = StageDataList[static_cast<size_t>(stageWave)];
    const int n = static_cast<int>(std::min(wave.ID.size(), wave.MCount.size()));
    const int d = wave.Div;
    const int cells = d > 0 ? n * d : 0;
    table[0].assign(static_cast<size_t>(cells), 0);
    table[1].assign(static_cast<size_t>(cells), 0);
    StageDataResultCount = cells;
    for (int g = 0; g < n && d > 0; ++g) {
        const int q = wave.MCount[static_cast<size_t>(g)] / d;
        const int r = wave.MCount[static_cast<size_t>(g)] % d;
        // The remainder goes one each onto the last r chunks; columns run chunk by chunk.
        for (int i = 0; i < d; ++i) {
            const size_t column = static_cast<size_t>(g + i * n);
            table[0][column] = wave.ID[static_cast<size_t>(g)];
            table[1][column] = q + (i >= d - r ? 1 : 0);
        }
    }
    return table;
}
