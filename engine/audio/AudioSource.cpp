/*
 * Keeps the playback state of one emitter, its own clip plus a list of one-shots, and mirrors it
 * to the mixer's back end as voices with ids. play() and playOneShot() take an id from the mixer
 * and start a voice; setters and pause() send the new state; stop() or reaching the end retires
 * it. The position is counted here in advance(), so the end of a clip does not depend on the back
 * end's own playback.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

AudioSource::~AudioSource() {
    if (Mixer* m = mixer(false)) stopVoices(m->backend());
}

// Null when the object is in no world, or when create is false and the world has no mixer yet. The
// first call with create also registers this source, once, so a source that has not played is not
// advanced.
Mixer* AudioSource::mixer(bool create) {
    World* w = worldIfAttached();
    if (!w) return nullptr;
    Mixer* m = create ? &w->service<Mixer>() : w->findService<Mixer>();
    if (m && create && !registered_) {
        registered_ = true;
        m->add(this);
    }
    return m;
}

// ---- settings ---------------------------------------------------------------------------------

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    stopClip();
    clip_ = std::move(clip);
}

std::string AudioSource::clipName() const { return clip_ ? Resources::leafName(clip_->path) : std::string(); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    changed();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    changed();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    changed();
}

void AudioSource::setTime(float seconds) {
    float len = length();
    time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(len));
    changed();
}

float AudioSource::length() const {
    // The mixer asks the back end, which may know the length better than the clip does; without a
    // mixer the clip's own value stands.
    World* w = worldIfAttached();
    Mixer* m = w ? w->findService<Mixer>() : nullptr;
    if (!clip_) return 0;
    return m ? m->clipLength(clip_.get()) : std::max(0.0f, clip_->length);
}

// ---- voices -----------------------------------------------------------------------------------

AudioVoice AudioSource::voice() const {
    AudioVoice v;
    v.id = voiceId_;
    v.clip = clip_ ? clip_->path : std::string();
    v.file = clip_ ? clip_->file : std::string();
    v.volume = volume_;
    v.pitch = pitch_;
    v.loop = loop_;
    v.paused = paused_;
    v.time = static_cast<float>(time_);
    return v;
}

// loop and paused keep their false defaults: a one-shot runs through even while the source's clip
// loops or is paused.
AudioVoice AudioSource::voice(const OneShot& shot) const {
    AudioVoice v;
    v.id = shot.id;
    v.clip = shot.clip->path;
    v.file = shot.clip->file;
    v.volume = shot.volume;
    v.pitch = pitch_;
    v.oneShot = true;
    v.time = static_cast<float>(shot.time);
    return v;
}

void AudioSource::changed() {
    if (!playing_) return;
    if (Mixer* m = mixer(false)) m->backend().updateVoice(voice());
}

bool AudioSource::canPlay(const char* what) const {
    if (gameObject() && gameObject()->activeInHierarchy() && alive()) return true;
    logWarning("audio", what, " refused: the audio source of '", name(), "' is not active");
    return false;
}

// The voice must be stopped while voiceId_ still names it, so play() calls this before taking a
// new id.
void AudioSource::stopClip() {
    if (playing_)
        if (Mixer* m = mixer(false)) m->backend().stopVoice(voiceId_);
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

// Leaves playing_, the positions and the one-shots as they are, so startVoices() can take the same
// voices up on another back end.
void AudioSource::stopVoices(AudioBackend& backend) {
    if (playing_) backend.stopVoice(voiceId_);
    for (auto& s : oneShots_) backend.stopVoice(s.id);
}

void AudioSource::startVoices(AudioBackend& backend) {
    if (playing_) backend.startVoice(voice());
    for (auto& s : oneShots_) backend.startVoice(voice(s));
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    stopClip();
    if (!clip_) return;
    Mixer* m = mixer(true);
    voiceId_ = m->newVoiceId();
    playing_ = true;
    paused_ = false;
    time_ = 0;
    startedFrame_ = world().time().frameCount;
    m->backend().startVoice(voice());
    // The start is sent before this test, so a clip without a length still shows up in
    // NullBackend::played().
    if (!loop_ && length() <= 0) stopClip();
}

void AudioSource::stop() {
    stopClip();
    if (Mixer* m = mixer(false))
        for (auto& s : oneShots_) m->backend().stopVoice(s.id);
    oneShots_.clear();
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (Mixer* m = mixer(false)) m->backend().updateVoice(voice());
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (Mixer* m = mixer(false)) m->backend().updateVoice(voice());
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!canPlay("playOneShot") || !clip) return;
    Mixer* m = mixer(true);
    OneShot shot;
    shot.id = m->newVoiceId();
    shot.clip = std::move(clip);
    // Fixed at the start: volume_ 0.5 with a scale of 3 gives 1.5, held to 1, and a later
    // setVolume() does not reach it.
    shot.volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
    shot.length = m->clipLength(shot.clip.get());
    shot.startedFrame = world().time().frameCount;
    m->backend().startVoice(voice(shot));
    if (shot.length <= 0) {
        m->backend().stopVoice(shot.id);
        return;
    }
    oneShots_.push_back(std::move(shot));
}

void AudioSource::advance(float realSeconds, uint64_t frame) {
    double step = std::max(0.0f, realSeconds * pitch_);
    // startedFrame_ keeps a clip started in this very frame from losing its beginning to time that
    // passed before play().
    if (playing_ && !paused_ && startedFrame_ != frame) {
        double len = length();
        time_ += step;
        if (len <= 0) time_ = 0;  // a looping clip of no known length stands at its start
        else if (time_ >= len) {
            // The overshoot carries over: at 1.9 s of a 2 s clip, a step of 0.25 gives 2.15 and
            // wraps to 0.15.
            if (loop_) time_ = std::fmod(time_, len);
            else stopClip();
        }
    }
    // One-shots move on even when the clip is paused or stopped, at the source's current pitch.
    if (oneShots_.empty()) return;
    Mixer* m = mixer(false);
    for (auto& s : oneShots_)
        if (s.startedFrame != frame) s.time += step;
    // This predicate has a side effect, which works because remove_if asks once per element: each
    // ended one-shot gets one stopVoice().
    auto ended = [&](const OneShot& s) {
        if (s.time < s.length) return false;
        if (m) m->backend().stopVoice(s.id);
        return true;
    };
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), ended), oneShots_.end());
}

// ---- lifecycle and dump -----------------------------------------------------------------------

void AudioSource::onObjectActivated() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onObjectDeactivated() { stop(); }

void AudioSource::onRemoved() { stop(); }

void AudioSource::describe(nlohmann::json& out) const {
    nlohmann::json s;
    s["clip"] = clip_ ? clip_->path : std::string();
    s["volume"] = volume_;
    s["pitch"] = pitch_;
    s["loop"] = loop_;
    s["playing"] = isPlaying();
    s["time"] = time();
    s["length"] = length();
    if (!out.contains("audioSources")) out["audioSources"] = nlohmann::json::array();
    out["audioSources"].push_back(std::move(s));
    // Joined over the sources of the object: one that plays keeps the flag true when a later one
    // is silent.
    out["audioPlaying"] = out.value("audioPlaying", false) || isPlaying();
}

void registerAudioComponents() {
    Resources::registerComponent("AudioSource", [](GameObject& object, const nlohmann::json& data) -> Component* {
        // A field of the wrong type refuses the whole template (the loader names file and field).
        std::string clip = templateField(data, "clip", std::string());
        float volume = templateField(data, "volume", 1.0f), pitch = templateField(data, "pitch", 1.0f);
        bool loop = templateField(data, "loop", false), playOnAwake = templateField(data, "playOnAwake", true);
        // The fields are read before the component is added, so a refused template gets no
        // half-set source.
        auto* s = object.addComponent<AudioSource>();
        if (!clip.empty()) s->setClip(Resources::audioClip(clip));
        s->setVolume(volume);
        s->setPitch(pitch);
        s->setLoop(loop);
        s->setPlayOnAwake(playOnAwake);
        return s;
    });
}

}  // namespace engine
