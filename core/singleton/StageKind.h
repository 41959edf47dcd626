#pragma once
// The lobby's hand-over to the battle: which kind of stage the next battle is. The manager keeps it
// as six flags of which exactly one is set; everything that starts a battle (the lobby, the
// driver, tests and benchmarks) sets them through here.

class Singleton;

enum class StageKind { Basic, Fight, Ranking, WorldBoss, DamageCheck, Special };

// Clears all six stage-kind flags.
void ClearStageKind(Singleton& s);
// Clears all six and sets the one of `kind`.
void SelectStageKind(Singleton& s, StageKind kind);
