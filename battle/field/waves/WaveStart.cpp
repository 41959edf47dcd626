// Between waves a countdown runs on real seconds (the game speed does not shorten it); at zero,
// or when the player presses the wave-start button, the next wave begins.

#include <cmath>
#include <string>

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

GameObject* TouchHint(GameObject* touchImage) { return touchImage ? touchImage->findChild("TouchImage") : nullptr; }

void ShowWholeSeconds(engine::Text* text, float seconds) {
    if (text) text->setText(std::to_string(static_cast<int>(seconds)));
}

}  // namespace

engine::Routine GameScene::StageStartTime() { return StageStartTime(1); }

engine::Routine GameScene::StageStartTime(float time) {
    co_await engine::wait::realSeconds(time);
    const bool hold = PauseCheck || StageStartCheck || GameOverCheck || StageEndCheck || ArtifactSelectTimeCheck ||
                      S().TutorialCount < 3;
    if (!hold) {
        WaveStartTime -= 1;
        if (GameObject* hint = TouchHint(WaveStartTouchImage)) {
            if (WaveNumber != 0)
                hint->setActive(false);
            else if (WaveStartTime <= 10)
                hint->setActive(true);
        }
        if (WaveStartTime <= 0.3f) {
            if (GameObject* hint = TouchHint(WaveStartTouchImage)) hint->setActive(false);
            WaveStartTime = 0;
            WaveStartButtonTouch();
        }
        ShowWholeSeconds(WaveTimeText, WaveStartTime);
    }
    startRoutine(StageStartTime(time));
}

void GameScene::WaveStartButtonTouch() {
    ButtonSound();
    if (GameOverCheck || StageEndCheck) return;
    // A normal stage whose row gave no waves would be won by its first, empty wave: it never
    // starts one.
    if (S().BasicStageCheck && WaveNumberAll <= 0) {
        engine::logError("stage", "웨이브가 없는 스테이지는 시작하지 않음");
        return;
    }
    StageFCheck = true;
    if (WaveStartButton) WaveStartButton->setActive(false);
    if (GameObject* hint = TouchHint(WaveStartTouchImage)) hint->setActive(false);
    WaveStartTime = WaveStartTimeShort;
    ShowWholeSeconds(WaveTimeText, WaveStartTime);
    StageStartCheck = true;
    MonsterEndCheck = false;
    HeroDamageAddReset();
    WavePlayTime = 0;
    StageRoundMake();
    ArtifactApply_MpGet_WaveStart();
    Artifact_SnowSkillTimer = 0;
    Artifact_FrontMonsterSlowTimer = 0;
}

engine::Routine GameScene::DamageCheckStageTimer(float time) {
    co_await engine::wait::realSeconds(time);
    // Once the time is up the battle stays frozen: a speed button or the pause panel may set the
    // time scale again, and this puts it back to 0 before the next frame runs any game time.
    DamageCheckTimeUp = true;
    engine::Time& t = world().time();
    t.timeScale = 0;
    t.fixedDeltaTime = 0;
    startRoutine(DamageCheckStageTimer(0));
}

void GameScene::WaveStartButtonPosSetting() {
    if (!WaveStartButton) return;
    const bool tower = S().SpecialStageCheck;
    if (tower ? MoveLineCountNew[3] < 2 : MoveLineCount < 2) return;
    const engine::Vector3 p0 = tower ? MonsterMoveLinePointNew[3][0] : MonsterMoveLinePoint[0];
    const engine::Vector3 p1 = tower ? MonsterMoveLinePointNew[3][1] : MonsterMoveLinePoint[1];
    // The button sits on the canvas (or a group of it); its point is taken in its parent's space.
    GameObject* parent = WaveStartButton->parent();
    std::optional<engine::Vector2> local =
        parent ? engine::worldToWidgetLocal(world(), *parent, p1) : std::optional<engine::Vector2>();
    if (local) WaveStartButton->setLocalPosition({local->x, local->y, 0});

    if (GameObject* arrow = WaveStartButton->findChild("WaveImageBack")) {
        constexpr float kStep = 0.2f;
        std::optional<float> degrees;
        if (p1.x > p0.x + kStep)
            degrees = 90;
        else if (p1.x < p0.x - kStep)
            degrees = -90;
        else if (p1.z > p0.z + kStep)
            degrees = 180;
        else if (p1.z < p0.z - kStep)
            degrees = 0;
        if (degrees) arrow->setLocalEulerAngles({0, 0, *degrees});
    }
    if (WaveStartTouchImage) {
        engine::Vector3 p = WaveStartButton->localPosition();
        WaveStartTouchImage->setLocalPosition({p.x, p.y - 16, 0});
    }
    auto& tweens = world().service<engine::TweenRunner>();
    auto pulse = tweens.sequence();
    pulse->append(tweens.scale(WaveStartButton, 0.8f, 0.15f))
        .appendInterval(0.7f)
        .append(tweens.scale(WaveStartButton, 0.9f, 0.15f))
        .setLoops(-1, engine::LoopType::Yoyo);
}
