// The battle's artifact effect table: each artifact's share at its saved level (a main effect
// that grows per level and three level effects unlocked at levels 3, 6 and 10), summed over the
// artifacts in use; the five stat effects laid on the team's hero rows, the free relocations,
// and the timers of the effects that act every few seconds.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace {

// Level effects that set their slot instead of adding to it: thresholds and intervals, where a
// sum would make no sense within one artifact.
bool ReplacesItsSlot(int effect) {
    switch (effect) {
        case e영웅위치변경횟수:
        case e몬스터체력몇퍼센트이하:
        case e몬스터체력몇퍼센트이상:
        case e필드위몬스터1마리시추가데미지_몬스터추가적용:
        case e번개공격확률:
        case e눈보라스킬재사용대기시간:
            return true;
        default:
            return false;
    }
}

// Both tables have to reach the id, because ArtifactTableBuild and ArtifactLevelEffectValueCal
// index them afterwards without another bounds check. Id 0 fails here too, since it stands for an
// empty slot.
bool KnownArtifact(const Singleton& s, int id) {
    return id > 0 && static_cast<size_t>(id) < s.ArtifactDataList.size() &&
           static_cast<size_t>(id) < s.ArtifactEffectDataList.size();
}

}  // namespace

int GameScene::ArtifactRoll() { return ArtifactRandom ? ArtifactRandom() : world().random().range(0, 100); }

// Main effect of one artifact at its saved level. Level 1 gives the base alone, so base 10 with
// growth 2 gives 10 at level 1 and 16 at level 4. An id beyond the saved levels counts as level 1,
// and an id outside the table gives 0.
float GameScene::ArtifactValueCal(int i) {
    const Singleton& s = S();
    if (i < 0 || static_cast<size_t>(i) >= s.ArtifactDataList.size()) return 0;
    const ArtifactInfoData& a = s.ArtifactDataList[static_cast<size_t>(i)];
    const int level = static_cast<size_t>(i) < s.ArtifactData_Save_Level.size()
                          ? s.ArtifactData_Save_Level[static_cast<size_t>(i)]
                          : 1;
    return a.기본값 + a.성장값 * static_cast<float>(level - 1);
}

// Works on one effect of one artifact: i = 0 is the main effect, 1 to 3 are the level effects. The
// result goes into the artifact's own Value row in the Singleton; ArtifactTableBuild sums those
// rows later. With resetCheck the slot is zeroed whatever the level is, so values left from a
// higher level go as well.
void GameScene::ArtifactLevelEffectValueCal(int i, int artifactID, bool resetCheck) {
    Singleton& s = S();
    if (i < 0 || i > 3 || !KnownArtifact(s, artifactID)) return;
    const ArtifactInfoData& a = s.ArtifactDataList[static_cast<size_t>(artifactID)];
    auto& value = s.ArtifactEffectDataList[static_cast<size_t>(artifactID)].Value;
    // The table reader keeps every effect id inside the table.
    const int key = a.레벨번역키[static_cast<size_t>(i)];
    if (!GAME_CHECK(key >= 0 && key < e총효과개수)) return;
    float& slot = value[static_cast<size_t>(key)];
    if (resetCheck) {
        slot = 0;
        return;
    }
    // The main effect has no level gate. It adds to the slot because a level effect of the same
    // artifact may use the same key.
    if (i == 0) {
        slot += ArtifactValueCal(artifactID);
        return;
    }
    const int level = static_cast<size_t>(artifactID) < s.ArtifactData_Save_Level.size()
                          ? s.ArtifactData_Save_Level[static_cast<size_t>(artifactID)]
                          : 1;
    // A level effect that is still locked leaves the slot as it is, so a main effect under the
    // same key survives.
    if (static_cast<size_t>(i) >= s.ArtifactLevelEffectNum.size() ||
        level < s.ArtifactLevelEffectNum[static_cast<size_t>(i)])
        return;
    slot += a.LevelValue[static_cast<size_t>(i)];
    // For a threshold or interval the level value overrides what the slot held. With 5 from the
    // main effect and a level value of 3, an ordinary slot ends at 8 and one of these at 3. The
    // effects run in order of i, so the last unlocked one wins.
    if (ReplacesItsSlot(key)) slot = a.LevelValue[static_cast<size_t>(i)];
}

// Rebuilds ArtifactEffectValue from scratch for the given set. Unknown ids are logged and skipped,
// and an empty set leaves the effects at zero.
void GameScene::ArtifactTableBuild(const std::vector<int>& ids) {
    Singleton& s = S();
    // An artifact counts once however often a set lists it; an empty slot (0) adds nothing.
    std::vector<int> used;
    for (int id : ids) {
        if (id == 0) continue;
        if (!KnownArtifact(s, id)) {
            engine::logWarning("artifact", "아티팩트 표에 없는 아이디 ", id, " 는 건너뜀");
            continue;
        }
        if (std::find(used.begin(), used.end(), id) == used.end()) used.push_back(id);
    }
    // The Value rows live in the Singleton and outlast a build, so without this pass a second
    // build would add on top of the first. It has to finish before the adding starts: if an
    // artifact uses one key twice, zeroing and adding in a single pass would wipe the share just
    // added.
    for (int id : used)
        for (int i = 0; i <= 3; ++i) ArtifactLevelEffectValueCal(i, id, true);
    for (int id : used)
        for (int i = 0; i <= 3; ++i) ArtifactLevelEffectValueCal(i, id, false);
    // Index 0 is left out here and in the sum below, so effect ids count from 1.
    std::fill(ArtifactEffectValue.begin() + 1, ArtifactEffectValue.end(), 0.0f);
    for (int id : used) {
        const auto& value = s.ArtifactEffectDataList[static_cast<size_t>(id)].Value;
        // Across artifacts the shares are summed, including the slots that replace within one
        // artifact: 10 from one and 5 from another give 15.
        for (int k = 1; k < e총효과개수; ++k) ArtifactEffectValue[static_cast<size_t>(k)] += value[static_cast<size_t>(k)];
    }
}

// Writes the team's rows from the untouched base rows instead of from their current values, so
// repeated calls do not compound the bonus. With base ATK 200 and an effect of 15 the row becomes
// 230 however often this runs. Rows of heroes outside the team are not written.
void GameScene::ArtifactHeroRowsRebuild() {
    // The copy has to be taken before the first bonus is written, or the bonus would become part
    // of the base. It is taken again when the number of rows changes.
    if (HeroDataListBase.size() != HeroDataList.size()) HeroDataListBase = HeroDataList;
    const float atk = 1 + ArtifactEffect(e공격력) * 0.01f;
    const float speed = 1 + ArtifactEffect(e공격속도) * 0.01f;
    const float range = 1 + ArtifactEffect(e공격범위) * 0.01f;
    // Critical chance is added as plain points, while critical attack is turned into a fraction
    // first: an effect of 50 adds 0.5 to CriticalATK.
    const float criChance = ArtifactEffect(e치명타확률);
    const float criAtk = ArtifactEffect(e치명타공격력) * 0.01f;
    const std::array<float, 3>& low = TowerHp10Artifact_Amount;
    std::vector<int> done;
    for (int id : HeroSelectNumber) {
        if (id < 0 || static_cast<size_t>(id) >= HeroDataList.size()) continue;
        // A hero listed twice in the team still gets its bonus once.
        if (std::find(done.begin(), done.end(), id) != done.end()) continue;
        done.push_back(id);
        const CharacterInfoData& base = HeroDataListBase[static_cast<size_t>(id)];
        CharacterInfoData& row = HeroDataList[static_cast<size_t>(id)];
        row.ATK = base.ATK * atk;
        row.ATKSpeed = base.ATKSpeed * speed;
        row.ATKRange = base.ATKRange * range;
        row.CriticalChance = base.CriticalChance + criChance;
        row.CriticalATK = base.CriticalATK + criAtk;
        // These come after the assignments above, which would otherwise overwrite them. The range
        // bonus multiplies the range already raised: 10 % from artifacts and 20 % here give a
        // factor of 1.32, not 1.3.
        if (TowerHp10Artifact_AddAtkCheck) {
            if (low[0] > 0) row.CriticalChance += low[0];
            if (low[1] > 0) row.CriticalATK += low[1] * 0.01f;
            if (low[2] > 0) row.ATKRange *= 1 + low[2] * 0.01f;
        }
    }
}

// Hands the current HeroDataList rows to the heroes on the field, so ArtifactHeroRowsRebuild has
// to run first for new bonuses to reach them. The range view is reset last because it takes
// HeroATKRange as it stands after HeroMakeInfo.
void GameScene::ArtifactHeroesRecompute() {
    for (HeroInfo* hero : HeroList) {
        if (!hero || !hero->gameObject()) continue;
        hero->HeroMakeInfo(hero->HeroNumber, hero->gameObject(), HeroDataList, StatDataList, ClassUpgradeDataList,
                           ItemDataList);
        Singleton::HeroATKRangeViewReset(*hero->gameObject(), hero->HeroATKRange);
    }
}

// The repeats refer to their methods by name, so the names are bound before the first one starts.
// Which effects are on is decided here, so the effect table must already be built.
void GameScene::ArtifactTimersStart() {
    bindMethod("ArtifactApply_MpGet_PerSecond", [this] { ArtifactApply_MpGet_PerSecond(); });
    bindMethod("ArtifactApply_SnowSkill", [this] { ArtifactApply_SnowSkill(); });
    bindMethod("ArtifactApply_FrontMonsterSlow", [this] { ArtifactApply_FrontMonsterSlow(); });
    bindMethod("ArtifactApply_TowerAttack", [this] { ArtifactApply_TowerAttack(); });
    if (ArtifactOn(e마나획득량_초당)) ArtifactInvokeRepeatCode("ArtifactApply_MpGet_PerSecond", 1, 1);
    if (ArtifactOn(e눈보라스킬)) ArtifactInvokeRepeatCode("ArtifactApply_SnowSkill", 1, 1);
    if (ArtifactOn(e제일앞몬스터슬로우효과)) ArtifactInvokeRepeatCode("ArtifactApply_FrontMonsterSlow", 1, 1);
    // The turret's waiting time is the repeat interval itself, 2 by default. The blizzard and the
    // front slow are instead called at a fixed interval of 1 and count up to their own waiting
    // time.
    if (ArtifactOn(e타워공격력))
        ArtifactInvokeRepeatCode("ArtifactApply_TowerAttack", 1,
                                 ArtifactOn(e타워공격대기시간) ? ArtifactEffect(e타워공격대기시간) : 2.0f);
}

// Sets up the artifacts for a battle. The table comes first because the hero rows, the timers and
// the relocation count all read their effects from it.
void GameScene::ArtifactMake() {
    Singleton& s = S();
    Artifact_HeroMoveNum = 0;
    std::vector<int> ids;
    if (s.ArtifactEquipNum >= 0 && static_cast<size_t>(s.ArtifactEquipNum) < s.ArtifactSelectNumber.size()) {
        const auto& preset = s.ArtifactSelectNumber[static_cast<size_t>(s.ArtifactEquipNum)];
        // Places 1 to 4 of a preset are read; place 0 is skipped, and a shorter preset simply
        // gives fewer ids.
        for (size_t slot = 1; slot <= 4 && slot < preset.size(); ++slot) ids.push_back(preset[slot]);
    } else {
        engine::logWarning("artifact", "아티팩트 프리셋 번호가 범위 밖: ", s.ArtifactEquipNum);
    }
    // Runs even when the preset number was out of range: the empty list then clears what an
    // earlier build left in the table.
    ArtifactTableBuild(ids);
    ArtifactHeroRowsRebuild();
    ArtifactTimersStart();

    // Looked up before the grant, which writes its count into this object and shows it.
    Artifact_HeroMove = world().find("Artifact_HeroMove");
    if (ArtifactOn(e영웅위치변경횟수))
        ArtifactHeroMoveGrant();
    else if (Artifact_HeroMove)
        Artifact_HeroMove->setActive(false);
}

void GameScene::ArtifactHeroMoveGrant() {
    // A table value far out of range gives a large count, never an overflow.
    const float moves = std::clamp(engine::math::roundHalfEven(ArtifactEffect(e영웅위치변경횟수)), 0.0f, 1000.0f);
    // The clamp comes before the cast because converting a float outside the range of int is
    // undefined. A negative effect gives 0, and a half goes to the even neighbour, so 2.5 gives 2
    // moves.
    Artifact_HeroMoveNum = static_cast<int>(moves);
    // The count is already set, so the relocations exist even when there is no object to show
    // them.
    if (!Artifact_HeroMove) return;
    if (engine::GameObject* t = Artifact_HeroMove->findChild("Artifact_HeroMoveNumText"))
        if (auto* text = t->getComponent<engine::Text>()) text->setText(std::to_string(Artifact_HeroMoveNum));
    Artifact_HeroMove->setActive(true);
}
