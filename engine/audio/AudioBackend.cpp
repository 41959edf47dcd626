/*
 * Implements the silent back end: a start is logged in played_ and also held in voices_ until its
 * stop.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

#include "engine/resources/Resources.h"

namespace engine {

float AudioBackend::clipLength(const AudioClip& clip) { return clip.length; }

void NullBackend::startVoice(const AudioVoice& voice) {
    played_.push_back({voice.clip, voice.volume, voice.pitch, voice.loop, voice.time, voice.oneShot});
    voices_.push_back(voice);
}

void NullBackend::updateVoice(const AudioVoice& voice) {
    // An id that was not started or is already stopped matches nothing and changes nothing.
    for (auto& v : voices_)
        if (v.id == voice.id) v = voice;
}

void NullBackend::stopVoice(uint64_t id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const AudioVoice& v) { return v.id == id; }),
                  voices_.end());
}

}  // namespace engine
