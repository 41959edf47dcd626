#pragma once
// The grade-loss mark a boss lays on a hero tile: after its delay every hero on the tile above
// grade 1 loses one grade, with its battle values, badge and merge hints redrawn; then the mark
// goes back to the pool.

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

class GameScene;

class MonsterSkillEffect12Script : public engine::Behaviour {
public:
    GameScene* GameSceneObject = nullptr;
    int GroundPointNumber = 0;

    void start() override;
    void SkillDelay(float time);

private:
    engine::Routine GradeLoss(float time);
};
