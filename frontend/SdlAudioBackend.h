#pragma once
// Sound output through SDL audio for the engine's Mixer. WAV clips under the data folder are
// decoded once, converted to the device's rate as stereo floats, and mixed in the audio
// callback: each voice at its volume, its pitch by reading the samples faster or slower (linear
// interpolation), looping or paused as the mixer says. A placeholder clip, or one that cannot be
// decoded (OGG is not read yet), plays silence.
//
// Only the window installs it; headless runs keep the engine's NullBackend.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace frontend {

class SdlAudioBackend : public engine::AudioBackend {
public:
    // Opens the default output device; nullptr with `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> openDevice(std::string& error);
    // Without a device, at `rate` frames a second: mix() is then called by hand (tests).
    explicit SdlAudioBackend(int rate);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void startVoice(const engine::AudioVoice& voice) override;
    void updateVoice(const engine::AudioVoice& voice) override;
    void stopVoice(uint64_t id) override;
    float clipLength(const engine::AudioClip& clip) override;

    // Adds the playing voices into `out` (interleaved stereo, `frames` frames), which the
    // caller cleared.
    void mix(float* out, int frames);
    int rate() const { return rate_; }
    size_t voiceCount() const;

private:
    struct Samples {
        std::vector<float> stereo;  // interleaved left/right at rate_
        size_t frames() const { return stereo.size() / 2; }
    };
    struct Voice {
        std::shared_ptr<const Samples> samples;
        double position = 0;  // in frames
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
    };

    std::shared_ptr<const Samples> load(const std::string& file);
    void apply(Voice& v, const engine::AudioVoice& from, bool start) const;
    static void callback(void* self, Uint8* stream, int bytes);

    int rate_;
    SDL_AudioDeviceID device_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Samples>> clips_;  // by file; null: unreadable
    std::map<uint64_t, Voice> voices_;
};

}  // namespace frontend
