// Stage set-up by stage kind: title, stage label, background, wave count and map, and for a
// world boss the heartbeat that keeps the boss row alive.

#include <memory>
#include <string>

#include "battle/field/GameScene.h"
#include "battle/field/stage/WorldBossRowClient.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Gives null both when the object is absent and when it has no text, so callers need just one
// test.
engine::Text* TextOf(engine::World& w, const char* name) {
    GameObject* o = w.find(name);
    return o ? o->getComponent<engine::Text>() : nullptr;
}

// The element every stage-health monster of a tower floor takes.
const char* TowerFloorElement(int floor) {
    // In C++ the remainder keeps the sign of the dividend, so 5 is added and the remainder taken
    // again to land in 0 to 4. Floor 7 gives 2; floor 10 gives 0 and takes the default; -1 gives
    // 4.
    switch (((floor % 5) + 5) % 5) {
        case 1: return "불";
        case 2: return "물";
        case 3: return "빛";
        case 4: return "어둠";
        default: return "나무";
    }
}

std::string ChapterBackground(int chapter) {
    if (chapter < 1 || chapter > 8) return "";  // chapter 9 keeps the scene's own picture
    return "3Ground/TexA" + std::to_string(chapter);
}

}  // namespace

// The first flag set wins, in the same order as the chain in StageMake, so title and map always
// describe the same stage kind. Keep the two in step.
int GameScene::StageMapId() const {
    const Singleton& s = S();
    // StageMap comes from the "Map" column, so the stage's table row must be read before this is
    // called.
    if (s.BasicStageCheck) return StageMap;
    if (s.RankingStageCheck) return 1001;
    if (s.FightStageCheck) return 1003;  // not in the map table: the default map
    if (s.WorldBossStageCheck) return 1002;
    if (s.DamageCheckStageCheck) return 2000;
    if (s.SpecialStageCheck) return 3001;
    return StageMap;
}

// Resets the wave state, picks the settings for the stage kind, then applies them to the scene. A
// normal stage doesn't set WaveNumberAll here, so StageDataMake has to run first.
void GameScene::StageMake() {
    engine::World& w = world();
    Singleton& s = S();
    const int t = s.TitleStageSelect;
    const int stage = s.StageSelect;

    WaveNumber = 0;
    WaveNumberText = TextOf(w, "WaveNumberText");
    WaveString = "WAVE";
    RemainMonsterNumText = TextOf(w, "RemainMonsterNumText");
    if (RemainMonsterNumText) RemainMonsterNumText->setText("0");
    MonsterDeathNumQuest = 0;
    if (GameObject* o = w.find("RoundViewBack")) RoundViewBack = o->getComponent<engine::Image>();
    WorldBossSaveTimeInterval = 60;
    // The default label, such as "Stage2_5"; normal and damage-test stages keep it, the other
    // kinds overwrite it.
    StageString = "Stage" + std::to_string(t) + "_" + std::to_string(stage);

    std::string title;
    std::string background;  // empty: the scene's picture stays
    bool hideRetry = false;
    if (s.BasicStageCheck) {
        title = "STAGE " + std::to_string(t) + "-" + std::to_string(stage);
        background = ChapterBackground(t);
        // Counts on across chapters of 30 stages: 1-1 gives 10, 1-30 gives 39 and 2-1 gives 40.
        s.InsertLogTutorialComplete(stage + 30 * t - 21);
    } else if (s.RankingStageCheck) {
        title = "RANK";
        StageString = "Stage_Raning";
        background = "3Ground/TexA1";
        WaveNumberAll = 100;
    } else if (s.FightStageCheck) {
        title = "BATTLE";
        // The sign is flipped, so a StageSelect of -3 in chapter 2 gives "Battle2_3".
        StageString = "Battle" + std::to_string(t) + "_" + std::to_string(-stage);
        background = ChapterBackground(t);
        WaveNumberAll = 100;
        hideRetry = true;
    } else if (s.WorldBossStageCheck) {
        title = "BOSS";
        StageString = "Stage_WorldBoss_" + std::to_string(s.SelectWorldBoss_Type) + "_" +
                      std::to_string(s.SelectWorldBoss_Lv);
        background = "3Ground/TexA1";
        WaveNumberAll = 1;
        hideRetry = true;
        // A client that was set earlier is kept; the offline one only fills the gap, before the
        // heartbeat starts.
        if (!WorldBossRow) WorldBossRow = std::make_shared<OfflineWorldBossRowClient>();
        WorldBossTimeResetSaveRoutine = startRoutine(WorldBossTimeResetSave(WorldBossSaveTimeInterval));
    } else if (s.DamageCheckStageCheck) {
        title = "DamageTest";
        background = "3Ground/TexA1";
        // The wave count stays as it is: the test's one wave is its last.
    } else if (s.SpecialStageCheck) {
        M_StageMake();
        title = std::to_string(s.M_TowerStageCount) + "F";
        StageString = title;
        background = "3Ground/TowerMap";
        WaveNumberAll = 10;
        hideRetry = true;
        RankingMonsterElementWave = TowerFloorElement(s.M_TowerStageCount);
    } else {
        engine::logError("stage", "스테이지 종류가 하나도 정해지지 않음");
    }

    engine::Text* stageText = TextOf(w, "StageText");
    if (stageText) stageText->setText(title);
    if (!background.empty())
        if (GameObject* back = w.find("BackMap")) {
            // The picture may be drawn by BackMap itself or by an object under it.
            auto* renderer = back->getComponent<engine::SpriteRenderer>();
            // In the battle layout the renderer sits on BackGroundImage, two levels below BackMap,
            // so this search is what finds it.
            if (!renderer) renderer = back->getComponentInChildren<engine::SpriteRenderer>(true);
            if (renderer) renderer->setSprite(background);
        }
    // The retry button is found by position, as child 1 of the grid, so reordering the pause
    // buttons would hide a different one.
    if (hideRetry)
        if (GameObject* pause = w.find("PauseRoot"); pause && pause->child(0))
            if (GameObject* grid = pause->child(0)->findChild("ButtonGrid"); grid && grid->child(1))
                grid->child(1)->setActive(false);

    StageTextStr = stageText ? stageText->text() : title;
    // Has to follow the branches above, as the tower's M_StageMake call belongs to the set-up that
    // comes before the ground.
    StageGroundSetting(StageMapId());
    StageFCheck = false;
    // WaveNumber is still 0 here while the label starts at 1, as in "WAVE 1/100".
    if (WaveNumberText) WaveNumberText->setText(WaveString + " 1/" + std::to_string(WaveNumberAll));
}
