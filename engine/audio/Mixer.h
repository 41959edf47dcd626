#pragma once
// The sound of one world (world.service<Mixer>()): the back end in use and the audio sources
// that have played. Once per frame, in the LateFrame phase, it moves every playing source on by
// the frame's real time x its pitch (sound does not follow the game's time scale) and stops the
// ones that reached the end of a non-looping clip. A source started during a frame starts
// moving with the next one.
//
// The NullBackend is in use until the front end installs its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class World;

class Mixer {
public:
    explicit Mixer(World& world);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Voices that play now are started again on the new back end where they are.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The back end when it is the NullBackend (tests read what played), else nullptr.
    NullBackend* nullBackend();

    // Used by AudioSource.
    uint64_t newVoiceId() { return nextVoice_++; }
    void add(AudioSource* source);
    float clipLength(const AudioClip* clip);

    void step();

private:
    World& world_;
    int hook_ = 0;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Weak<AudioSource>> sources_;
    uint64_t nextVoice_ = 1;
};

}  // namespace engine
