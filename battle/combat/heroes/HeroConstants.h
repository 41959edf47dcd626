#pragma once
// Per-hero constants: skill multiplier, the lengths of the basic-attack and skill clips (seconds),
// projectile height and the few heroes with other differences. The hero models' clips are built
// with these lengths, so the attack rhythm and the animation agree.

struct HeroConstants {
    int hero = 0;
    float skillMultiplier = 0;  // below 0: the hero has no skill multiplier (its skill damage stays 0)
    float basicClip = 0;
    float skillClip = 0;
    float weaponHPos = 0.5f;
    float weaponMoveSpeed = 5;
    bool specialSkill = false;  // the skill is not cast on a full mana bar alone
    float weaponTrans = 0;
    float heroScale = 0.5f;
};

// The row of hero `hero`, or nullptr for a number without one.
const HeroConstants* HeroConstantsOf(int hero);
