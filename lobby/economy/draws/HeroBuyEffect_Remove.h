#pragma once
// On a card effect of the draw result view: removes its object after a while.

#include "engine/scene/Behaviour.h"

class HeroBuyEffect_Remove : public engine::Behaviour {
public:
    void awake() override;
    // Destroys the effect's object `time` seconds from now.
    void RemoveObjectTime(float time);
    void RemoveObject();
};
