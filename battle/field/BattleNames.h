#pragma once
// Names of the battle scene's well-known objects, which code in every battle folder looks up, and
// the spots where hidden objects wait.

#include "engine/core/Math.h"

namespace battle_names {
inline constexpr const char* Script = "Script";  // carries the GameScene controller
inline constexpr const char* Canvas = "Canvas";
inline constexpr const char* EffectPool = "EffectPool";
inline constexpr const char* MonsterPool = "MonsterPool";
inline constexpr const char* CharacterPool = "CharacterPool";
inline constexpr const char* CharacterGradeCanvas = "CharacterGradeCanvas";  // the heroes' badges
inline constexpr const char* DamageTextCanvas = "DamageTextCanvas";
}  // namespace battle_names

// A marker or mark that is not shown waits here, off the field to the left.
inline constexpr engine::Vector3 kParkedPosition{-1000, 0, 0};
// Pooled hit effects, health bars and projectiles wait here while parked, away from every
// collider and off screen.
inline constexpr engine::Vector3 kParkedFarPosition{-1000, -1000, -1000};
