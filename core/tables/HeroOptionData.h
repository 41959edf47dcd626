#pragma once
// The hero option table (one row per option kind, id = row position, in the order of
// HeroOptionState) and the summed option values of one hero.

#include <string>

struct HeroOptionData {
    int ID = 0;
    std::string LocalKey;
    std::string Cal;  // the designers' note on how the option is applied; not read by the game
    float OptionMin = 0;
    float OptionMax_1 = 0;
    float OptionMax_2 = 0;
    float OptionMax_3 = 0;
    float OptionMax_4 = 0;
    float OptionMax_5 = 0;
};

// Option kinds; also the order of HeroOptionValue's fields and of the option table's rows.
enum HeroOptionState {
    eHeroOption_ATK = 0,
    eHeroOption_ATKSpeed,
    eHeroOption_ATKRange,
    eHeroOption_CriticalChance,
    eHeroOption_CriticalATK,
    eHeroOption_HighGradeSummon,
    eHeroOption_InstantKill,
    eHeroOption_MpGet,
    eHeroOption_Stun,
    eHeroOption_Knockback,
    eHeroOption_BossATK,
    eHeroOption_RangeAttack,
    eHeroOption_SkillDouble,
    eHeroOption_Count
};

// One hero's option values summed over its option slots, all in percent (or percentage points).
struct HeroOptionValue {
    float 공격력 = 0;
    float 공격속도 = 0;
    float 공격범위 = 0;
    float 치명타확률 = 0;
    float 치명타공격력 = 0;
    float 높은등급소환 = 0;
    float 즉사 = 0;
    float 마나획득량 = 0;
    float 스턴 = 0;
    float 넉백 = 0;
    float 보스공격력 = 0;
    float 범위공격확률 = 0;
    float 스킬추가발동확률 = 0;

    HeroOptionValue() = default;
    HeroOptionValue(float atk, float atkSpeed, float atkRange, float criChance, float criAtk,
                    float highGradeSummon, float instantKill, float mpGet, float stun,
                    float knockback, float bossAtk, float rangeAttack, float skillDouble)
        : 공격력(atk), 공격속도(atkSpeed), 공격범위(atkRange), 치명타확률(criChance),
          치명타공격력(criAtk), 높은등급소환(highGradeSummon), 즉사(instantKill),
          마나획득량(mpGet), 스턴(stun), 넉백(knockback), 보스공격력(bossAtk),
          범위공격확률(rangeAttack), 스킬추가발동확률(skillDouble) {}
};
