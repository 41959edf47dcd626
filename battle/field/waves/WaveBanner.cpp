// What a wave start shows: the counter, the sliding banner ("FINAL WAVE" on the last wave), the
// boss banner on boss waves, the wave sound and the count of monsters to come.

#include <string>

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

constexpr int kSoundWaveStart = 92;
constexpr int kSoundBossAppear = 98;

// Fades a widget in to `peak`, holds it, and fades it out again.
void FadeInHoldOut(engine::TweenRunner& tweens, engine::Graphic* g, float peak, float in, float hold, float out) {
    if (!g) return;
    auto get = [g] { return g->color(); };
    auto set = [g](engine::Color c) { g->setColor(c); };
    auto seq = tweens.sequence();
    seq->append(tweens.tweenAlpha(g, get, set, peak, in)).appendInterval(hold).append(tweens.tweenAlpha(g, get, set, 0, out));
}

engine::Graphic* GraphicOf(GameObject* o) { return o ? o->getComponent<engine::Graphic>() : nullptr; }

}  // namespace

void GameScene::StageValueSetting() {
    MonsterAllNum = 0;
    MonsterDeathNum = 0;
    StagePlan.clear();
    StageCount = -1;
    WaveNumber += 1;
    if (WaveNumberText)
        WaveNumberText->setText(WaveString + " " + std::to_string(WaveNumber) + "/" + std::to_string(WaveNumberAll));
}

void GameScene::StageEffectMake() {
    SoundSFX_Make(1, kSoundWaveStart, 0.3f, false, 1);
    const Singleton& s = S();
    const bool lastWave = WaveNumber == WaveNumberAll;

    auto& tweens = world().service<engine::TweenRunner>();
    GameObject* bannerObject = RoundViewBack ? RoundViewBack->gameObject()->child(0) : nullptr;
    if (auto* text = bannerObject ? bannerObject->getComponent<engine::Text>() : nullptr)
        text->setText(lastWave ? std::string("FINAL WAVE")
                               : WaveString + " " + std::to_string(WaveNumber) + "/" + std::to_string(WaveNumberAll));
    FadeInHoldOut(tweens, RoundViewBack, 0.5f, 0.2f, 1.1f, 0.2f);
    if (bannerObject) {
        FadeInHoldOut(tweens, GraphicOf(bannerObject), 1, 0.2f, 1, 0.3f);
        engine::Vector3 p = bannerObject->localPosition();
        bannerObject->setLocalPosition({-50, p.y, p.z});
        auto slide = tweens.sequence();
        slide->append(tweens.localMoveX(bannerObject, 0, 0.5f)).appendInterval(0.7f).append(tweens.localMoveX(bannerObject, 50, 0.5f));
    }

    const bool bossStage = s.BasicStageCheck && (s.StageSelect == 15 || s.StageSelect == 30);
    if (lastWave && (bossStage || s.SpecialStageCheck)) BossAppearEffect();

    for (const StageSpawnEntry& e : StagePlan) MonsterAllNum += e.Count;
    if (RemainMonsterNumText) RemainMonsterNumText->setText(std::to_string(MonsterAllNum));

    if (s.SpecialStageCheck)
        startRoutine(Stage_MakeRound_Multi(StagePlan, 0, 0, 3));
    else
        startRoutine(Stage_MakeRound(StagePlan, 0, 0));
    // A wave with nothing to spawn counts as fully out at once, so it can still clear.
    if (StagePlan.empty()) {
        MonsterEndCheck = true;
        startRoutine(EmptyWaveClear());
    }
}

void GameScene::BossAppearEffect() {
    GameObject* boss = RoundViewBack ? RoundViewBack->gameObject()->child(1) : nullptr;
    if (boss) {
        auto& tweens = world().service<engine::TweenRunner>();
        for (size_t i = 0; i < 3; ++i) FadeInHoldOut(tweens, GraphicOf(boss->child(i)), 1, 0.2f, 1.5f, 0.3f);
    }
    SoundSFX_Make(0, kSoundBossAppear, 0.2f, false, 1);
}
