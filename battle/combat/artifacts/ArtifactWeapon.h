#pragma once
// The weapon an artifact sets circling a hero: its component holds what one touch deals and
// gives, and spins the object about its vertical axis from the moment it is first shown. Its
// colliders (children tagged "ArtifactWeapon") hit the monsters they enter, once per entry.

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

class HeroInfo;

class ArtifactEffect17_Script : public engine::Behaviour {
public:
    engine::Weak<HeroInfo> CharacterRoot;  // the owner
    float Damage = 0;                      // base damage of one touch
    float DamageAdd = 0;                   // share of the owner's attack added to a touch
    float MpGet = 0;                       // the owner's mana per touch
    float RotationSpeed = 1;               // spin factor: 120 degrees a second times this

    void onEnable() override;
    void update() override;

private:
    bool spinning_ = false;
    float degreesPerSecond_ = 0;
};
