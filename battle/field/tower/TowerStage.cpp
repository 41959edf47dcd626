// A tower floor: its set-up (entrance cycles, the pick panel, the tower's artifact pictures), its
// ten-wave plan with health growing by floor and wave, the boss of its last wave, and the spawner
// that sends a wave's monsters through the seven entrances in turn.

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "battle/combat/DistinctRandom.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::GameObject;

namespace {

// Sets the wave total and decides which wave gets the boss health. The plan in
// M_StageMonsterSetting is written out case by case, so a longer floor needs new cases as well.
constexpr int kTowerWaves = 10;
// Both the length of a wave's entrance cycle and the upper limit the spawner clamps that cycle to.
constexpr int kEntrances = 7;
constexpr int kTowerMonster = 140;

// Adds the handler to those the button already has and replaces none. A missing object, or one
// without a Button, is passed over.
void Bind(GameObject* button, std::function<void()> touch) {
    if (auto* b = button ? button->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(touch));
}

}  // namespace

// ArtifactSelectPopup relies on the numbers being distinct and on `max` being a possible result;
// it copes with getting fewer than `count`.
std::vector<int> GameScene::GetRandomInt(int count, int min, int max) {
    return DistinctRandomInts(world().random(), count, min, max);
}

// Floors 1 to 66 are the eleven runs of length 1 to 11, and later floors repeat a cycle of eleven.
// A floor below 1 counts as floor 1.
int GameScene::TowerBossOfFloor(int floor) {
    floor = std::max(floor, 1);
    int boss = 0;
    if (floor <= 66) {
        // Runs of growing length: 1; 1, 2; 1, 2, 3; ... and the boss follows the floor's place in
        // its run.
        int first = 1;
        int run = 1;
        // `first` is the floor that opens the run and `run` its length. For floor 5 they go 1 and
        // 1, 2 and 2, 4 and 3, then stop because 5 is below 7; the floor is second in its run,
        // which gives 6010.
        while (floor >= first + run) {
            first += run;
            ++run;
        }
        boss = 5990 + 10 * (floor - first + 1);
    } else {
        // Floor 67 gives 6000, floor 77 gives 6100 and floor 78 starts again at 6000.
        boss = 6000 + 10 * ((floor - 67) % 11);
    }
    // Bosses 9 and 10 never come to the tower: the three from boss 9 on move up two.
    switch (boss) {
        case 6080: return 6100;
        case 6090: return 6110;
        case 6100: return 6120;
        default: return boss;
    }
}

// Both exponents count from 0, so floor 1, wave 1 is exactly 250. Later waves also grow faster per
// floor: 3% for waves 1 to 3, 5% for wave 4, 8% for wave 5 and 10% from wave 6. On floor 1, wave 4
// gives about 488, wave 5 about 759, wave 6 about 1345 and wave 7 about 2848.
float GameScene::TowerWaveHealth(int floor, int wave) {
    const float f = static_cast<float>(floor - 1);
    const float w = static_cast<float>(wave - 1);
    if (wave <= 3) return 250.0f * std::pow(1.03f, f) * std::pow(1.15f, w);
    if (wave == 4) return 250.0f * std::pow(1.05f, f) * 1.953125f;
    if (wave == 5) return 250.0f * std::pow(1.08f, f) * 3.0359583f;
    if (wave == 6) return 250.0f * std::pow(1.1f, f) * std::pow(1.4f, 5.0f);
    return 250.0f * std::pow(1.1f, f) * std::pow(1.5f, w);
}

// Prepares the state that the spawner and the artifact pick read later: entrance cycles, offer
// waves, panel buttons, taken marks and pictures. It has to run before the first wave and the
// first offer.
void GameScene::M_StageMake() {
    engine::World& w = world();
    Singleton& s = S();
    M_HoleCount.fill(0);
    // The first fifteen waves get seven entrances; the rest stay at 0, which the spawner treats as
    // always using the first entry of the wave's list.
    std::fill_n(M_HoleCount.begin(), 15, kEntrances);
    for (auto& wave : M_HoleNumber)
        for (int j = 0; j < kEntrances; ++j) wave[static_cast<size_t>(j)] = j;
    AddArtifactWaveSetting.fill(false);
    // Waves 1 to 8 bring an offer, which matches the eight picture places the panel builds.
    for (int i = 1; i <= 8; ++i) AddArtifactWaveSetting[static_cast<size_t>(i)] = true;

    MStageRoot = w.find("MStageRoot");
    GameObject* panel = MStageRoot ? MStageRoot->child(0) : nullptr;
    if (panel) {
        panel->setActive(true);
        GameObject* test = panel->findChild("testButton");
        // A developer's shortcut to an offer; players never see it.
        if (test) test->setActive(s.TestModeCheck);
        Bind(test, [this] { ArtifactSelectPopup(); });
        // The cell index is captured by value, so each button keeps its own number, the same one
        // under which ArtifactSelectPopup stores the cell's slot and id.
        if (GameObject* grid = panel->find("CanvasGroup/ArtifactSelectBack/Grid"))
            for (int c = 0; c < 3; ++c)
                if (GameObject* cell = grid->child(static_cast<size_t>(c)))
                    Bind(cell->findChild("SelectButton"), [this, c] { ArtifactSelectButtonTouch(c); });
        if (GameObject* view = panel->find("CanvasGroup/ArtifactViewBack")) {
            Bind(view->findChild("SelectedArtifactViewButton"), [this] { ArtifactSelectedViewButtonTouch(); });
            Bind(view->findChild("SelectedArtifactViewButton2"), [this] { ArtifactSelectedCloseButtonTouch(); });
        }
    } else {
        engine::logError("stage", "탑 패널(MStageRoot)이 없음");
    }

    Artifact_HeroMove = w.find("Artifact_HeroMove");
    if (Artifact_HeroMove) Artifact_HeroMove->setActive(false);
    M_AllArtifactCount = s.TowerArtifactAllCount;
    for (int k = 1; k <= M_AllArtifactCount && k < static_cast<int>(M_SelectArtifactCheck.size()); ++k)
        M_SelectArtifactCheck[static_cast<size_t>(k)] = false;

    // One picture per artifact id; an id the table does not know has no slot.
    int largestId = -1;
    for (const ArtifactInfoData& a : s.ArtifactDataList) largestId = std::max(largestId, a.ID);
    // Sized so that an id can be used directly as the index. With an empty artifact table
    // largestId stays -1, the list is empty and the loop below skips every slot.
    ArtifactImageSprite.assign(static_cast<size_t>(largestId + 1), nullptr);
    const int row = s.M_ArtifactEquipNum;
    for (int k = 1; k <= M_AllArtifactCount; ++k) {
        int id = -1;
        if (row >= 0 && row < static_cast<int>(s.M_ArtifactSelectNumber.size()) &&
            k < static_cast<int>(s.M_ArtifactSelectNumber[static_cast<size_t>(row)].size()))
            id = s.M_ArtifactSelectNumber[static_cast<size_t>(row)][static_cast<size_t>(k)];
        if (id < 0 || id > largestId) {
            engine::logWarning("stage", "탑 아티팩트 슬롯 ", k, " 의 아이디 ", id, " 는 아티팩트 표에 없어 건너뜀");
            continue;
        }
        // Only artifacts of the equipped set get a picture; the other ids keep null.
        ArtifactImageSprite[static_cast<size_t>(id)] =
            engine::Resources::sprite("1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(id));
    }
    SelectedArtifactViewTemplate = "4UI/SelectedArtifactViewCell";
    if (!engine::Resources::hasTemplate(SelectedArtifactViewTemplate))
        engine::logError("stage", "선택한 아티팩트 목록 칸 템플릿이 없음: ", SelectedArtifactViewTemplate);
    LevelEffectColor_White = engine::Color(1, 1, 1, 1);
    LevelEffectColor_Black = engine::Color(1, 1, 1, 0.5f);
}

// Adds the current wave's monsters to the plan and sets their health. Parts are spawned in the
// order written: wave 4 sends 14 monsters, then a single 290, then 4 more, 19 in all.
void GameScene::M_StageMonsterSetting() {
    const int floor = S().M_TowerStageCount;
    const int wave = WaveNumber;
    WaveNumberAll = kTowerWaves;
    struct Part {
        int count;
        int num;
    };
    // A Part gives the count first, while StagePlanAdd takes the monster number before the count.
    auto plan = [this](float delay, std::initializer_list<Part> parts) {
        for (const Part& p : parts) StagePlanAdd(delay, p.num, p.count);
    };
    switch (wave) {
        case 1: plan(1, {{6, kTowerMonster}}); break;
        case 2: plan(1, {{9, kTowerMonster}}); break;
        case 3: plan(1, {{13, kTowerMonster}}); break;
        case 4: plan(0.9f, {{14, kTowerMonster}, {1, 290}, {4, kTowerMonster}}); break;
        case 5: plan(0.8f, {{23, kTowerMonster}}); break;
        case 6: plan(0.7f, {{30, kTowerMonster}}); break;
        case 7: plan(0.6f, {{35, kTowerMonster}}); break;
        case 8: plan(0.5f, {{35, kTowerMonster}, {1, 280}, {5, kTowerMonster}}); break;
        case 9: plan(0.4f, {{50, kTowerMonster}}); break;
        case 10: plan(1, {{1, TowerBossOfFloor(floor)}}); break;
        // Returns before the health is set, so RankingMonsterHPWave keeps its earlier value.
        default:
            engine::logError("stage", "탑의 웨이브는 10까지: ", wave, ", 빈 웨이브");
            return;
    }
    RankingMonsterHPWave = TowerWaveHealth(floor, wave);
    // On floor 1, wave 10 has about 9611 health, so the boss gets about 240,271.
    if (wave == kTowerWaves) RankingBossHP = RankingMonsterHPWave * 25.0f;
}

// Each run waits, makes at most one monster and starts the next run with the updated counters, so
// DelayTime passes before every monster and not just once per entry. The plan is taken by value
// because each run needs it after its caller has gone on.
engine::Routine GameScene::Stage_MakeRound_Multi(std::vector<StageSpawnEntry> plan, int countNum, int monsterCountNum,
                                                 int holeCount) {
    // The index of the last entry. An empty plan gives -1, so a start at 0 ends the wave at once.
    const int count = static_cast<int>(plan.size()) - 1;
    if (countNum > count) {
        MonsterEndCheck = true;
        co_return;
    }
    co_await engine::wait::seconds(plan[static_cast<size_t>(countNum)].DelayTime);
    // Refers into `plan`, so it must not be used once the plan is moved into the next run at the
    // end.
    const StageSpawnEntry& entry = plan[static_cast<size_t>(countNum)];
    const size_t w = static_cast<size_t>(std::clamp(WaveNumber - 1, 0, static_cast<int>(M_HoleCount.size()) - 1));
    const int cycle = std::clamp(M_HoleCount[w], 0, kEntrances);
    if (monsterCountNum < entry.Count) {
        ++monsterCountNum;
        const int position = cycle > 0 ? std::clamp(holeCount, 0, cycle - 1) : 0;
        MonsterMake(entry.SelectNum, 0, 0, 0, false, M_HoleNumber[w][static_cast<size_t>(position)]);
        // The entrance carries on across entries. Starting from 0, wave 4's first 14 monsters go
        // round twice, the single 290 takes entrance 0 and the last 4 take entrances 1 to 4.
        holeCount += 1;
        if (holeCount >= cycle) holeCount = 0;
    }
    // An entry with a count of 0 makes no monster, but its delay has still been waited for before
    // the plan moves on.
    if (monsterCountNum >= entry.Count) {
        ++countNum;
        monsterCountNum = 0;
    }
    // Raises the flag in the same step as the last monster, without starting another run.
    if (countNum > count) {
        MonsterEndCheck = true;
        co_return;
    }
    startRoutine(Stage_MakeRound_Multi(std::move(plan), countNum, monsterCountNum, holeCount));
}
