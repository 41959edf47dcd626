/*
 * Holds the clip names by slot number. SoundSetup copies them into the manager and loads each clip
 * from the effect or music folder under that name. Callers then take a name from its slot and hand
 * it to PlaySFX or ChangeBGM, which compare it with the file name of the loaded clips. A name is
 * therefore both the file to load and the key to find it by, and must match the file exactly.
 */
#include "core/sound/SoundSlots.h"

// The position must agree with the eSound_ constants, so inserting or removing a line in the
// middle moves each later sound to the wrong slot. Too many names won't compile, but too few will:
// the remaining slots become empty names. Names may repeat. Slots 66, 71 and 74 are all "Cast 10",
// so PlaySFX finds the clip at 66 for each of them, and StopSFXByName on one stops the others too.
const std::array<std::string_view, eSound_Count> kSoundNameSFX = {
    "Click (21)",  // 0
    "Pop (1)",  // 1
    "Pop (1)",  // 2
    "MagicMissleSoft_EnergyShoot",  // 3
    "SwordSlashLight_1",  // 4
    "Bow Handle 2_1",  // 5
    "Magic Whoosh 6",  // 6
    "gun_silenced_AR_sniper_shot_01",  // 7
    "SoftPunchMiddle_1",  // 8
    "Coins (21)",  // 9
    "Special & Powerup (51)",  // 10
    "LightningMissle2_Explosion",  // 11
    "Fantasy Click (1)",  // 12
    "Fantasy Click (1)",  // 13
    "Special & Powerup (15)",  // 14
    "Special & Powerup (11)",  // 15
    "Coins (1)",  // 16
    "Coins (15)",  // 17
    "Prize Chest (3)",  // 18
    "bullet_impact_rock_05",  // 19
    "SwordHit_1",  // 20
    "SwordSpinMiddle",  // 21
    "Wind Spell 1",  // 22
    "RoundHitCartoony",  // 23
    "SoftPunchMiddle_2",  // 24
    "CartoonyPunchExtream",  // 25
    "LiquidMissile_AcidShoot",  // 26
    "bow_crossbow_arrow_shoot_type1_07",  // 27
    "Positive Effect 10",  // 28
    "Buff Defense 5",  // 29
    "Special & Powerup (48)",  // 30
    "Lightning Spell 14",  // 31
    "SoftBodySlam",  // 32
    "whoosh_weapon_knife_swing_02",  // 33
    "Arcane Spell 4",  // 34
    "Special Attack 14",  // 35
    "Fire Spell 18",  // 36
    "CartoonyFightAction2",  // 37
    "sci-fi_weapon_blaster_laser_boom_heavy_01",  // 38
    "SwordSpinHeavy",  // 39
    "sci-fi_weapon_plasma_pistol_01",  // 40
    "Magic Whoosh 2",  // 41
    "energy_blast_small_03",  // 42
    "MagicSwordHit_Ice_1",  // 43
    "rock_impact_heavy_slam_01",  // 44
    "Positive Effect 1",  // 45
    "MagicSwordHit_Fire_2",  // 46
    "Fire Spell 1",  // 47
    "etfx_explosion_fireball",  // 48
    "lifeimpact04",  // 49
    "RoundHitIce",  // 50
    "SwordHit_8",  // 51
    "Special Attack 9",  // 52
    "Magic Whoosh 2",  // 53
    "chimes_magic_bell_ding_1",  // 54
    "Special Attack 6",  // 55
    "BulletSmall1_Shoot",  // 56
    "Special Attack 22",  // 57
    "MagicMissleSoft_EnergyExplosion",  // 58
    "chimes_magic_bell_ding_1",  // 59
    "Lightning Spell 3",  // 60
    "Fire Spell 1",  // 61
    "Wind Spell 8",  // 62
    "Ice Spell 4",  // 63
    "LaserMissle3_Shoot",  // 64
    "MagicBuff_Healing",  // 65
    "Cast 10",  // 66
    "Buff Defense 3",  // 67
    "spell_harness_magic_06",  // 68
    "SoftBodySlam",  // 69
    "Ice Spell 3",  // 70
    "Cast 10",  // 71
    "NovaMissle_NormalExplosion",  // 72
    "Buff Defense 4",  // 73
    "Cast 10",  // 74
    "NovaMissle_NormalExplosion",  // 75
    "Healing 4",  // 76
    "Negative Effect 12",  // 77
    "whoosh_swish_high_big_04",  // 78
    "SoftBodySlam",  // 79
    "Buff Defense 10",  // 80
    "Buff Defense 12",  // 81
    "Fire Spell 13",  // 82
    "Buff Defense 2",  // 83
    "Shield Metal 1_1",  // 84
    "ui_menu_button_click_15",  // 85
    "Special & Powerup (58)",  // 86
    "Special & Powerup (16)",  // 87
    "Fantasy Click (3)",  // 88
    "Coins (14)",  // 89
    "Special & Powerup (8)",  // 90
    "Item Purchase (1)",  // 91
    "Sleigh Bells (1)",  // 92
    "You Win (1)",  // 93
    "You Lose (5)",  // 94
    "Special & Powerup (23)",  // 95
    "Danger LOOP END",  // 96
    "Barren Boss LOOP END",  // 97
    "alarm_siren_loop_11",  // 98
    "Special & Powerup (52)",  // 99
};

// Both slots name the same track. SoundSetup starts slot 0, and a later ChangeBGM with this name
// sees it already on the source and lets it run on without a restart. The size is matched by a
// fixed loop of two in SoundSetup, so another track means changing that loop as well.
const std::array<std::string_view, 2> kSoundNameBGM = {"Country Title Loop", "Country Title Loop"};
