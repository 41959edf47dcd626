// The battle's one way to play an effect. A held slot drops every request until its hold ends,
// so a mass event (an area hit on dozens of monsters) starts each sound once per 0.02 s of game
// time instead of taking every effect source in one frame.

#include "battle/field/GameScene.h"
#include "battle/field/sound/BattleSoundCues.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/scene/World.h"

// The slot number indexes both the hold flags and the clip names. The volume passed in is a share
// of the player's effect volume: 0.8 with a setting of 0.5 plays at 0.4. Only a limitcheck of
// exactly 1 asks for a hold.
void GameScene::SoundSFX_Make(int limitcheck, int soundNum, float vol, bool loop, float pitch) {
    // An unknown slot is dropped silently, before either array is indexed.
    if (soundNum < 0 || soundNum >= eSound_Count) return;
    // This test ignores limitcheck, so a request that asks for no hold is still dropped while an
    // earlier one holds the slot.
    if (SoundLimitCheck[soundNum]) return;
    Singleton& s = S();
    s.PlaySFX(s.SoundName_SFX[soundNum], s.SFXVolume * vol, loop, pitch);
    SoundLimitCheck[soundNum] = true;
    // A hold needs the routine to end it. Without an active object to run it on, the flag is
    // cleared at once, or the slot could stay silent for good.
    if (limitcheck == 1 && gameObject() && gameObject()->activeInHierarchy())
        startRoutine(SoundSFX_Limit(0.02f, soundNum));
    else
        SoundLimitCheck[soundNum] = false;
}

// Takes its arguments by value, so they live on in the coroutine while it waits. It has to run to
// its end, because a held slot is released only here.
engine::Routine GameScene::SoundSFX_Limit(float time, int num) {
    co_await engine::wait::seconds(time);
    SoundLimitCheck[num] = false;
}

// Same rules as SoundSFX_Make, including the range check and the hold; it adds nothing of its own.
void GameScene::SoundSFX_Input(int limitCheck, int soundnum, float volume, bool repeat, float pitch) {
    SoundSFX_Make(limitCheck, soundnum, volume, repeat, pitch);
}

// Looks the cue up by name in the table and plays each matching row. A name without a row plays
// nothing and logs nothing. The cue must not be null, as it is turned into a string.
void GameScene::PlayCue(const char* cue) {
    const std::string name = cue;
    // The scan doesn't stop at the first match, so one cue can layer several sounds. They need
    // different slots if the first is held, or the second is dropped. A pitch of 0 or less in the
    // table means the sound follows the game speed: at speed 2 it plays at pitch 2.
    for (const BattleSoundCue& c : kBattleSoundCues)
        if (name == c.cue) SoundSFX_Make(c.held ? 1 : 0, c.slot, c.volume, false, c.pitch > 0 ? c.pitch : GameSpeed);
}

void GameScene::SoundSFX_Merge(int level) {
    // The pitch climbs with the level: level 1 gives 0.85, level 4 gives 1.0 and level 6 gives
    // 1.1. No hold is asked for, so quick merges in a row can each be heard.
    SoundSFX_Make(0, eSound_영웅합체, 0.8f, false, 0.8f + 0.05f * static_cast<float>(level));
    // From level 5 a second sound is laid over the first, in its own slot and at a fixed pitch.
    if (level >= 5) SoundSFX_Make(0, eSound_영웅합체Max, 0.06f, false, 1);
}

// This method and those below it, down to the world boss ones, pass their own name as the cue.
// Volume, pitch, slot and hold all come from the table, so a sound is tuned there and not here.
// Renaming a cue means changing the string and its table row together, as a mismatch is just
// silence.
void GameScene::SoundSFX_Attack_Sword() { PlayCue("SoundSFX_Attack_Sword"); }
void GameScene::SoundSFX_Attack_Archer() { PlayCue("SoundSFX_Attack_Archer"); }
void GameScene::SoundSFX_Attack_Wizard() { PlayCue("SoundSFX_Attack_Wizard"); }
void GameScene::SoundSFX_Attack_Gun() { PlayCue("SoundSFX_Attack_Gun"); }
void GameScene::SoundSFX_Attack_Punch() { PlayCue("SoundSFX_Attack_Punch"); }
void GameScene::SoundSFX_Hero1_Skill1() { PlayCue("SoundSFX_Hero1_Skill1"); }
void GameScene::SoundSFX_Hero2_Skill1() { PlayCue("SoundSFX_Hero2_Skill1"); }
void GameScene::SoundSFX_Hero3_Skill1() { PlayCue("SoundSFX_Hero3_Skill1"); }
void GameScene::SoundSFX_Hero4_Skill1() { PlayCue("SoundSFX_Hero4_Skill1"); }
void GameScene::SoundSFX_Hero5_Skill1() { PlayCue("SoundSFX_Hero5_Skill1"); }
// A second skill has a cue of its own, so it can be tuned apart from the first.
void GameScene::SoundSFX_Hero5_Skill2() { PlayCue("SoundSFX_Hero5_Skill2"); }
void GameScene::SoundSFX_Hero6_Skill1() { PlayCue("SoundSFX_Hero6_Skill1"); }
void GameScene::SoundSFX_Hero7_Skill1() { PlayCue("SoundSFX_Hero7_Skill1"); }
void GameScene::SoundSFX_Hero8_Skill1() { PlayCue("SoundSFX_Hero8_Skill1"); }
void GameScene::SoundSFX_Hero9_Skill1() { PlayCue("SoundSFX_Hero9_Skill1"); }
void GameScene::SoundSFX_Hero10_Skill1() { PlayCue("SoundSFX_Hero10_Skill1"); }
void GameScene::SoundSFX_Hero11_Skill1() { PlayCue("SoundSFX_Hero11_Skill1"); }
void GameScene::SoundSFX_Hero12_Skill1() { PlayCue("SoundSFX_Hero12_Skill1"); }
void GameScene::SoundSFX_Hero13_Skill1() { PlayCue("SoundSFX_Hero13_Skill1"); }
void GameScene::SoundSFX_Hero14_Skill1() { PlayCue("SoundSFX_Hero14_Skill1"); }
void GameScene::SoundSFX_Hero15_Skill1() { PlayCue("SoundSFX_Hero15_Skill1"); }
void GameScene::SoundSFX_Hero16_Skill1() { PlayCue("SoundSFX_Hero16_Skill1"); }
void GameScene::SoundSFX_Hero17_Skill1() { PlayCue("SoundSFX_Hero17_Skill1"); }
void GameScene::SoundSFX_Hero18_Skill1() { PlayCue("SoundSFX_Hero18_Skill1"); }
void GameScene::SoundSFX_Hero19_Skill1() { PlayCue("SoundSFX_Hero19_Skill1"); }
void GameScene::SoundSFX_Hero20_Skill1() { PlayCue("SoundSFX_Hero20_Skill1"); }
void GameScene::SoundSFX_Hero21_Skill1() { PlayCue("SoundSFX_Hero21_Skill1"); }
void GameScene::SoundSFX_Hero21_Skill2() { PlayCue("SoundSFX_Hero21_Skill2"); }
void GameScene::SoundSFX_Hero22_Skill1() { PlayCue("SoundSFX_Hero22_Skill1"); }
void GameScene::SoundSFX_Hero24_Skill1() { PlayCue("SoundSFX_Hero24_Skill1"); }
void GameScene::SoundSFX_Hero27_Skill1() { PlayCue("SoundSFX_Hero27_Skill1"); }
void GameScene::SoundSFX_Hero27_Skill2() { PlayCue("SoundSFX_Hero27_Skill2"); }
void GameScene::SoundSFX_Hero28_Skill1() { PlayCue("SoundSFX_Hero28_Skill1"); }
void GameScene::SoundSFX_Hero29_Skill1() { PlayCue("SoundSFX_Hero29_Skill1"); }
void GameScene::SoundSFX_Hero31_Skill1() { PlayCue("SoundSFX_Hero31_Skill1"); }
void GameScene::SoundSFX_Hero32_Skill1() { PlayCue("SoundSFX_Hero32_Skill1"); }
void GameScene::SoundSFX_Hero33_Skill1() { PlayCue("SoundSFX_Hero33_Skill1"); }
void GameScene::SoundSFX_Hero34_Skill1() { PlayCue("SoundSFX_Hero34_Skill1"); }
void GameScene::SoundSFX_Hero35_Skill1() { PlayCue("SoundSFX_Hero35_Skill1"); }
void GameScene::SoundSFX_Hero36_Skill1() { PlayCue("SoundSFX_Hero36_Skill1"); }
void GameScene::SoundSFX_Artifact15() { PlayCue("SoundSFX_Artifact15"); }
void GameScene::SoundSFX_Artifact16() { PlayCue("SoundSFX_Artifact16"); }
// The spelling "Sumon" is part of the lookup key and has to match the table letter for letter.
void GameScene::SoundSFX_Boss_Sumon() { PlayCue("SoundSFX_Boss_Sumon"); }
void GameScene::SoundSFX_Boss_Sumon2() { PlayCue("SoundSFX_Boss_Sumon2"); }
void GameScene::SoundSFX_Boss1_Skill1() { PlayCue("SoundSFX_Boss1_Skill1"); }
void GameScene::SoundSFX_Boss2_Skill1() { PlayCue("SoundSFX_Boss2_Skill1"); }
void GameScene::SoundSFX_Boss3_Skill1() { PlayCue("SoundSFX_Boss3_Skill1"); }
void GameScene::SoundSFX_Boss3_Skill2() { PlayCue("SoundSFX_Boss3_Skill2"); }
void GameScene::SoundSFX_Boss3_Skill3() { PlayCue("SoundSFX_Boss3_Skill3"); }
void GameScene::SoundSFX_Boss4_Skill1() { PlayCue("SoundSFX_Boss4_Skill1"); }
void GameScene::SoundSFX_Boss4_Skill2() { PlayCue("SoundSFX_Boss4_Skill2"); }
void GameScene::SoundSFX_Boss4_Skill3() { PlayCue("SoundSFX_Boss4_Skill3"); }
void GameScene::SoundSFX_Boss6_Skill1() { PlayCue("SoundSFX_Boss6_Skill1"); }
void GameScene::SoundSFX_Boss7_Skill1() { PlayCue("SoundSFX_Boss7_Skill1"); }
void GameScene::SoundSFX_Boss8_Skill1() { PlayCue("SoundSFX_Boss8_Skill1"); }
void GameScene::SoundSFX_Boss8_Skill2() { PlayCue("SoundSFX_Boss8_Skill2"); }
void GameScene::SoundSFX_Boss10_Skill1() { PlayCue("SoundSFX_Boss10_Skill1"); }
void GameScene::SoundSFX_Boss10_Skill2() { PlayCue("SoundSFX_Boss10_Skill2"); }
void GameScene::SoundSFX_WorldBoss1_Skill1() { PlayCue("SoundSFX_WorldBoss1_Skill1"); }
void GameScene::SoundSFX_WorldBoss1_Skill2() { PlayCue("SoundSFX_WorldBoss1_Skill2"); }
void GameScene::SoundSFX_WorldBoss2_Skill1() { PlayCue("SoundSFX_WorldBoss2_Skill1"); }

// Goes straight to the singleton, so the battle's slot holds don't apply to button clicks.
void GameScene::ButtonSound() { S().ButtonSoundSFX(); }

// The battle asks for its music slot; the lobby's clip is the same, so the music runs on.
void GameScene::ChangeBattleMusic() { S().ChangeBGM(S().SoundName_BGM[1], false, nullptr); }
