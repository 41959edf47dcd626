#pragma once
// A free-flying shot goes back to the pool once it has left the field (x or z outside [-5, 5]).

#include "engine/scene/Behaviour.h"

class NonTargetWeaponRemove : public engine::Behaviour {
public:
    static constexpr float FieldHalfSize = 5;
    void update() override;
};
