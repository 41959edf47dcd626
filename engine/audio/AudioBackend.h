#pragma once
// Where sound goes. The mixer (Mixer.h) keeps the state of every voice (what plays, where it is)
// and tells a back end about starts, changes and stops; a back end that makes sound follows
// along. Headless runs and tests use the NullBackend, which makes no sound and records what was
// played so tests can read it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip;

// One playing sound: the clip of a source, or a one-shot laid over it.
struct AudioVoice {
    uint64_t id = 0;
    std::string clip;  // resource path of the clip
    std::string file;  // the sound file, empty for a placeholder
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool oneShot = false;
    float time = 0;  // playback position in seconds
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void startVoice(const AudioVoice& voice) = 0;
    // Volume, pitch, loop, pause or position changed.
    virtual void updateVoice(const AudioVoice& voice) = 0;
    virtual void stopVoice(uint64_t id) = 0;
    // Once per frame, after the mixer advanced its voices.
    virtual void update(double /*realSeconds*/) {}
    // Length of a clip in seconds; a back end that decodes files may know more than the header
    // reading of the resources (0 = unknown or no sound).
    virtual float clipLength(const AudioClip& clip);
};

class NullBackend : public AudioBackend {
public:
    // Every start, in order.
    struct Played {
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        float time = 0;  // where it started
        bool oneShot = false;
    };

    void startVoice(const AudioVoice& voice) override;
    void updateVoice(const AudioVoice& voice) override;
    void stopVoice(uint64_t id) override;

    const std::vector<Played>& played() const { return played_; }
    // Voices started and not stopped yet.
    const std::vector<AudioVoice>& voices() const { return voices_; }
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
    std::vector<AudioVoice> voices_;
};

}  // namespace engine
