/*
 * Drives the audio sources of one world from a LateFrame hook. Sources join through add() on their
 * first play and are held weakly, so step() advances the live ones, clears out the dead and then
 * gives the back end its per-frame call. backend_ is never null, which is why callers use it
 * without a test.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace engine {

Mixer::Mixer(World& world) : world_(world), backend_(std::make_unique<NullBackend>()) {
    hook_ = world_.addHook(World::Phase::LateFrame, [this] { step(); });
}

Mixer::~Mixer() { world_.removeHook(hook_); }

void Mixer::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullBackend>();
    // Stops must reach the old back end before it is replaced and destroyed; the starts then go to
    // the new one.
    for (auto& w : sources_)
        if (AudioSource* s = w.get()) s->stopVoices(*backend_);
    backend_ = std::move(backend);
    for (auto& w : sources_)
        if (AudioSource* s = w.get()) s->startVoices(*backend_);
}

NullBackend* Mixer::nullBackend() { return dynamic_cast<NullBackend*>(backend_.get()); }

void Mixer::add(AudioSource* source) { sources_.emplace_back(source); }

float Mixer::clipLength(const AudioClip* clip) { return clip ? std::max(0.0f, backend_->clipLength(*clip)) : 0.0f; }

void Mixer::step() {
    const Time& t = world_.time();
    size_t n = sources_.size();
    bool dead = false;
    for (size_t i = 0; i < n; ++i) {
        if (AudioSource* s = sources_[i].get()) s->advance(t.unscaledDeltaTime, t.frameCount);
        else dead = true;
    }
    if (dead)
        sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Weak<AudioSource>& w) { return !w; }),
                       sources_.end());
    backend_->update(t.unscaledDeltaTime);
}

}  // namespace engine
