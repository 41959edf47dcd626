#pragma once
// A boss's shot at the castle: it flies there at a steady pace and hits it once, for its damage,
// as the shooting monster's attack; then it goes back to the pool. A shot flies on after its
// shooter has died; it then lands as a hit without an attacker, so nothing that answers the
// attacker (a counter-hit, a knock-back) reaches whatever that pooled monster has become.

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

class GameScene;

namespace engine {
class GameObject;
}

class MonsterSkillEffect22Script : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> Target;   // the castle
    GameScene* GameSceneObject = nullptr;
    engine::Weak<engine::GameObject> Monster;  // the shooter's model object
    bool Check = false;                        // the hit has been dealt
    int Damage = 0;
    int MonsterGeneration = 0;                 // the shooter's life (its death generation) at the shot

    // Sets the shooter: its model object and the life it is in now.
    void SetShooter(engine::GameObject* model);

    void update() override;
};
