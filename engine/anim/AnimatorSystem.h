#pragma once
// Advances every animator of one world once per frame, in the AfterUpdate phase, in the order
// the animators were first activated. Animators join by themselves when first activated; a
// destroyed one drops out.

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Animator;
class World;

class AnimatorSystem {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void add(Animator* animator);
    void step();
    size_t count() const { return animators_.size(); }

private:
    World& world_;
    int hook_ = 0;
    std::vector<Weak<Animator>> animators_;
};

}  // namespace engine
