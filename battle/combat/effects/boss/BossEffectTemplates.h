#pragma once
// Code-built templates of the boss skills' effects under "2Monster/Effect/": seals, stones and
// their ground marks, auras, summoning circles, castle shots. Their looks are placeholders until
// the game has its own art; the stones, the grade-loss mark and the castle shots carry their
// behaviours.

void RegisterBossEffectTemplates();
