#pragma once
// Two watchers on monster roots that keep a boss state running: boss 9's shield lasts while one
// of its guards lives, and a timed unstoppable state ends with its aura.

#include "engine/scene/Behaviour.h"

class GameScene;
class MonsterInfo;

class MonsterRoot19Sc : public engine::Behaviour {
public:
    MonsterInfo* MonsterObj = nullptr;
    GameScene* GameSceneObject = nullptr;
    float DelayTime = 0;  // seconds since the last call of the guards

    void start() override;
    void onEnable() override;
    void update() override;
};

class MonsterRoot_Unstoppable : public engine::Behaviour {
public:
    MonsterInfo* MonsterObj = nullptr;

    void start() override;
    void update() override;
};
