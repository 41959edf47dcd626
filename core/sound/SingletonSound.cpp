// The global manager's sound service. Effects go to one of a fixed number of sources: a free one,
// or else the non-looping one nearest its end, so a burst of effects never allocates.

#include <filesystem>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/sound/SoundService.h"
#include "core/sound/SoundSlots.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventTrigger.h"
#include "platform/save/SaveStore.h"

using engine::AudioSource;

// Loads names and clips before it looks for the game object, so a manager without one still has
// its clip tables but gets no sources. The sound methods then find nothing to play on and return
// quietly.
void SoundSetup(Singleton& s) {
    for (int i = 0; i < eSound_Count; ++i) {
        s.SoundName_SFX[i] = std::string(kSoundNameSFX[i]);
        s.SFXs[i] = engine::Resources::audioClip("5Sound/SFX/" + s.SoundName_SFX[i]);
    }
    for (int i = 0; i < 2; ++i) {
        s.SoundName_BGM[i] = std::string(kSoundNameBGM[i]);
        s.BGMs[i] = engine::Resources::audioClip("5Sound/BGM/" + s.SoundName_BGM[i]);
    }
    engine::GameObject* obj = s.gameObject();
    if (!obj) return;

    // Has to be set before the volume below is worked out: a saved volume of 0.5 reaches the
    // source as 0.2.
    s.BGMVolumeC = 0.4f;
    auto* bgm = obj->addComponent<AudioSource>();
    bgm->setPlayOnAwake(false);
    bgm->setVolume(s.BGMVolume * s.BGMVolumeC);
    bgm->setLoop(true);
    bgm->setClip(s.BGMs[0]);
    s.BGMsource = bgm;
    // Play-on-awake is off, so the music is started by hand, and only on an active object.
    if (obj->activeInHierarchy()) bgm->play();

    s.SFXsource.clear();
    for (int i = 0; i < s.AudioSourceCount; ++i) {
        auto* src = obj->addComponent<AudioSource>();
        src->setPlayOnAwake(false);
        src->setVolume(s.SFXVolume);
        // The list doesn't keep a source alive; get() can return null later, which is why each
        // user of it checks.
        s.SFXsource.emplace_back(src);
    }
}

// Chooses in three steps: the first idle source, then the non-looping one that has played the
// largest share of its clip, then the first in the list. The result can be null, so callers must
// check it.
AudioSource* Singleton::GetEmptySource() {
    AudioSource* best = nullptr;
    // Below any real share, so a clip that has only just started at 0 can still be chosen.
    float bestFraction = -1;
    for (auto& weak : SFXsource) {
        AudioSource* src = weak.get();
        if (!src) continue;
        if (!src->isPlaying()) return src;
        if (src->loop()) continue;
        float len = src->length();
        // Compares shares, not seconds left: 0.9 s into a 1 s clip (0.9) goes before 1 s into a 4
        // s clip (0.25). A clip without length counts as finished, which also avoids dividing by
        // zero.
        float fraction = len > 0 ? src->time() / len : 1;
        // Ties keep the earlier source.
        if (fraction > bestFraction) {
            bestFraction = fraction;
            best = src;
        }
    }
    if (best) return best;
    // Reached when no source is idle and the live ones all loop; the first one then gives up its
    // loop.
    return SFXsource.empty() ? nullptr : SFXsource[0].get();
}

// Finds the clip by the last part of its path, so callers pass a name from SoundName_SFX and not a
// slot number. Slots with the same name hold the same clip, so stopping at the first match is
// enough. An unknown name plays nothing.
void Singleton::PlaySFX(const std::string& name, float volume, bool loop, float pitch) {
    ClipRef clip;
    for (const ClipRef& c : SFXs)
        if (c && engine::Resources::leafName(c->path) == name) {
            clip = c;
            break;
        }
    if (!clip) return;
    AudioSource* src = GetEmptySource();
    if (!src) return;
    // A source keeps the settings of its last effect, so loop, pitch and volume are set again for
    // each play.
    src->setLoop(loop);
    src->setPitch(pitch);
    src->setClip(clip);
    src->setVolume(volume);
    src->play();
}

void Singleton::ButtonSoundSFX() { PlaySFX(SoundName_SFX[eSound_ButtonTouch], SFXVolume * 0.6f, false, 1); }

// Each call adds one more listener, so call it once per button; two calls would play the click
// twice. An existing trigger is reused.
void Singleton::AddEventTrggerMake_ButtonSoundSFX_Up(engine::GameObject* button) {
    if (!button) return;
    auto* trigger = button->getComponent<engine::EventTrigger>();
    if (!trigger) trigger = button->addComponent<engine::EventTrigger>();
    trigger->pointerUp.add([](const engine::PointerEvent&) {
        // The manager is looked up at the time of the touch, since the button may outlive the one
        // that was live when the listener was added.
        if (Singleton::instance) Singleton::instance->ButtonSoundSFX();
    });
}

void Singleton::AddEventTrggerMake_ButtonSoundSFX(engine::GameObject* button) {
    if (!button) return;
    auto* trigger = button->getComponent<engine::EventTrigger>();
    if (!trigger) trigger = button->addComponent<engine::EventTrigger>();
    trigger->pointerDown.add([](const engine::PointerEvent&) {
        if (Singleton::instance) Singleton::instance->ButtonSoundSFX();
    });
}

void Singleton::ChangeBGM(const std::string& name, bool /*isSmooth*/, std::function<void()> /*callback*/) {
    // Every caller switches at once; the smooth change and its callback are not used.
    ClipRef found;
    for (const ClipRef& c : BGMs)
        if (c && engine::Resources::leafName(c->path) == name) found = c;  // the last match wins
    AudioSource* src = BGMsource.get();
    if (!found || !src) return;
    if (src->clip() && src->clipName() == name) return;  // the running clip carries on
    src->setClip(found);
    if (src->gameObject() && src->gameObject()->activeInHierarchy()) src->play();
}

// Uses the value as given: BGMVolumeC is not applied here, and neither BGMVolume nor the save is
// changed.
void Singleton::changeBGMVolume(float volume) {
    if (AudioSource* src = BGMsource.get()) src->setVolume(volume);
}

// Without a world the preference is skipped, but the sources still change.
void Singleton::changeSFXVolume(float volume) {
    if (engine::World* w = worldIfAttached()) {
        w->preferences().setFloat("volumeSFX", volume);
        w->preferences().flush();
    }
    for (auto& weak : SFXsource)
        if (AudioSource* src = weak.get()) src->setVolume(volume);
}

// Stops each source holding that clip, including those started through another slot with the same
// name.
void Singleton::StopSFXByName(const std::string& name) {
    for (auto& weak : SFXsource)
        if (AudioSource* src = weak.get(); src && src->clipName() == name) src->stop();
}

void Singleton::StopBGM() {
    if (AudioSource* src = BGMsource.get()) src->stop();
}

void Singleton::SetPitch(float pitch) {
    if (AudioSource* src = BGMsource.get()) src->setPitch(pitch);
}

// Without a world it takes the first track; a slot whose clip is missing gives an empty name.
std::string Singleton::GetRandomBGMName() {
    engine::World* w = worldIfAttached();
    int i = w ? w->random().range(0, static_cast<int>(BGMs.size())) : 0;
    return BGMs[i] ? engine::Resources::leafName(BGMs[i]->path) : std::string();
}

// A failed write is only logged, so the new volume still holds for this run.
void Singleton::SaveVolume(const std::string& key, float value) {
    engine::World* w = worldIfAttached();
    if (!w) return;
    platform::save::SaveStore& store =
        w->service<platform::save::SaveFiles>().open(std::filesystem::path(w->device().userDir()) / SavedFields::SaveFileName);
    if (!store.save(key, value)) engine::logError("sound", "볼륨 저장 실패: ", store.lastError());
}
