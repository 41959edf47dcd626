#pragma once
// Templates of the heroes' skill objects and of the debuff effects the hit rules show on
// monsters, under "1Character/Skill/Effect/".

void RegisterHeroSkillTemplates();
