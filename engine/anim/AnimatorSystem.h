#pragma once
// Advances every animator of one world once per frame, in the AfterUpdate phase, in the order
// the animators were first activated. Animators join by themselves when first activated; a
// destroyed one drops out. Only animators whose object is active are visited: the others would
// not move, and most of them wait parked in the battle's pools.

#include <cstdint>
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
    friend class Animator;
    // Called as the animator's object switches on or off; a destroyed one is dropped after the
    // next pass.
    void setActive(const Animator& animator, bool active);
    void dropDestroyed();

    World& world_;
    int hook_ = 0;
    std::vector<Weak<Animator>> animators_;
    // Per animator, whether its object is switched on; an animator is visited only then, and is
    // checked again (as ever) when its turn comes.
    std::vector<uint8_t> active_;
    bool destroyed_ = false;  // an animator went since the last pass
};

}  // namespace engine
