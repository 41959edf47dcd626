// What the artifacts do when a monster strikes the castle, in the order the castle's hit runs
// them: mana for every hero, a dodge, a one-time shield, damage back to the attacker, a revive
// with a short invulnerability, a knock-back; and, after the hit, the low-castle bonus that
// switches on and off with the castle's health.

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "core/sound/SoundSlots.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

const std::string kRevive = "ArtifactEffect31";
const std::string kInvulnerable = "ArtifactEffect31_1";

// The attacker behind a castle hit: its root (the model's parent) and record, while it lives.
MonsterInfo* Attacker(GameObject* model) {
    GameObject* root = model ? model->parent() : nullptr;
    auto* info = root ? root->getComponent<MonsterInfo>() : nullptr;
    return info && root->activeInHierarchy() && info->Hp > 0 ? info : nullptr;
}

}  // namespace

void GameScene::ArtifactMpToAll(float mp) {
    for (size_t i = 0; i < HeroList.size(); ++i)
        if (HeroList[i]) HeroMpGetView(HeroList[i], i < HeroGradeList.size() ? HeroGradeList[i] : nullptr, mp);
}

bool GameScene::ArtifactVisualRegistered(const std::string& key) {
    ObjectPool* pool = ObjectPool::Instance(world());
    return pool && pool->GetPoolItem(key);
}

void GameScene::ArtifactApply_MpGet_TowerGethit() {
    if (ArtifactOn(e마나획득량_타워피격시)) ArtifactMpToAll(ArtifactEffect(e마나획득량_타워피격시));
}

int GameScene::ArtifactApply_TowerGethit_Defense(int damage) {
    if (!ArtifactOn(e타워피격시방어확률)) return damage;
    const int r = ArtifactRoll();
    return ArtifactEffect(e타워피격시방어확률) > static_cast<float>(r) ? 0 : damage;
}

int GameScene::ArtifactApply_TowerGethit_FirstDefense(int damage) {
    // A dodged hit leaves the shield for the next one.
    if (damage == 0) return 0;
    if (!ArtifactOn(e타워가첫번째공격을방어)) return damage;
    ArtifactEffectValue[e타워가첫번째공격을방어] = 0;
    return 0;
}

void GameScene::ArtifactApply_TowerGethit_MonsterGetDamage(GameObject* monster) {
    if (!ArtifactOn(e타워피격시몬스터최대체력대비데미지)) return;
    MonsterInfo* info = Attacker(monster);
    if (!info || info->DisappearMonsterCheck || info->BossTypeCheck) return;
    TowerHit(info->gameObject(), ArtifactEffect(e타워피격시몬스터최대체력대비데미지) / 100 * info->MaxHp);
    SoundSFX_Make(1, eSound_몬스터타격음, 0.15f, false, 1.6f);
}

void GameScene::ArtifactApply_TowerHpZeroDefense() {
    if (CastleHp > 0 || !ArtifactOn(e타워체력이0되는공격을버티고체력회복량) || TowerHpZeroDefenseCheck) return;
    TowerHpZeroDefenseCheck = true;
    const bool visual = ArtifactVisualRegistered(kRevive);
    if (visual) SoundSFX_Make(1, eSound_아티팩트31_1, 0.12f, false, 1);
    CastleHp = ArtifactEffect(e타워체력이0되는공격을버티고체력회복량);
    ArtifactEffectValue[e타워체력이0되는공격을버티고체력회복량] = 0;
    if (visual) EffectMake(3, kRevive, Castle, 1);
    if (!ArtifactOn(e타워체력이0되는공격을받았을때_무적시간)) return;
    const float time = ArtifactEffect(e타워체력이0되는공격을받았을때_무적시간);
    if (ArtifactVisualRegistered(kInvulnerable)) EffectMake(time, kInvulnerable, Castle, 0);
    Artifact_DamageAllDefense = true;
    startRoutine(ArtifactApply_TowerHpZeroDefense_After(time));
}

engine::Routine GameScene::ArtifactApply_TowerHpZeroDefense_After(float time) {
    co_await engine::wait::seconds(time);
    Artifact_DamageAllDefense = false;
}

void GameScene::ArtifactApply_TowerGethit_Knockback(GameObject* monster) {
    if (!ArtifactOn(e타워피격시공격대상넉백확률)) return;
    // An attacker the counter-damage just killed has nothing left to knock back.
    MonsterInfo* info = Attacker(monster);
    if (!info) return;
    const int r = ArtifactRoll();
    if (ArtifactEffect(e타워피격시공격대상넉백확률) > static_cast<float>(r))
        MonsterBackMoveAttack(info, info->gameObject(), 0.1f);
}

void GameScene::ArtifactApply_Tower10_AddStat() {
    if (!ArtifactOn(e타워체력10이하일때_추가공격력)) return;
    if (CastleHp <= 10 && !TowerHp10Artifact_AddAtkCheck) {
        TowerHp10Artifact_AddAtkCheck = true;
        // The amounts stay as they are now until the bonus goes off again.
        TowerHp10Artifact_Amount = {ArtifactEffect(e타워체력10이하일때_치명타확률),
                                    ArtifactEffect(e타워체력10이하일때_치명타공격력),
                                    ArtifactEffect(e타워체력10이하일때_공격범위)};
    } else if (CastleHp > 10 && TowerHp10Artifact_AddAtkCheck) {
        TowerHp10Artifact_AddAtkCheck = false;
        TowerHp10Artifact_Amount = {};
    } else {
        return;
    }
    ArtifactHeroRowsRebuild();
    ArtifactHeroesRecompute();
}
