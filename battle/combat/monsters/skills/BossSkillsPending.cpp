// Skills of bosses 9 to 16 and of the world bosses, and the clip events only they use. They
// arrive with their own feature; until then these bosses walk, attack and are scheduled like the
// others, and their casts show the clip without an effect.

#include "battle/combat/monsters/MonsterPattern1.h"

void MonsterPattern1::SkillMake_Boss9(int) {}
void MonsterPattern1::SkillMake_Boss10(int) {}
void MonsterPattern1::SkillMake_Boss11(int) {}
void MonsterPattern1::SkillMake_Boss12(int) {}
void MonsterPattern1::SkillMake_Boss13(int) {}
void MonsterPattern1::SkillMake_Boss14(int) {}
void MonsterPattern1::SkillMake_Boss15(int) {}
void MonsterPattern1::Boss16_Skill() {}
void MonsterPattern1::SkillMake_WorldBoss1(int) {}
void MonsterPattern1::SkillMake_WorldBoss2(int) {}
void MonsterPattern1::Boss11_Skill() {}
void MonsterPattern1::WorldBoss_Skill() {}
void MonsterPattern1::Boss12Skill() {}
void MonsterPattern1::Attack_Skill_WordBoss2_Start() {}
