#pragma once
// The battle's rows that a hero's stats are computed from besides its table row: the five
// stat levels, the class upgrades and the battle items. The stat-level, class-upgrade and item
// features fill the lists; the hero record only reads them.

#include <string>

// Row numbers of the stat levels.
enum StatStateID { eStat_ATK = 0, eStat_ATKSpeed = 1, eStat_ATKRange = 2, eStat_CriticalChance = 3, eStat_CriticalATK = 4 };

struct StatData {
    int ID = 0;
    std::string Name;
    int Level = 0;
    float UpValue = 0;
};

struct ClassUpgradeData {
    int Level = 0;
    std::string Class;
    float UpgradeValue = 0;
};

// What one battle item adds to the hero holding it.
struct ItemData {
    float ATK = 0;
    float ATK_Per = 0;
    float ATKRange = 0;
    float ATKSpeed = 0;
    float ATKSpeed_Per = 0;
    float CriticalChance = 0;
    float CriticalATK = 0;
    float MaxMp = 0;
};
