#pragma once
// Code-built templates of the monsters: "2Monster/MonsterRoot"+n (n = 1..50), the status-effect
// anchor "2Monster/EffectRoot" and the health bar "2Monster/MonsterHpMpbarRoot". Their looks are
// placeholders until the game has its own models.

#include <memory>

namespace engine {
struct AnimatorController;
}

void RegisterMonsterTemplates();
// The animator data of a monster template: idle, walk and attack, and the skill clips of the
// type that uses the template (data/2Monster/MonsterSkillClips.json).
std::shared_ptr<const engine::AnimatorController> MonsterAnimatorController(int templateNumber);
