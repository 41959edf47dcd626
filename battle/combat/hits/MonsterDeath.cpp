// A monster leaving play (killed, or gone at the end of its path): it stops at once, its pooled
// parts go back a little later, and the removal counts against the wave. The removal that
// empties a fully spawned wave clears it: the fast-clear bonus, then the stage end after the
// last wave or the countdown to the next one. Also the treasure chest a treasure monster leaves,
// and the two small helpers every effect user relies on.

#include <string>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

constexpr int kSoundStageClear = 93;

// The object's own name serves as its pool key, so a pooled object must not be renamed while in
// use. Without a pool, or when the push is refused, the object is only hidden, not destroyed.
void ReturnToPool(engine::World& w, GameObject* obj, const char* parking) {
    if (!obj) return;
    if (ObjectPool* pool = ObjectPool::Instance(w); pool && pool->PushToPool(obj->name(), obj, w.find(parking))) return;
    obj->setActive(false);
}

}  // namespace

void GameScene::MonsterDieMake(GameObject* monster, GameObject* hpbar, int /*index*/, bool /*bossCheck*/) {
    if (!monster) return;
    engine::World& w = world();
    if (auto* info = monster->getComponent<MonsterInfo>()) {
        // The flag is flipped and the generation counted up, so values remembered from before the
        // death no longer match, even if the same object soon serves as another monster.
        info->TargetChangeCheck = !info->TargetChangeCheck;
        ++info->DeathGeneration;
    }
    // The routine belongs to the scene, not to the monster, which is switched off on the next
    // line. Weak handles cover either object being destroyed during the five seconds.
    startRoutine(MonsterDieMake_delay(5, engine::Weak<GameObject>(monster), engine::Weak<GameObject>(hpbar), 0));
    monster->setActive(false);
    if (hpbar) {
        hpbar->setLocalScale({0, 0, 0});
        hpbar->setPosition(kParkedFarPosition);
    }
    // These are the parts HeroSkillHitRule hangs its debuff effects on, one effect to a part. They
    // go back now, because an effect left in place would enter the pool with the monster and show
    // up on its next use.
    if (GameObject* effects = monster->findChild("EffectRoot"))
        for (const char* part : {"Hero6Skill", "Cri100PerSkill", "Hero26Skill", "Hero34Skill"})
            if (GameObject* p = effects->findChild(part); p && p->childCount() > 0)
                ReturnToPool(w, p->child(0), battle_names::EffectPool);
}

// Until the wait ends, the dead monster and its bar stay in their lists, so code walking those
// lists meets inactive entries. The entries are looked up by object, as other removals may have
// shifted the positions meanwhile. The null checks on root and bar keep a lost object from
// matching some other entry whose handle is also empty.
engine::Routine GameScene::MonsterDieMake_delay(float time, engine::Weak<GameObject> monster,
                                                engine::Weak<GameObject> hpbar, int /*index*/) {
    co_await engine::wait::seconds(time);
    engine::World& w = world();
    GameObject* root = monster.get();
    GameObject* bar = hpbar.get();
    // Both lists share the index; each loses its own entry.
    for (size_t i = 0; i < MonsterList.size(); ++i)
        if (root && MonsterList[i].get() == root) {
            MonsterList.erase(MonsterList.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    for (size_t i = 0; i < MonsterHpbarList.size(); ++i)
        if (bar && MonsterHpbarList[i].get() == bar) {
            MonsterHpbarList.erase(MonsterHpbarList.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    ReturnToPool(w, root, battle_names::MonsterPool);
    ReturnToPool(w, bar, "MonsterHpCanvas");
}

// Call this exactly once for each removal: the clear needs the count to equal MonsterAllNum, and a
// count that jumps past it never matches. While MonsterEndCheck is unset, equal numbers do not
// clear the wave.
void GameScene::MonsterDeathGameCheckCode(bool /*summonCheck*/) {
    if (GameOverCheck || StageEndCheck) return;
    MonsterDeathNum += 1;
    MonsterDeathNumQuest += 1;
    if (RemainMonsterNumText) RemainMonsterNumText->setText(std::to_string(MonsterAllNum - MonsterDeathNum));
    if (!MonsterEndCheck || MonsterDeathNum != MonsterAllNum) return;
    WaveClear();
}

engine::Routine GameScene::EmptyWaveClear() {
    // Let the wave start finish first, so the clear follows it as it would after a last kill.
    co_await engine::wait::nextFrame();
    // The state is tested again because the stage may have ended during the frame. WaveClear drops
    // StageStartCheck when another wave follows, which also stops a second clear here.
    if (GameOverCheck || StageEndCheck || !StageStartCheck) co_return;
    if (MonsterEndCheck && MonsterAllNum == 0 && MonsterDeathNum == 0) WaveClear();
}

void GameScene::WaveClear() {
    Singleton& s = S();
    // The totals run on across waves, so the score of this wave is the total minus the mark left
    // by the previous clear.
    const double k = static_cast<double>(MonsterKillScore - MonsterKillScore_Wave);
    const double n = static_cast<double>(MonsterKillScoreNew - MonsterKillScore_WaveNew);
    const double t = WavePlayTime;
    // Under 40 seconds the factor is a flat 0.3; from 40 it falls in a line from 0.25 to 0 at 80,
    // and stays 0 after that. At 60 seconds it is 0.5 * 20 / 80 = 0.125, so 1001 points give
    // 125.125, cut to 125.
    double factor = 0;
    if (t < 40)
        factor = 0.3;
    else if (t <= 80)
        factor = 0.5 * (80 - t) / 80;
    const long long bonus = static_cast<long long>(k * factor);
    const long long bonusNew = static_cast<long long>(n * factor);
    BonusScore += bonus;
    BonusScoreNew += bonusNew;
    engine::logInfo("battle", "웨이브 보너스 점수: ", bonus);
    engine::logInfo("battle", "웨이브 보너스 점수(New): ", bonusNew);
    // The marks move only after the bonus is worked out. The bonus itself goes to separate totals
    // and so never counts as kill score of the next wave.
    MonsterKillScore_Wave = MonsterKillScore;
    MonsterKillScore_WaveNew = MonsterKillScoreNew;

    // Neither branch returns: after the last wave the mana, gold and re-roll steps below still
    // run. Otherwise the text already names the coming wave, so clearing wave 3 of 10 shows
    // "4/10".
    if (WaveNumber >= WaveNumberAll) {
        SoundSFX_Make(0, kSoundStageClear, 0.7f, false, 1);
        StageEndView(true);
    } else if (!GameOverCheck) {
        StageStartCheck = false;
        if (WaveStartButton) WaveStartButton->setActive(true);
        if (WaveNumberText)
            WaveNumberText->setText(WaveString + " " + std::to_string(WaveNumber + 1) + "/" +
                                    std::to_string(WaveNumberAll));
    }

    const bool keep = ArtifactApply_Mp_NextWave();
    auto& tweens = world().service<engine::TweenRunner>();
    for (size_t i = 0; i < HeroList.size(); ++i) {
        HeroInfo* hero = HeroList[i];
        if (!hero) continue;
        if (!keep) hero->Mp = 0;
        // The call grants 0 mana and runs for every hero present, after any reset of Mp. A hero
        // without a matching badge entry is passed null.
        HeroMpGetView(hero, i < HeroGradeList.size() ? HeroGradeList[i] : nullptr, 0);
        if (GameObject* model = hero->gameObject()->childCount() > 0 ? hero->gameObject()->child(0) : nullptr)
            tweens.rotate(model, {0, 180, 0}, 0.5f);
    }

    // The extras add up: with FightStageAddGoldPoint at 50, a plain stage gives 100, one with
    // either flag 150, and one with both 200.
    GoldPoint += 100;
    if (s.FightStageCheck) GoldPoint += FightStageAddGoldPoint;
    if (s.SpecialStageCheck) {
        GoldPoint += FightStageAddGoldPoint;
        // WaveNumber indexes the table directly, and a wave beyond its end simply brings no
        // artifact choice.
        if (WaveNumber >= 0 && static_cast<size_t>(WaveNumber) < AddArtifactWaveSetting.size() &&
            AddArtifactWaveSetting[static_cast<size_t>(WaveNumber)])
            ArtifactSelectPopup();
    }
    GoldPointView();
    ReRollButtonTouch(0);
}

// The chest goes back to the monster pool first, then the icon's move starts, and the follow-up
// routine grants the item a second later.
engine::Routine GameScene::TreasureChestRemove(float time, engine::Weak<GameObject> startObj,
                                               engine::Weak<GameObject> treasureChest_Item) {
    co_await engine::wait::seconds(time);
    ReturnToPool(world(), startObj.get(), battle_names::MonsterPool);
    if (GameObject* icon = treasureChest_Item.get()) ItemMoveAction(icon);
    startRoutine(TreasureChestRemove_ItemMove(1, treasureChest_Item));
}

engine::Routine GameScene::TreasureChestRemove_ItemMove(float time, engine::Weak<GameObject> treasureChest_Item) {
    co_await engine::wait::seconds(time);
    BagAniAction();
    // Doubling keeps the id even: a draw of 3 gives item 6. The item is granted even if the icon
    // has gone by then.
    const int id = 2 * world().random().range(0, 7);
    engine::logInfo("battle", "보물상자 아이템: ", id);
    ItemGetMake(id);
    // The icon is a one-off copy, not pooled.
    co_await engine::wait::seconds(0.1f);
    if (GameObject* icon = treasureChest_Item.get()) world().destroy(icon);
}

// Returns null without a pool, a target or a pooled object, so callers must check. The effect is
// placed but not parented, so it does not follow the monster, and handing it back is left to the
// caller, for instance through RemoveEffect.
GameObject* GameScene::SkillObject(GameObject* targetMonster, const std::string& weaponName) {
    engine::World& w = world();
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* obj = pool && targetMonster ? pool->PopFromPool(weaponName, w.find(battle_names::EffectPool)) : nullptr;
    if (!obj) return nullptr;
    // Scale and position are set before activation, since a reused object may still carry old
    // values and effects that play on activation start at once.
    obj->setLocalScale({1, 1, 1});
    obj->setPosition(targetMonster->position());
    obj->setActive(true);
    return obj;
}

engine::Routine GameScene::RemoveEffect(float time, engine::Weak<GameObject> startObj) {
    co_await engine::wait::seconds(time);
    if (GameObject* obj = startObj.get()) ReturnToPool(world(), obj, battle_names::EffectPool);
}
