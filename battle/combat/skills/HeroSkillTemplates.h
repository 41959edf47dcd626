#pragma once
// Templates of the skill objects of heroes 1 to 12 and of the debuff effects the hit rules show on
// monsters, under "1Character/Skill/Effect/".

void RegisterHeroSkillTemplates();
