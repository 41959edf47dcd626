/*
 * Plays the mixer's voices through an SDL audio device. Clips are converted once to stereo floats
 * at the device's rate and cached; a voice holds a share of its clip and a fractional position in
 * it. SDL calls callback() on its own audio thread, where mix() adds up the voices while the game
 * starts, updates and stops them, so voices_ is touched only under mutex_. clips_ has no lock and
 * is left to the thread that starts voices and asks for lengths.
 */
#include "frontend/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace frontend {

namespace {
constexpr double kResyncSeconds = 0.1;
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::openDevice(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound output: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::callback;
    // Built before the device is opened because the callback needs its address; moving the
    // unique_ptr out later does not change that address.
    auto backend = std::make_unique<SdlAudioBackend>(want.freq);
    want.userdata = backend.get();
    // The device converts from our format; only its rate may differ.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = std::string("no sound output: ") + SDL_GetError();
        return nullptr;
    }
    // The device opens paused, so rate_ can be set before the first callback runs. Clips are
    // converted to this rate, so none may be loaded before it is known.
    backend->rate_ = have.freq;
    backend->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(int rate) : rate_(rate) {}

// Closing the device waits for a running callback to finish. It happens before the members are
// destroyed, so mix() cannot meet a voice map that is already gone.
SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);
}

std::shared_ptr<const SdlAudioBackend::Samples> SdlAudioBackend::load(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = clips_.find(file); it != clips_.end()) return it->second;
    std::shared_ptr<Samples> out;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, rate_) >= 0) {
            // SDL converts in place, so the buffer needs room for the largest stage. One second of
            // 16-bit mono at 24 kHz is 48,000 bytes; as stereo floats at 48 kHz it is 384,000
            // bytes, or 96,000 floats.
            std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
            std::memcpy(work.data(), buf, len);
            cvt.buf = work.data();
            cvt.len = static_cast<int>(len);
            if (SDL_ConvertAudio(&cvt) == 0) {
                out = std::make_shared<Samples>();
                out->stereo.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
                std::memcpy(out->stereo.data(), work.data(), out->stereo.size() * sizeof(float));
            }
        }
        SDL_FreeWAV(buf);
    }
    if (!out) engine::logWarning("audio", "cannot play ", file, ": ", SDL_GetError());
    // Failures are stored as null as well, so a bad file is read and warned about once.
    clips_[file] = out;
    return out;
}

// Takes no lock itself: a voice that is already in voices_ may be passed only while mutex_ is
// held.
void SdlAudioBackend::apply(Voice& v, const engine::AudioVoice& from, bool start) const {
    v.volume = std::clamp(from.volume, 0.0f, 1.0f);
    v.pitch = std::max(0.0f, from.pitch);
    v.loop = from.loop;
    v.paused = from.paused;
    // The mixer counts time by frames and we by samples; follow its position only when it was
    // moved on purpose, so a fade that changes the volume every frame does not make the sound skip.
    double wanted = static_cast<double>(from.time) * rate_;
    // At 48,000 Hz the tolerance is 4,800 frames. If the mixer says 2.0 s (96,000) and the voice
    // is at 97,000 it plays on undisturbed; if the voice is at 10,000 it jumps.
    if (start || std::fabs(wanted - v.position) > kResyncSeconds * rate_) v.position = wanted;
}

void SdlAudioBackend::startVoice(const engine::AudioVoice& voice) {
    // Loading happens before the lock is taken, so reading and converting a file does not hold up
    // the audio thread.
    auto samples = load(voice.file);
    if (!samples || samples->frames() == 0) return;  // placeholders and unreadable clips are silent
    Voice v;
    v.samples = std::move(samples);
    apply(v, voice, true);
    std::lock_guard<std::mutex> lock(mutex_);
    voices_[voice.id] = v;
}

void SdlAudioBackend::updateVoice(const engine::AudioVoice& voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(voice.id);
    // An unknown id is normal here: the clip was silent, or a one-shot has ended and mix() has
    // already dropped it.
    if (it != voices_.end()) apply(it->second, voice, false);
}

void SdlAudioBackend::stopVoice(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(id);
}

float SdlAudioBackend::clipLength(const engine::AudioClip& clip) {
    auto samples = load(clip.file);
    if (!samples) return AudioBackend::clipLength(clip);
    // Frames and rate_ are both at the device's rate, so the length is right whatever rate the
    // file had: 96,000 frames at 48,000 Hz are 2 seconds.
    return static_cast<float>(samples->frames()) / static_cast<float>(rate_);
}

size_t SdlAudioBackend::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

// Adds to `out` rather than overwriting it, so the caller must pass zeroed room for 2 * frames
// floats. A paused voice, or one with pitch 0, takes neither branch and keeps its position.
void SdlAudioBackend::mix(float* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<float>& s = v.samples->stereo;
        const double length = static_cast<double>(v.samples->frames());
        bool ended = false;
        if (!v.paused && v.volume > 0 && v.pitch > 0) {
            for (int f = 0; f < frames; ++f) {
                if (v.position >= length) {
                    if (!v.loop) {
                        ended = true;
                        break;
                    }
                    // The remainder keeps the overshoot, so a loop stays in time at pitches other
                    // than 1. The length is not zero here, since startVoice() turns empty clips
                    // away.
                    v.position = std::fmod(v.position, length);
                }
                size_t i = static_cast<size_t>(v.position);
                // The neighbour used for blending: after the last frame a loop takes frame 0,
                // which joins the ends smoothly, and a one-shot repeats the last frame rather than
                // reading past the end.
                size_t j = i + 1 < v.samples->frames() ? i + 1 : (v.loop ? 0 : i);
                float t = static_cast<float>(v.position - static_cast<double>(i));
                // At position 10.25 the result is three quarters of frame 10 and one quarter of
                // frame 11, scaled by the volume.
                out[2 * f] += v.volume * (s[2 * i] + (s[2 * j] - s[2 * i]) * t);
                out[2 * f + 1] += v.volume * (s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * t);
                v.position += v.pitch;
            }
        } else if (!v.paused && v.pitch > 0) {
            v.position += static_cast<double>(v.pitch) * frames;  // silent, but time goes on
            ended = v.position >= length && !v.loop;
            if (v.loop && length > 0) v.position = std::fmod(v.position, length);
        }
        // A finished one-shot stays quiet until the mixer stops it; drop its samples now.
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

void SdlAudioBackend::callback(void* self, Uint8* stream, int bytes) {
    // SDL does not clear the buffer, and mix() only adds to it; without this, old data would be
    // heard.
    std::memset(stream, 0, static_cast<size_t>(bytes));
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A stereo float frame is 8 bytes, so 8,192 bytes make 1,024 frames.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    float* out = reinterpret_cast<float*>(stream);
    backend->mix(out, frames);
    // Limited only after all voices are summed: 0.8 and 0.7 together give 1.5, which becomes 1.0.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace frontend
