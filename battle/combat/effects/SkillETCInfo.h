#pragma once
// The damage bonus that hero 18's strengthening field gives to hits on the monsters standing in it.

#include "engine/scene/Behaviour.h"

class SkillETCInfo final : public engine::Behaviour {
public:
    float Hero18Skill_AddATK = 0;
};
