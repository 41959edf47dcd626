// The spawn plan of a wave, built at its start: normal stages cut their table waves into
// chunks; the other kinds compute theirs, with the wave's health, element and clear bonus, from
// the wave number.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {

const char* const kElementCycle[5] = {"나무", "불", "물", "빛", "어둠"};

// One competition chapter: element, score factor, the stage-1 monsters' base health and the two
// boss stages.
struct FightChapter {
    const char* element;
    float scoreCal;
    float monsterBase;
    int boss2;
    float boss2Base;
    int boss3;
    float boss3Base;
};

const FightChapter kFightChapters[5] = {
    {"나무", 1.0f, 300, 6000, 7000, 6010, 13000},
    {"불", 0.33f, 800, 6020, 20000, 6030, 30000},
    {"물", 0.2f, 1500, 6040, 40000, 6050, 60000},
    {"빛", 0.1f, 3500, 6060, 90000, 6070, 120000},
    // Boss 6080 takes one damage per hit, hence its tiny health and large score factor.
    {"어둠", 0.05f, 8000, 6080, 100, 6090, 250000},
};

}  // namespace

void GameScene::StagePlanAdd(float delayTime, int selectNum, int count) {
    StagePlan.push_back({delayTime, selectNum, count});
    StageCount = static_cast<int>(StagePlan.size()) - 1;
}

void GameScene::StageRoundMake() {
    if (!StageFCheck) return;
    StageValueSetting();
    const Singleton& s = S();
    if (s.BasicStageCheck) {
        StagePlanNormal();
    } else if (s.RankingStageCheck) {
        StagePlanRanking();
    } else if (s.FightStageCheck) {
        StagePlanFight();
    } else if (s.WorldBossStageCheck) {
        StagePlanWorldBoss();
    } else if (s.DamageCheckStageCheck) {
        StagePlanDamageCheck();
    } else if (s.SpecialStageCheck) {
        FightStageAddGoldPoint = 200;
        M_StageMonsterSetting();
    }
    StageEffectMake();
}

void GameScene::StagePlanNormal() {
    const std::array<std::vector<int>, 2> chunks = StageDataDivCode(WaveNumber - 1);
    for (size_t c = 0; c < chunks[1].size(); ++c)
        if (chunks[1][c] > 0) StagePlanAdd(1, chunks[0][c], chunks[1][c]);
}

void GameScene::StagePlanRanking() {
    const int w = WaveNumber;
    const float b = S().RankingMonsterHPSetting;
    switch (w) {
        case 1: RankingMonsterHPWave = b; break;
        case 2: RankingMonsterHPWave = 6 * b; break;
        case 3: RankingMonsterHPWave = 12 * b; break;
        case 4: RankingMonsterHPWave = 26 * b; break;
        case 5: RankingMonsterHPWave = 60 * b; break;
        default: {
            const float hp = 60 * b * std::pow(1.6f, static_cast<float>(w - 5));
            RankingMonsterHPWave = engine::math::roundHalfEven(hp * 10.0f) * 0.1f;
        }
    }
    RankingMonsterElementWave = kElementCycle[((w - 1) / 2) % 5];
    RankingBossHP = RankingMonsterHPWave * 20.0f * 0.7f;
    if (w % 10 != 0)
        StagePlanAdd(1.4f, 140, 20);
    else
        StagePlanAdd(1, 5990 + w, 1);
}

void GameScene::StagePlanFight() {
    const Singleton& s = S();
    const int t = s.TitleStageSelect;
    const int k = -s.StageSelect;
    FightStageAddGoldPoint = 0;
    if (t < 1 || t > 5 || k < 1 || k > 3) {
        engine::logError("stage", "없는 경쟁 스테이지: ", t, "-", k, ", 빈 웨이브");
        return;
    }
    const FightChapter& c = kFightChapters[t - 1];
    RankingMonsterElementWave = c.element;
    FightStageScoreCal = (t == 5 && k == 2) ? 100.0 : static_cast<double>(c.scoreCal);
    const float growth = std::pow(2.0f, static_cast<float>(WaveNumber - 1));
    RankingMonsterHPWave = k == 1 ? c.monsterBase * growth : 0;
    RankingBossHP = k == 1 ? 0 : (k == 2 ? c.boss2Base : c.boss3Base) * growth;
    if (k == 1) {
        StagePlanAdd(1.2f, 140, 20);
    } else {
        StagePlanAdd(1, k == 2 ? c.boss2 : c.boss3, 1);
        FightStageAddGoldPoint = 200;
    }
}

void GameScene::StagePlanWorldBoss() {
    const Singleton& s = S();
    const int type = s.SelectWorldBoss_Type;
    // A level from outside the table (a damaged row) fights the nearest one in it: past it the
    // health and the spawn number would overflow.
    int level = s.SelectWorldBoss_Lv;
    if (level < Singleton::kWorldBossMinLevel || level > Singleton::kWorldBossMaxLevel) {
        engine::logError("stage", "월드 보스 레벨 ", level, " 은 표 밖이라 가까운 레벨로 싸움");
        level = std::clamp(level, Singleton::kWorldBossMinLevel, Singleton::kWorldBossMaxLevel);
    }
    if (type >= 0 && type < static_cast<int>(s.WorldBossDataList.size()) &&
        type < static_cast<int>(s.WorldBossPow.size())) {
        const float hp = Singleton::WorldBossMaxHpCal(s.WorldBossDataList[static_cast<size_t>(type)].MaxHP,
                                                      s.WorldBossPow[static_cast<size_t>(type)], level);
        WorldBossHP = std::trunc(hp);
    } else {
        engine::logError("stage", "월드 보스 종류 ", type, " 의 체력 표가 없음");
        WorldBossHP = 0;
    }
    const int num = type == 0 ? 9999 + level : (type == 1 ? 10009 + level : 10000);
    StagePlanAdd(1, num, 1);
}

void GameScene::StagePlanDamageCheck() {
    StagePlanAdd(1, 159, 1);
    startRoutine(DamageCheckStageTimer(60));
}
