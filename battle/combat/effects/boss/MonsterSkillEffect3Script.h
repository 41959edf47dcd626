#pragma once
// A stone falling on a hero tile: when it lands every hero on the tile is stunned (4 s more) or
// silenced (10 s more), a crack is left on the ground, and the stone goes back to the pool.

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

class GameScene;

class MonsterSkillEffect3Script : public engine::Behaviour {
public:
    GameScene* GameSceneObject = nullptr;
    int GroundPointNumber = 0;

    void start() override;
    void SkillDelay(float time);   // stun
    void SkillDelay2(float time);  // silence

private:
    engine::Routine Land(float time, bool silence);
};
