#pragma once
// A sound emitter on an object: one clip with volume, pitch and loop, plus one-shots laid over
// it. The world's Mixer advances it (real time x pitch) and tells the back end.
//
// play() starts the clip from its beginning, whatever played before. A clip of no known length
// (a placeholder: the art is not ours yet) counts as played and stops at once unless it loops;
// a looping one stays playing at time 0. Switching the object off stops the source; switching
// it on plays the clip again when playOnAwake is set. Playing on an inactive object is refused
// with a warning.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace engine {

struct AudioClip;
class Mixer;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // Changing the clip stops what plays.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const AudioClip* clip() const { return clip_.get(); }
    const std::shared_ptr<const AudioClip>& clipHandle() const { return clip_; }
    // The clip's name: its resource path without the folders ("" without a clip).
    std::string clipName() const;

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);    // 0 or below holds the playback position
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Playback position in seconds (0 when stopped); setTime is clamped to the clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);
    // The clip's length in seconds (0 when unknown).
    float length() const;
    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    void play();
    void stop();  // the clip and the one-shots
    void pause();
    void unPause();
    // Plays `clip` once over whatever plays, at volume() x volumeScale; time and isPlaying keep
    // describing the source's own clip.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    size_t oneShotCount() const { return oneShots_.size(); }

    // Used by the Mixer.
    void advance(float realSeconds, uint64_t frame);
    void stopVoices(AudioBackend& backend);
    void startVoices(AudioBackend& backend);

    void describe(nlohmann::json& out) const override;

protected:
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onRemoved() override;

private:
    struct OneShot {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        double time = 0;
        float length = 0;
        uint64_t startedFrame = 0;
    };

    Mixer* mixer(bool create);
    bool canPlay(const char* what) const;
    AudioVoice voice() const;
    AudioVoice voice(const OneShot& shot) const;
    void changed();
    void stopClip();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    uint64_t voiceId_ = 0;
    uint64_t startedFrame_ = 0;
    bool registered_ = false;
    std::vector<OneShot> oneShots_;
};

// Makes "AudioSource" usable in templates: { "type": "AudioSource", "clip": "<path>",
// "volume": 1, "pitch": 1, "loop": false, "playOnAwake": true }. Call once at start-up.
void registerAudioComponents();

}  // namespace engine
