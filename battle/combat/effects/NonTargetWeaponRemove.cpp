/*
 * Tests the world x and z each frame; height is ignored, and a shot at exactly 5 still counts as
 * inside.
 */
#include "battle/combat/effects/NonTargetWeaponRemove.h"

#include "battle/combat/effects/EffectRemove.h"
#include "engine/scene/GameObject.h"

void NonTargetWeaponRemove::update() {
    const engine::Vector3 p = gameObject()->position();
    if (p.x < -FieldHalfSize || p.x > FieldHalfSize || p.z > FieldHalfSize || p.z < -FieldHalfSize)
        ReturnToEffectPool(world(), gameObject());
}
