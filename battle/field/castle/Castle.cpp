// The castle at the end of the monster paths: its health, its display, the one way monsters hit
// it, and the end of the battle when it falls.

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

void GameScene::CastleMake() {
    engine::World& w = world();
    CastleMaxHp = 100;
    CastleHp = 100;
    CastleYPos = 0;
    CastleHpRoot = w.find("CastleHpRoot");
    CastleHpbar = nullptr;
    CastleHpText = nullptr;
    if (CastleHpRoot) {
        if (GameObject* bar = CastleHpRoot->findChild("Hpbar")) CastleHpbar = bar->getComponent<engine::Image>();
        if (GameObject* text = CastleHpRoot->findChild("HpText")) CastleHpText = text->getComponent<engine::Text>();
    }
    CastleHpChange();
    CastleRoot = w.find("CastleRoot");
    Castle = w.find("Castle");
    GameOverCheck = false;
    bindMethod("CastleHpPosSetting", [this] { CastleHpPosSetting(); });
    auto showResult = [this](const char* term) {
        GameObject* root = world().find("StageEndRoot");
        GameObject* panel = root ? root->findChild("StageEndPanel") : nullptr;
        if (!panel) return;
        panel->setActive(true);
        if (GameObject* t = panel->findChild("StageEndResultText")) engine::LocalizedText::ensure(*t).setTerm(term);
    };
    bindMethod("StageEndViewDelay_Lost", [showResult] { showResult("BattleDefeat"); });
    bindMethod("StageEndViewDelay_Clear", [showResult] { showResult("BattleVictory"); });
    invoke("CastleHpPosSetting", 0.1f);
}

void GameScene::CastleHpChange() {
    if (CastleHp < 0) CastleHp = 0;
    if (S().DamageCheckStageCheck) CastleHp = CastleMaxHp;
    if (CastleHpText) CastleHpText->setText(engine::text::formatGeneral(CastleHp));
    if (CastleHpbar) CastleHpbar->setFillAmount(CastleMaxHp > 0 ? CastleHp / CastleMaxHp : 0);
}

void GameScene::CastleHpPosSetting() {
    engine::World& w = world();
    GameObject* canvas = w.find(battle_names::Canvas);
    if (!CastleHpRoot || !Castle || !canvas) return;
    if (auto p = engine::worldToWidgetLocal(w, *canvas, Castle->position()))
        CastleHpRoot->setLocalPosition({p->x, p->y + 80, 0});
}

void GameScene::Collision_MonsterAttackDamage(int damage, GameObject* monster) {
    if (StageEndCheck || GameOverCheck) return;
    SoundSFX_Make(1, eSound_타워타격, 0.12f, false, 1);
    ArtifactApply_MpGet_TowerGethit();
    int d = ArtifactApply_TowerGethit_FirstDefense(ArtifactApply_TowerGethit_Defense(damage));
    if (Artifact_DamageAllDefense) d = 0;
    CastleHp -= static_cast<float>(d);
    DamageTextMake(Castle, static_cast<float>(d), false, true, 1, false, 0);
    ArtifactApply_TowerGethit_MonsterGetDamage(monster);
    ArtifactApply_TowerHpZeroDefense();
    ArtifactApply_TowerGethit_Knockback(monster);
    CastleHpChange();
    if (CastleHp <= 0) {
        GameOverCheck = true;
        SoundSFX_Make(0, eSound_패배, 0.7f, false, 1);
        StageEndView(false);
    } else {
        ArtifactApply_Tower10_AddStat();
    }
}

void GameScene::StageEndView(bool clearCheck) {
    if (StageEndCheck) return;
    StageEndCheck = true;
    engine::World& w = world();
    if (GameObject* fade = w.find("FadeImage"))
        if (auto* image = fade->getComponent<engine::Image>()) {
            image->setAlpha(0);
            auto& tweens = w.service<engine::TweenRunner>();
            auto get = [image] { return image->color(); };
            auto set = [image](engine::Color c) { image->setColor(c); };
            tweens.sequence()
                ->append(tweens.tweenAlpha(image, get, set, 0.8f, 0.4f))
                .append(tweens.tweenAlpha(image, get, set, 0, 1));
        }
    // The result screen with its score and rewards comes with its own feature; until then the
    // outcome is shown on its own.
    invoke(clearCheck ? "StageEndViewDelay_Clear" : "StageEndViewDelay_Lost", 0.2f);
    engine::logInfo("battle", clearCheck ? "스테이지 클리어" : "스테이지 실패");
}
