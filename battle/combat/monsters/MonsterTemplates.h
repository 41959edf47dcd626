#pragma once
// Code-built templates of the monsters: "2Monster/MonsterRoot"+n (n = 1..50), the status-effect
// anchor "2Monster/EffectRoot" and the health bar "2Monster/MonsterHpMpbarRoot". Their looks are
// placeholders until the game has its own models.

#include <memory>

namespace engine {
struct AnimatorController;
}

void RegisterMonsterTemplates();
// The animator data every monster model shares.
std::shared_ptr<const engine::AnimatorController> MonsterAnimatorController();
