#include "battle/combat/damage/DamageTextMove.h"

#include <algorithm>

#include "battle/combat/ObjectPool.h"
#include "battle/field/BattleNames.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void DamageTextMove::awake() {
    TemplateScale = gameObject()->localScale();
    TemplateScaleValue = ScaleValue;
}

void DamageTextMove::start() {
    if (!started_) TextMoveStart();
}

void DamageTextMove::onDisable() {
    // Back in the pool: whatever a use changed (a larger pop for a heal) does not carry over.
    ScaleValue = TemplateScaleValue;
    gameObject()->setLocalScale(TemplateScale);
}

void DamageTextMove::TextMoveStart() {
    started_ = true;
    DamageText = gameObject();
    StartPos = gameObject()->position();
    TimeDir = 0;
    Scale = 1;
    check = false;
    const float h = static_cast<float>(world().device().screenHeight());
    ScreenRate = h > 0 ? h / 720.0f : 1;
    if (gameObject()->activeInHierarchy()) startRoutine(ReturnAfter(1));
}

engine::Routine DamageTextMove::ReturnAfter(float time) {
    co_await engine::wait::seconds(time);
    engine::World& w = world();
    if (ObjectPool* pool = ObjectPool::Instance(w))
        if (pool->PushToPool(gameObject()->name(), gameObject(), w.find(battle_names::DamageTextCanvas))) co_return;
    gameObject()->setActive(false);
}

void DamageTextMove::update() {
    if (!PerFrameMotion) {
        // Hundreds of numbers are on screen in a busy battle; without the arc a number has
        // nothing to do per frame, so it leaves the update pass (the base body says so).
        Behaviour::update();
        return;
    }
    const float dt = world().time().deltaTime;
    TimeDir += dt;
    engine::Vector3 p = gameObject()->position();
    p.x -= ScreenRate * dt * DirXRand;
    p.y = StartPos.y - ScreenRate * Speed * Speed * (10 * TimeDir) * (10 * TimeDir - 10);
    gameObject()->setPosition(p);
    if (Scale > 1.8f) {
        check = true;
        Scale = std::max(Scale - 4 * dt, 1.0f);
    } else if (check) {
        Scale = std::max(Scale - 4 * dt, 1.0f);
    } else {
        Scale += 4 * dt;
    }
    const float s = Scale * ScaleValue;
    gameObject()->setLocalScale({s, s, s});
}
