#pragma once
// The driver's `battle KIND [TITLE STAGE | CHAPTER STAGE | BOSS_TYPE LEVEL | FLOOR]`: what the lobby does before a
// battle (clear the six stage-kind flags, set one and its selections), then loads "GameScene".
// KIND: normal, ranking, competition, worldboss, damagetest, tower. And `team H1 ... H8`, the
// team the battle is fought with.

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

// The lobby's team screen as it leaves: the team in use (row HeroEquipNum of HeroSelectNumber)
// holds the eight heroes in slot order, and the class upgrades follow it. False, with the reason,
// unless args are eight different hero ids of 1..36; a refusal changes nothing.
bool SetActiveTeam(Singleton& s, const std::vector<std::string>& args, std::string& error);

// The driver's `artifacts preset ID x 4 [LEVEL]` and `artifacts tower ID x 16 [LEVEL]`: the preset
// or tower set in use holds the ids (0 an empty slot), each owned, at LEVEL when given. False,
// with the reason, on a wrong count, an unknown or repeated id or a bad level; a refusal changes
// nothing. `saveKeys` gets the save keys the change touched.
bool SetArtifactSet(Singleton& s, const std::vector<std::string>& args, std::vector<std::string>& saveKeys,
                    std::string& error);
void AddArtifactDriverCommands(engine::ScriptRunner& runner);

// "QuickBattle": the first scene of the window until the lobby exists. It makes the global
// manager, hands over stage 1-1 and goes to the battle.
void RegisterQuickBattleScene(engine::World& world);
