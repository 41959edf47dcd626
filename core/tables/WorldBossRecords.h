#pragma once
// Records of the world boss: its types, a pending reward and one participant's damage entry.

#include <cstdint>
#include <string>
#include <vector>

struct WorldBossInfoData {
    float MaxHP = 0;  // level-1 health
    std::string Element;

    WorldBossInfoData() = default;
    WorldBossInfoData(float maxHP, std::string element) : MaxHP(maxHP), Element(std::move(element)) {}
};

// A world-boss reward not yet taken (saved under its field names).
struct WorldBossRewardSave {
    int Type = 0;
    int Level = 0;
    int Rank = 0;
    std::vector<int> ItemCount_Find;
    std::vector<int> ItemCount_Rank;

    WorldBossRewardSave() = default;
    WorldBossRewardSave(int type, int level, int rank, std::vector<int> itemCountFind,
                        std::vector<int> itemCountRank)
        : Type(type), Level(level), Rank(rank), ItemCount_Find(std::move(itemCountFind)),
          ItemCount_Rank(std::move(itemCountRank)) {}
};

// One participant's entry on a shared world-boss row.
struct WorldBossDamageInfoData {
    std::string 아이디;          // nickname
    int 도전횟수 = 0;            // fights
    std::int64_t 총피해량 = 0;   // total damage
    std::int64_t 최고피해량 = 0; // best damage
    bool 보상획득확인 = false;   // reward taken
    std::string OwnerIndate;     // the participant's account stamp

    WorldBossDamageInfoData() = default;
    WorldBossDamageInfoData(std::string id, int tries, std::int64_t total, std::int64_t best,
                            bool rewardTaken, std::string ownerIndate)
        : 아이디(std::move(id)), 도전횟수(tries), 총피해량(total), 최고피해량(best),
          보상획득확인(rewardTaken), OwnerIndate(std::move(ownerIndate)) {}
};
