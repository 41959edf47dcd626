#pragma once
// A particle effect's playing state. It plays for `duration` game seconds (or until stopped when
// looping); activating its object starts it when playOnActivate is set, as pooled effects expect,
// and deactivating the object stops it. The front end draws the particles; headless we keep only
// whether it plays.

#include "engine/scene/Component.h"

namespace engine {

class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(float duration, bool loop = false) : duration_(duration), loop_(loop) {}

    // Starts again from the beginning, also when it was already playing.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const;

    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    bool loop() const { return loop_; }
    void setLoop(bool l) { loop_ = l; }
    bool playOnActivate() const { return playOnActivate_; }
    void setPlayOnActivate(bool p) { playOnActivate_ = p; }

    // Adds "particlePlaying" and "particleDuration".
    void describe(nlohmann::json& out) const override;

protected:
    void onObjectActivated() override;
    void onObjectDeactivated() override { stop(); }

private:
    float duration_ = 1;
    bool loop_ = false;
    bool playOnActivate_ = true;
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace engine
