// The floating number over a hit target: a pooled widget placed over the target with a little
// scatter, sized and coloured by critical hit and element, popped and raised, and returned after
// a second; plus the hit spark on the target and the short form of large values.

#include <cmath>
#include <string>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/damage/DamageTextMove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kSoundBlock = 85;

// Pool keys, made once: every hit asks for one.
const std::string& NumberKey() {
    static const std::string key = "DamageTextRoot";
    return key;
}
const std::string& SparkKey(bool critical, bool castle) {
    static const std::string keys[] = {"MonsterGetHitEffect", "MonsterGetHitEffectCritical", "TowerGetHitEffect"};
    return keys[critical ? 1 : castle ? 2 : 0];
}

}  // namespace

std::string GameScene::DamageSimbolChange(float num) {
    using engine::text::formatGeneral;
    // Compared and divided in single precision, like the float it shows: 2.5e12 as a float lies
    // just below 2.5e12 and still reads 2.5T.
    if (num >= 1000000.0f) engine::logDebug("battle", "큰 데미지: ", num);
    // A whole number below a million (every hit's rounded damage) reads as its digits, which the
    // general form would give too, at a fraction of the cost.
    if (num < 1000000.0f && num > -1000000.0f && num == std::floor(num)) return std::to_string(static_cast<long>(num));
    if (num < 1000000.0f) return formatGeneral(num);
    if (num < 10000000.0f) return formatGeneral(std::floor(num / 100000.0f) * 0.1f) + "M";
    if (num < 1000000000000.0f) return formatGeneral(std::floor(num / 1000000.0f)) + "M";
    if (num < 10000000000000.0f) return formatGeneral(std::floor(num / 100000000000.0f) * 0.1f) + "T";
    return formatGeneral(std::floor(num / 1000000000000.0f)) + "T";
}

void GameScene::DamageTextMake(GameObject* target, float damage, bool criticalCheck, bool castleCheck,
                               float elementDamgePer, bool artifactCheck, float hPos) {
    if (!target) return;
    auto* info = target->getComponent<MonsterInfo>();
    if (!castleCheck && !info) return;
    engine::World& w = world();
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* canvas = w.find(battle_names::DamageTextCanvas);
    if (!pool || !canvas) return;
    const float v = engine::math::roundHalfEven(damage);
    GameObject* number = pool->PopFromPool(NumberKey(), canvas);
    if (!number) return;
    if (number->parent() != canvas) number->setParent(canvas, false);
    number->setActive(true);
    auto* move = number->getComponent<DamageTextMove>();
    // Every use starts from the template's size, whatever the last one left.
    number->setLocalScale(move ? move->TemplateScale : Vector3::one());

    engine::Random& rng = w.random();
    const float jx = rng.range(-1.67f, 1.67f);
    const int jy = rng.range(30, 45);
    // The scatter is in the canvas's reference units, which the canvas scales with the screen.
    if (auto p = engine::worldToWidgetLocal(w, *canvas, target->position()))
        number->setLocalPosition({p->x + jx, p->y + static_cast<float>(jy) + hPos, 0});
    engine::Text* text = number->childCount() > 0 ? number->child(0)->getComponent<engine::Text>() : nullptr;
    if (text) text->setText(DamageSimbolChange(v));
    if (move) move->TextMoveStart();

    const Vector3 base = number->localScale();
    float size = 1;
    if (elementDamgePer >= 1.1f)
        size = 1.2f;
    else if (elementDamgePer <= 0.9f)
        size = 0.85f;
    number->setLocalScale(base * size);
    const bool weak = elementDamgePer <= 0.9f && !artifactCheck;

    const int h = rng.range(-40, 40);
    const int l = rng.range(10, 20);
    const float r = rng.range(0.0f, 0.8f);
    const float sparkLift = info ? r * info->MonsterHpbarOffset * 0.01f : r;
    Color colour;
    GameObject* spark = nullptr;
    if (criticalCheck) {
        colour = weak ? Color(0.8f, 0, 0, 1) : Color(1, 0, 0, 1);
        spark = pool->PopFromPool(SparkKey(true, false), w.find(battle_names::EffectPool));
        if (spark) spark->setPosition(target->position() + Vector3{0, sparkLift, 0});
    } else {
        colour = weak ? Color(0.8f, 0.8f, 0.8f, 1) : Color(1, 1, 1, 1);
        if (castleCheck) {
            spark = pool->PopFromPool(SparkKey(false, true), w.find(battle_names::EffectPool));
            if (spark) {
                spark->setPosition(target->position() + Vector3{0, r, 0});
                spark->setLocalScale({1.5f, 1.5f, 1.5f});
            }
        } else {
            spark = pool->PopFromPool(SparkKey(false, false), w.find(battle_names::EffectPool));
            if (spark) {
                spark->setPosition(target->position() + Vector3{0, sparkLift, 0});
                spark->setLocalScale({1, 1, 1});
            }
        }
    }
    if (spark) {
        spark->setActive(true);
        startRoutine(RemoveEffect(2, engine::Weak<GameObject>(spark)));
    }
    if (v == 0) {
        SoundSFX_Make(1, kSoundBlock, 0.1f, false, 2);
        colour = Color(0, 0.5f, 1, 1);
        if (text) text->setText("BLOCK");
        number->setLocalScale(base * 0.8f);
    }
    if (text) text->setColor(colour);

    auto& tweens = w.service<engine::TweenRunner>();
    tweens.killTarget(number);
    // One sequence for the pop (up and back, a pause, squashed flat) and, beside it, the rise
    // (out and up, then half way back down): a busy battle shows hundreds of numbers at once, so
    // the steps are motions of the sequence, not tweens of their own.
    using engine::Motion;
    const Vector3 now = number->localScale();
    const Vector3 at = number->localPosition();
    auto life = tweens.sequence();
    life->append(Motion::scale(number, now * 1.8f, 0.1f))
        .append(Motion::scale(number, now, 0.1f))
        .appendInterval(0.5f)
        .append(Motion::scaleY(number, 0, 0.2f))
        .insert(0, Motion::localMove(number, {at.x + static_cast<float>(h), at.y + static_cast<float>(l), 0}, 0.2f))
        .insert(0.2f,
                Motion::localMove(number, {at.x + static_cast<float>(h), at.y + 0.5f * static_cast<float>(l), 0}, 0.2f));
}
