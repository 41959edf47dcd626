// Hits on monsters, in their simplest form: the damage comes off the monster's health and a
// monster at 0 leaves play. The full hit routine (criticals, elements, options, numbers, gold)
// replaces these.

#include <algorithm>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

void GameScene::Collision_Monster(GameObject* /*weaponObj*/, HeroInfo* /*hero*/, GameObject* monster, float damage,
                                  bool /*skillCheck*/, bool /*dotSkillCheck*/, bool /*artifactCheck*/,
                                  bool /*towerAttackCheck*/) {
    if (!monster || !monster->activeInHierarchy()) return;
    auto* info = monster->getComponent<MonsterInfo>();
    if (!info || info->Hp <= 0) return;
    info->Hp = std::max(0.0f, info->Hp - damage);
    int index = MonsterListIndex(monster);
    GameObject* bar = index >= 0 && index < static_cast<int>(MonsterHpbarList.size()) ? MonsterHpbarList[index].get()
                                                                                      : nullptr;
    MonsterHpBarColorSetting(info, bar);
    if (info->Hp > 0) return;
    MonsterDieMake(monster, bar, index, info->BossTypeCheck);
    MonsterDeathGameCheckCode(false);
}

void GameScene::MonsterDieMake(GameObject* monster, GameObject* hpbar, int /*index*/, bool /*bossCheck*/) {
    if (!monster) return;
    engine::World& w = world();
    if (auto* info = monster->getComponent<MonsterInfo>()) info->TargetChangeCheck = !info->TargetChangeCheck;
    // Both lists share the index, so they lose the same entry.
    if (int i = MonsterListIndex(monster); i >= 0) {
        MonsterList.erase(MonsterList.begin() + i);
        if (i < static_cast<int>(MonsterHpbarList.size())) MonsterHpbarList.erase(MonsterHpbarList.begin() + i);
    }
    ObjectPool* pool = ObjectPool::Instance(w);
    if (pool) pool->PushToPool(monster->name(), monster, w.find("MonsterPool"));
    else monster->setActive(false);
    if (hpbar) {
        if (pool) pool->PushToPool(hpbar->name(), hpbar, w.find("MonsterHpCanvas"));
        else hpbar->setActive(false);
    }
}

void GameScene::MonsterDeathGameCheckCode(bool /*summonCheck*/) {
    if (GameOverCheck || StageEndCheck) return;
    MonsterDeathNum += 1;
    if (RemainMonsterNumText) RemainMonsterNumText->setText(std::to_string(MonsterAllNum - MonsterDeathNum));
}
