#pragma once
// The named parts under a monster's "EffectRoot", where its debuffs show ("Hero6Skill",
// "Hero34Skill", ...). Found child by child, with no path string made per hit.

#include <string>

#include "engine/scene/GameObject.h"

inline engine::GameObject* MonsterEffectPart(engine::GameObject* monsterRoot, const std::string& part) {
    static const std::string kRoot = "EffectRoot";
    engine::GameObject* root = monsterRoot ? monsterRoot->findChild(kRoot) : nullptr;
    return root ? root->findChild(part) : nullptr;
}
