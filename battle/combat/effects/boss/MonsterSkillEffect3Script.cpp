/*
 * Lands a boss's stone on a hero tile after a delay. SkillDelay and SkillDelay2 start the same
 * routine, for a stun or a silence; it lengthens that state on each hero standing on
 * GroundPointNumber, leaves a crack on the ground and returns the stone. The tile is read after
 * the wait, so it must be set by then.
 */
#include "battle/combat/effects/boss/MonsterSkillEffect3Script.h"

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Gives null when there is no pool or nothing to pop. The callers place the effect first and
// activate it afterwards.
GameObject* TakeEffect(engine::World& w, const char* key) {
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* fx = pool ? pool->PopFromPool(key, EffectPoolParking(w)) : nullptr;
    if (fx) fx->setLocalScale(Vector3::one());
    return fx;
}

}  // namespace

void MonsterSkillEffect3Script::start() { GameSceneObject = GameScene::Of(world()); }

void MonsterSkillEffect3Script::SkillDelay(float time) { startRoutine(Land(time, false)); }

void MonsterSkillEffect3Script::SkillDelay2(float time) { startRoutine(Land(time, true)); }

engine::Routine MonsterSkillEffect3Script::Land(float time, bool silence) {
    co_await engine::wait::seconds(time);
    engine::World& w = world();
    if (!GameSceneObject) GameSceneObject = GameScene::Of(w);
    if (GameScene* g = GameSceneObject) {
        for (HeroInfo* hero : g->HeroList) {
            if (!hero || hero->GroundPoint != GroundPointNumber) continue;
            GameObject* body = hero->gameObject();
            if (!silence) {
                // Only the first stone of a run shows the stun; later ones add their time.
                if (!hero->StunCheck)
                    if (GameObject* fx = TakeEffect(w, "SkillEffect_Stun")) {
                        fx->setPosition(body->position());
                        fx->setActive(true);
                        // Keeps the world position while attaching, so the effect then moves with
                        // the hero.
                        fx->setParent(body, true);
                        // Lifts the effect one unit along its own up axis, from the hero's origin.
                        fx->setPosition(fx->position() + fx->up());
                    }
                // Time adds up instead of restarting: a second stone landing with 1 s left makes
                // it 5 s.
                hero->StunTime += 4;
                hero->StunCheck = true;
            } else {
                if (!hero->SilenceCheck)
                    if (GameObject* fx = TakeEffect(w, "MonsterSkillEffect_Silence")) {
                        fx->setPosition(body->position() + Vector3{0.1f, 1.1f, 0});
                        fx->setActive(true);
                        fx->setParent(body, true);
                    }
                // Adds up like the stun, but by 10 s a stone.
                hero->SilenceTime += 10;
                hero->SilenceCheck = true;
            }
        }
        // The crack depends on the tile alone, so it appears on an empty one too; a number outside
        // the list shows none.
        if (GroundPointNumber >= 0 && GroundPointNumber < static_cast<int>(g->GroundPoint.size()))
            if (GameObject* crack = TakeEffect(w, silence ? "MonsterSkillEffect4_3" : "MonsterSkillEffect3_2")) {
                crack->setPosition(g->GroundPoint[static_cast<size_t>(GroundPointNumber)] + Vector3{0, 0.1f, 0});
                crack->setActive(true);
                // The timer runs on the crack's own component, so parking the stone below does not
                // cancel it.
                EffectRemove::On(crack)->RemoveObjectTime(3);
            }
    }
    ReturnToEffectPool(w, gameObject());
}
