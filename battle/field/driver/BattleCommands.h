#pragma once
// The driver's `battle KIND [TITLE STAGE | BOSS_TYPE LEVEL | FLOOR]`: what the lobby does before a
// battle (clear the six stage-kind flags, set one and its selections), then loads "GameScene".
// KIND: normal, ranking, competition, worldboss, damagetest, tower.

namespace engine {
class ScriptRunner;
}

void AddBattleDriverCommands(engine::ScriptRunner& runner);
