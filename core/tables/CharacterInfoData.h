/*
 * Holds one hero's stats as plain values, with no logic beyond construction. The table builder
 * fills a record through the long constructor, passing the same cell for a current stat and for
 * its level-1 twin. Later code can then overwrite the current stat and still have the starting
 * value.
 */
#pragma once
// One row of the hero table. The six current stats start equal to their level-1 twins ("_First")
// and are recomputed from the player's hero level; the level-1 twins never change.

#include <string>

struct CharacterInfoData {
    int ID = 0;
    int Tier = 0;
    float ATK = 0;
    float ATK_UpValue = 0;
    float ATKRange = 0;
    int ATKType = 0;
    float ATKSpeed = 0;
    float ATKSpeed_UpValue = 0;
    float CriticalChance = 0;
    float CriticalChance_UpValue = 0;
    float CriticalATK = 0;
    float CriticalATK_UpValue = 0;
    float MaxMp = 0;
    float AttackGetMp = 0;
    std::string ClassType;
    std::string Element;
    // These six have to be filled along with the current stats: nothing in the struct copies one
    // set to the other or keeps them in step.
    float ATK_First = 0;
    float ATKRange_First = 0;
    float ATKSpeed_First = 0;
    float CriticalChance_First = 0;
    float CriticalATK_First = 0;
    float MaxMp_First = 0;

    CharacterInfoData() = default;
    // Arguments are matched by position and many neighbours are floats, so two swapped values
    // still compile. Change this order only together with the call in BuildHeroTable.
    CharacterInfoData(int id, int tier, float atk, float atkUpValue, float atkRange, int atkType,
                      float atkSpeed, float atkSpeedUpValue, float criticalChance,
                      float criticalChanceUpValue, float criticalAtk, float criticalAtkUpValue,
                      float maxMp, float attackGetMp, std::string classType, std::string element,
                      float atkFirst, float atkRangeFirst, float atkSpeedFirst,
                      float criticalChanceFirst, float criticalAtkFirst, float maxMpFirst)
        : ID(id), Tier(tier), ATK(atk), ATK_UpValue(atkUpValue), ATKRange(atkRange),
          ATKType(atkType), ATKSpeed(atkSpeed), ATKSpeed_UpValue(atkSpeedUpValue),
          CriticalChance(criticalChance), CriticalChance_UpValue(criticalChanceUpValue),
          CriticalATK(criticalAtk), CriticalATK_UpValue(criticalAtkUpValue), MaxMp(maxMp),
          AttackGetMp(attackGetMp), ClassType(std::move(classType)), Element(std::move(element)),
          ATK_First(atkFirst), ATKRange_First(atkRangeFirst), ATKSpeed_First(atkSpeedFirst),
          CriticalChance_First(criticalChanceFirst), CriticalATK_First(criticalAtkFirst),
          MaxMp_First(maxMpFirst) {}
};
