#pragma once
// The competition stages as data: the three cells of every title page ("Stage_Battle_k" under
// "BattleCell", a button holding "NameText" and "TrophyBack") and the stage panel under
// "FightStageBack".

namespace engine {
class World;
}

void CompetitionObjectsMake(engine::World& world);
