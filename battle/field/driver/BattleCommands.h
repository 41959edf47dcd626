#pragma once
// The driver's `battle KIND [TITLE STAGE | CHAPTER STAGE | BOSS_TYPE LEVEL | FLOOR]`: what the lobby does before a
// battle (clear the six stage-kind flags, set one and its selections), then loads "GameScene".
// KIND: normal, ranking, competition, worldboss, damagetest, tower.

#include <string>
#include <vector>

namespace engine {
class ScriptRunner;
class World;
}  // namespace engine

class Singleton;

void AddBattleDriverCommands(engine::ScriptRunner& runner);

// The lobby's hand-over before a battle: clears the six stage-kind flags, sets the one of
// args[0] and its selections. False, with the reason, on a bad kind or number.
bool PrepareBattle(Singleton& s, const std::vector<std::string>& args, std::string& error);

// "QuickBattle": the first scene of the window until the lobby exists. It makes the global
// manager, hands over stage 1-1 and goes to the battle.
void RegisterQuickBattleScene(engine::World& world);
