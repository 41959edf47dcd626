// The heroes' skills arrive with their own features; until then a cast empties the mana bar and
// plays its effects, and the skill itself does nothing. Each keeps its call in Attack_Skill.

#include "battle/combat/heroes/HeroPattern.h"

// The parameters have no names because the empty bodies read none of them, but the types must
// match what HERO_SKILL declares in the class or the definition does not compile. When a skill
// gets its real body in another source file, its line here has to go in the same change: two
// definitions of one member function break the link.
void HeroPattern::SkillMake_13(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_14(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_15(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_16(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_17(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_18(HeroInfo*, engine::GameObject*, const std::string&) {}
// The volley's own steps, SkillMake_19_1 and SkillMake_19_Con, are not started from here, so no
// shot is fired.
void HeroPattern::SkillMake_19(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_20(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_21(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_22(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_23(HeroInfo*, engine::GameObject*, const std::string&) {}
// Leaves Hero24Skill_CriChanceV untouched, the value HitCriticalAndOptions adds to a hero's
// critical chance.
void HeroPattern::SkillMake_24(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_25(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_26(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_27(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_28(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_29(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_30(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_31(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_32(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_33(HeroInfo*, engine::GameObject*, const std::string&) {}
// Sets no Hero34Skill_Check on the target, so this cast gives HitHeroBonuses no mark to use up.
void HeroPattern::SkillMake_34(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_35(HeroInfo*, engine::GameObject*, const std::string&) {}
void HeroPattern::SkillMake_36(HeroInfo*, engine::GameObject*, const std::string&) {}
