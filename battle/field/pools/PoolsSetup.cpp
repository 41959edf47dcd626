// Registers the battle's pool entries: every key the battle will take objects under, with the
// template it is cloned from. Which entries exist depends on the team, the artifacts, the stage
// kind and the chapter.

#include <algorithm>

#include "battle/combat/ObjectPool.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

// Each hero here gets a "Character<n>_Weapon" entry besides its body, so adding a number also
// needs a template of that name in the WeaponEffect folder.
const int kRangedHeroes[] = {3, 6, 7, 8, 9, 10, 11, 13, 16, 18, 20, 21, 23, 24, 25, 27, 28, 32, 34, 36};

struct ExtraSkills {
    int hero;
    std::vector<int> skills;
};
// Numbered effects on top of the plain "SkillEffect_<hero>". Hero 18 with {1, 2, 3} adds
// SkillEffect_18_1, SkillEffect_18_2 and SkillEffect_18_3.
const ExtraSkills kExtraSkills[] = {{1, {1}},  {5, {1, 2}}, {6, {1}},  {7, {1}},      {9, {1, 2}},
                                    {14, {1}}, {16, {1}},   {18, {1, 2, 3}}, {21, {1}}, {24, {1}},
                                    {26, {1, 2}}, {27, {1}}, {34, {1}}};

bool IsRanged(int hero) { return std::find(std::begin(kRangedHeroes), std::end(kRangedHeroes), hero) != std::end(kRangedHeroes); }

}  // namespace

// Only builds the list of key and template path and registers nothing; ObjectPoolInputInfo does
// that in the same order. Code that takes objects from the pool must spell the key exactly as it
// is built here.
std::vector<std::pair<std::string, std::string>> GameScene::PoolEntries() const {
    const Singleton& s = S();
    std::vector<std::pair<std::string, std::string>> out;
    // The key doubles as the template's name: folder "2Monster/" with key "TreasureChest" gives
    // the path "2Monster/TreasureChest". Renaming a template therefore changes the key too.
    auto add = [&](const std::string& folder, const std::string& key) { out.emplace_back(key, folder + key); };
    // The clamp keeps a team number outside 0 to 2 from reading past the stored teams.
    const auto& team = s.HeroSelectNumber[std::clamp(s.HeroEquipNum, 0, 2)];

    // Slot 0 counts here, so nine bodies are registered. The skill loop further down starts at
    // slot 1, so the hero in slot 0 gets a body and perhaps a weapon, but no skill effect from its
    // slot.
    for (int slot = 0; slot <= 8; ++slot) {
        int h = team[slot];
        add("1Character/", "CharacterRoot" + std::to_string(h));
        if (IsRanged(h)) add("1Character/WeaponEffect/", "Character" + std::to_string(h) + "_Weapon");
    }
    for (const char* k : {"MergeViewEffect", "HeroMakeEffect", "HeroMergeEffect1", "HeroMergeEffect2",
                          "HeroMergeEffect3", "HeroMoveEffect"})
        add("1Character/HeroEffect/", k);
    for (int slot = 1; slot <= 8; ++slot) {
        int h = team[slot];
        add("1Character/Skill/Effect/", "SkillEffect_" + std::to_string(h));
        for (const auto& extra : kExtraSkills)
            if (extra.hero == h)
                for (int k : extra.skills)
                    add("1Character/Skill/Effect/", "SkillEffect_" + std::to_string(h) + "_" + std::to_string(k));
    }
    for (const char* k : {"SkillUseEffect", "SkillEffect_Stun", "SkillEffect_MPGet"}) add("1Character/Skill/Effect/", k);
    add("1Character/", "HeroGradeRoot");
    add("1Character/OptionEffect/", "OptionEffect11");

    // The special stage registers the whole set without looking at what is equipped. Elsewhere
    // only the four slots of the chosen set count.
    if (s.SpecialStageCheck) {
        for (const char* k : {"ArtifactEffect15", "ArtifactEffect16", "ArtifactEffect17", "ArtifactEffect18",
                              "ArtifactEffect19", "ArtifactEffect23", "ArtifactEffect31", "ArtifactEffect31_1"})
            add("1Character/ArtifactEffect/", k);
    } else {
        const auto& set = s.ArtifactSelectNumber[std::clamp(s.ArtifactEquipNum, 0, 2)];
        for (int slot = 1; slot <= 4; ++slot) {
            int a = set[slot];
            if ((a >= 15 && a <= 19) || a == 23) add("1Character/ArtifactEffect/", "ArtifactEffect" + std::to_string(a));
            // Artifact 31 needs two entries, so it is handled apart from those that have a single
            // effect.
            if (a == 31) {
                add("1Character/ArtifactEffect/", "ArtifactEffect31");
                add("1Character/ArtifactEffect/", "ArtifactEffect31_1");
            }
        }
    }

    // These are template numbers as MonsterIDMat returns them, not kind numbers. The first 32 are
    // registered for every battle.
    std::vector<int> monsters;
    for (int n = 1; n <= 32; ++n) monsters.push_back(n);
    if (s.SpecialStageCheck) {
        // Template 39 serves kind 6120, 49 kind 280 and 50 kind 290.
        monsters.insert(monsters.end(), {39, 49, 50});
    } else if (s.BasicStageCheck) {
        // Later chapters add the templates above 32 that they use. Chapter 6 adds 33 to 36, which
        // MonsterIDMat gives for kinds 160 to 190. A new kind in a chapter needs its template
        // number here as well as its case there.
        switch (s.TitleStageSelect) {
            case 6: monsters.insert(monsters.end(), {33, 34, 35, 36}); break;
            case 7: monsters.insert(monsters.end(), {33, 35, 37, 38, 39, 40, 41, 42}); break;
            case 8: monsters.insert(monsters.end(), {37, 40, 43, 44, 45, 46, 47, 48}); break;
            default: break;
        }
    }
    for (int n : monsters) add("2Monster/", "MonsterRoot" + std::to_string(n));

    add("2Monster/", "TreasureChest");
    add("2Monster/", "TreasureChest_Item");
    for (const char* k :
         {"MonsterSkillEffect1", "MonsterSkillEffect2", "MonsterSkillEffect3", "MonsterSkillEffect3_1",
          "MonsterSkillEffect3_2", "MonsterSkillEffect4", "MonsterSkillEffect4_1", "MonsterSkillEffect4_2",
          "MonsterSkillEffect4_3", "MonsterSkillEffect4_4", "MonsterSkillEffect6", "MonsterSkillEffect6_1",
          "MonsterSkillEffect7", "MonsterSkillEffect9", "MonsterSkillEffect10", "MonsterSkillEffect10_1",
          "MonsterSkillEffect10_2", "MonsterSkillEffect12_2", "MonsterSkillEffect16", "MonsterSkillEffect22_1",
          "MonsterSkillEffect22_1_1", "MonsterSkillEffect23", "MonsterSkillEffect_Buff", "MonsterSkillEffect_Silence",
          "MonsterSkillEffect_Summon", "MonsterSkillEffect_Unstoppable"})
        add("2Monster/Effect/", k);
    // MonsterMake takes each monster's health bar under this key.
    add("2Monster/", "MonsterHpMpbarRoot");
    add("2Monster/Effect/", "MonsterGetHitEffect");
    add("2Monster/Effect/", "MonsterGetHitEffectCritical");
    add("2Monster/", "DamageTextRoot");
    for (const char* k : {"MonsterDeathEffect", "MonsterWarpGate", "TowerGetHitEffect"}) add("2Monster/Effect/", k);
    return out;
}

// Has to run before the battle takes its first object, since the keys are unknown to the pool
// until then. Without an ObjectPool in the scene it logs an error and leaves PoolEntryCount
// unchanged.
void GameScene::ObjectPoolInputInfo() {
    engine::GameObject* poolObj = world().find("ObjectPool");
    ObjectPool* pool = poolObj ? poolObj->getComponent<ObjectPool>() : nullptr;
    if (!pool) {
        engine::logError("battle", "the scene has no \"ObjectPool\"");
        return;
    }
    // The first entry keeps what the scene gave it; ours start empty and grow on first use.
    for (const auto& [key, path] : PoolEntries()) pool->Register(key, path);
    // Taken from the pool and not from PoolEntries, so the entry that came with the scene is
    // counted too.
    PoolEntryCount = static_cast<int>(pool->objectPool.size());
    engine::logInfo("battle", "풀 등록 마지막 번호: ", PoolEntryCount - 1);
}

// Adds one weapon entry outside the list above, with the same key and path that PoolEntries would
// build. The unnamed number has no effect, and a null object or one without an ObjectPool is
// skipped.
void GameScene::Character_WeaponLoadCode(engine::GameObject* objectPoolObj, int, int heroNum) {
    if (auto* pool = objectPoolObj ? objectPoolObj->getComponent<ObjectPool>() : nullptr)
        pool->Register("Character" + std::to_string(heroNum) + "_Weapon",
                       "1Character/WeaponEffect/Character" + std::to_string(heroNum) + "_Weapon");
}

// The counterpart for numbered skill effects: hero 18 and skill 2 register "SkillEffect_18_2", the
// form that the kExtraSkills loop produces.
void GameScene::Character_SkillLoadCode(engine::GameObject* objectPoolObj, int, int heroNum, int skillNum) {
    std::string key = "SkillEffect_" + std::to_string(heroNum) + "_" + std::to_string(skillNum);
    if (auto* pool = objectPoolObj ? objectPoolObj->getComponent<ObjectPool>() : nullptr)
        pool->Register(key, "1Character/Skill/Effect/" + key);
}
