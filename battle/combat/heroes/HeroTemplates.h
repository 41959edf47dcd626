#pragma once
// The heroes' code-built templates: "1Character/CharacterRoot"+id for every hero, the badge
// "1Character/HeroGradeRoot" and the small effects the purchase and placement show. Looks are
// placeholders; the clips carry the lengths and hit events the attack rhythm relies on.

#include <memory>

#include "engine/anim/AnimatorController.h"

// Fraction of each clip at which its hit event fires.
inline constexpr float kHeroHitFrame = 0.4f;

// The model's animator data of hero `hero`: idle, "Attack_State4" and "skill".
std::shared_ptr<const engine::AnimatorController> HeroAnimatorController(int hero);
void RegisterHeroTemplates();
