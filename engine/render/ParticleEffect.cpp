/*
 * Works out from the world clock whether an effect is still playing: play records the start time
 * and isPlaying compares against it.
 */
#include "engine/render/ParticleEffect.h"

#include <nlohmann/json.hpp>

#include "engine/scene/World.h"

namespace engine {

void ParticleEffect::play() {
    playing_ = true;
    World* w = worldIfAttached();
    startedAt_ = w ? w->time().time : 0.0;
}

bool ParticleEffect::isPlaying() const {
    if (!playing_) return false;
    if (loop_) return true;
    World* w = worldIfAttached();
    double elapsed = w ? w->time().time - startedAt_ : 0.0;
    // playing_ stays set after the end; a 2-second effect started at 10 reads false from 12 on.
    return elapsed < duration_;
}

void ParticleEffect::onObjectActivated() {
    if (playOnActivate_) play();
}

void ParticleEffect::describe(nlohmann::json& out) const {
    out["particlePlaying"] = isPlaying();
    out["particleDuration"] = duration_;
}

}  // namespace engine
