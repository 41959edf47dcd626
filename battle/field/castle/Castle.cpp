// The castle at the end of the monster paths: its health, its display, the one way monsters hit
// it; when it falls the battle ends (battle/results/stageend).

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

// Keeps the castle's health as a number that start-up fills and monster hits lower, with the label
// and bar redrawn through CastleHpChange. CastleMake has to run after the castle's scene objects
// exist, since it looks them up by name and keeps the pointers for later calls. A hit passes
// through the artifact hooks, lowers the health, redraws, and then decides whether the battle is
// lost.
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
    invoke("CastleHpPosSetting", 0.1f);
}

void GameScene::CastleHpChange() {
    // Runs after a hit has been subtracted: at 5 health a hit of 12 gives -7, held at 0 before the
    // label shows it. In the damage check stage the refill follows, so the caller's test for zero
    // sees a full castle.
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
    // The inner call runs first: Defense gets the raw damage and FirstDefense gets what Defense
    // returns.
    int d = ArtifactApply_TowerGethit_FirstDefense(ArtifactApply_TowerGethit_Defense(damage));
    if (Artifact_DamageAllDefense) d = 0;
    CastleHp -= static_cast<float>(d);
    DamageTextMake(Castle, static_cast<float>(d), false, true, 1, false, 0);
    ArtifactApply_TowerGethit_MonsterGetDamage(monster);
    // Sits between the subtraction and the clamp, so the health can still be below zero here.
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
