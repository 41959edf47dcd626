#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    hook_ = world_.addHook(World::Phase::AfterUpdate, [this] { step(); });
}

AnimatorSystem::~AnimatorSystem() { world_.removeHook(hook_); }

void AnimatorSystem::add(Animator* animator) { animators_.emplace_back(animator); }

void AnimatorSystem::step() {
    const Time& t = world_.time();
    // Animators added by an event during the pass start with the next frame.
    size_t n = animators_.size();
    bool dead = false;
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            dead = true;
            continue;
        }
        a->advance(t.deltaTime, t.frameCount);
    }
    if (dead)
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [](const Weak<Animator>& w) { return !w; }),
                         animators_.end());
}

}  // namespace engine
