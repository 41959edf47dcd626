// Boss skill scheduling and the skill clips' events. The boss skills arrive with their own
// feature; until then bosses walk and attack the castle like every other monster.

#include "battle/combat/monsters/MonsterPattern1.h"

void MonsterPattern1::SkillAttackUpdate() {}
void MonsterPattern1::Attack_Skill() {}
void MonsterPattern1::Attack_Skill_End() {}
void MonsterPattern1::Attack_Skill_End_Wolf() {}
