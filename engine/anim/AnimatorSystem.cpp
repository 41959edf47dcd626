/*
 * Runs the animators of one world from a hook on its AfterUpdate phase. add() gives an animator a
 * slot shared by animators_ and active_, setActive() flips the flag in that slot, and step()
 * advances the flagged ones. Removal waits until the pass is over, because dropDestroyed()
 * renumbers the slots.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    hook_ = world_.addHook(World::Phase::AfterUpdate, [this] { step(); });
}

AnimatorSystem::~AnimatorSystem() { world_.removeHook(hook_); }

void AnimatorSystem::add(Animator* animator) {
    animator->system_ = this;
    animator->systemSlot_ = static_cast<uint32_t>(animators_.size());
    animators_.emplace_back(animator);
    active_.push_back(0);
}

void AnimatorSystem::setActive(const Animator& animator, bool active) {
    const uint32_t slot = animator.systemSlot_;
    // A stale slot can lie past the end or belong to another animator by now, so the ids must
    // match before the flag is touched.
    if (slot >= animators_.size() || animators_[slot].id() != animator.id()) return;
    active_[slot] = active ? 1 : 0;
    // A destroyed object is switched off on its way out; its entry goes after the next pass.
    if (!active && !animator.alive()) destroyed_ = true;
}

void AnimatorSystem::step() {
    const Time& t = world_.time();
    // Animators added by an event during the pass start with the next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!active_[i]) continue;
        Animator* a = animators_[i].get();
        if (!a) {
            destroyed_ = true;
            continue;
        }
        a->advance(t.deltaTime, t.frameCount);
    }
    if (destroyed_) dropDestroyed();
}

void AnimatorSystem::dropDestroyed() {
    destroyed_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (!a) continue;
        // With the middle one of three gone, the third moves from slot 2 to 1 and both lists
        // shrink to two.
        a->systemSlot_ = static_cast<uint32_t>(kept);
        animators_[kept] = animators_[i];
        active_[kept] = active_[i];
        ++kept;
    }
    animators_.resize(kept);
    active_.resize(kept);
}

}  // namespace engine
