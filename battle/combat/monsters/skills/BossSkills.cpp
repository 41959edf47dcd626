// The skills of the two epic monsters and of bosses 1 to 8, fired by the skill clips' events
// with the number of the skill being cast. A number a boss does not have does nothing.

#include <algorithm>
#include <cmath>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/damage/DamageTextMove.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The boss stands and its clip slows for the wind-up of a dash or charge.
void WindUp(MonsterPattern1& p, float clipSpeed, int state) {
    // FastSpeed 0 is set even when there is no animator. The slowed AttackSpeed stretches the clip
    // and so delays its events: at 0.2 an event placed at 0.1 s arrives after 0.5 s.
    p.MonsterObj->FastSpeed = 0;
    if (engine::Animator* a = p.ModelAnimator()) {
        a->setFloat("AttackSpeed", clipSpeed);
        a->setInteger("MonsterState", state);
    }
}

}  // namespace

// The skill number is ignored, since this monster has a single skill; the same holds for type 290
// below.
void MonsterPattern1::SkillMake_Monster280(int) {
    GameSceneObject->SoundSFX_Boss1_Skill1();
    SealHeroTile(10);
}

void MonsterPattern1::SkillMake_Monster290(int) { StoneRain(1, true); }

void MonsterPattern1::SkillMake_Boss1(int num) {
    if (num != 1) return;
    GameSceneObject->SoundSFX_Boss1_Skill1();
    // Three separate calls, so each one makes its own choice of tile.
    for (int k = 0; k < 3; ++k) SealHeroTile(100);
}

void MonsterPattern1::SkillMake_Boss2(int num) {
    if (num == 1) {
        GameSceneObject->SoundSFX_Boss_Sumon();
        // The code passed on is the type plus the level minus one: at summon level 3, 50 + 3 - 1 =
        // 52. The zero offsets place the three summons without any spread.
        for (int k = 0; k < 3; ++k) SummonCode(50 + SummonLevel() - 1, 0, 0);
    } else if (num == 2) {
        // Value 5 plays the attack state, which for a type with a state 5 clip carries that clip's
        // length and events.
        WindUp(*this, 0.2f, 5);  // the dash itself starts at the clip's event
    }
}

void MonsterPattern1::SkillMake_Boss3(int num) {
    if (num == 1) {
        // A runner of the boss's level leaves at once from the point the boss walks to.
        GameScene& g = *GameSceneObject;
        g.SoundSFX_Boss3_Skill1();
        // The wave's total is raised before the runner is made, so the extra monster is already
        // counted when it appears.
        g.MonsterAllNum += 1;
        const bool tower = Singleton::instance && Singleton::instance->SpecialStageCheck;
        // In the special stage each line has its own path length, hence the lookup by line number;
        // the clamp to 0 to 9 keeps that index in bounds. Elsewhere one length serves.
        const int pathLength = tower ? g.MoveLineCountNew[static_cast<size_t>(std::clamp(MoveLineHoleNumber, 0, 9))]
                                     : g.MoveLineCount;
        // The last valid point is the length minus one: with 12 points, a count of 12 becomes 11.
        // The inner max keeps the upper bound at 0 for an empty path, since clamp needs an upper
        // bound no lower than its lower one.
        const int pos = std::clamp(GroundPointCount, 0, std::max(0, pathLength - 1));
        // The runner's code follows the boss's own level, not the summon level: a level 3 boss
        // sends 20002.
        g.MonsterMake(20000 + MonsterObj->Level - 1, pos, 0, 0, true, tower ? MoveLineHoleNumber : 0);
    } else if (num == 2) {
        StoneRain(3, false);
    }
}

void MonsterPattern1::SkillMake_Boss4(int num) {
    if (num == 1) {
        // For 10 s plain hits deal a fifth; casting again restarts the timer.
        MonsterInfo& m = *MonsterObj;
        GameSceneObject->SoundSFX_Boss4_Skill1();
        m.ReduceDamage_NormalCheck = true;
        // The value is the share taken off, not the share let through: a plain hit of 100 comes
        // out as 20.
        m.ReduceDamage_Normal = 0.8f;
        m.ReduceDamage_NormalTime = 10;
        engine::World& w = world();
        const Vector3 at = gameObject()->position() + Vector3{0, 1.8f, 0};
        // The aura is decoration: without a pool or a free object the reduction above still holds.
        if (ObjectPool* pool = ObjectPool::Instance(w))
            if (GameObject* aura = pool->PopFromPool("MonsterSkillEffect4", EffectPoolParking(w))) {
                aura->setLocalScale(Vector3::one());
                aura->setActive(true);
                aura->setPosition(at);
                aura->setParent(MonsterObjTranform, true);
            }
        SkillObject(3, "MonsterSkillEffect4_4", at + Vector3{0, 0.3f, 0});
    } else if (num == 2) {
        StoneRain(5, true);
    }
}

void MonsterPattern1::SkillMake_Boss5(int num) {
    if (num == 1) {
        GameSceneObject->SoundSFX_Boss_Sumon();
        for (int k = 0; k < 3; ++k) SummonCode(120 + SummonLevel() - 1, 0, 0);
    } else if (num == 2) {
        CastlePulse();
    }
}

void MonsterPattern1::SkillMake_Boss6(int num) {
    if (num == 1) {
        GameSceneObject->SoundSFX_Boss_Sumon();
        // This boss calls two summons where bosses 2 and 5 call three; its second skill then feeds
        // on them.
        for (int k = 0; k < 2; ++k) SummonCode(30 + SummonLevel() - 1, 0, 0);
    } else if (num == 2) {
        Devour();
    }
}

void MonsterPattern1::Devour() {
    GameScene& g = *GameSceneObject;
    engine::World& w = world();
    MonsterInfo& m = *MonsterObj;
    // Devour has three stages: find a living summon, take it out of the wave, then heal the boss
    // and show it. Finding none ends the cast before any sound or heal.
    GameObject* eaten = nullptr;
    int index = -1;
    for (size_t i = 0; i < g.MonsterList.size(); ++i) {
        GameObject* root = g.MonsterList[i].get();
        // A summon eaten or gone a moment ago stays listed for a while; it is not eaten twice.
        auto* info = root && root->activeInHierarchy() ? root->getComponent<MonsterInfo>() : nullptr;
        if (info && info->SummonMonsterCheck && info->Hp > 0) {
            eaten = root;
            // The index is kept because MonsterHpbarList runs parallel to MonsterList, so it also
            // finds the summon's bar. The search stops at the first match, which makes one cast
            // eat one summon.
            index = static_cast<int>(i);
            break;
        }
    }
    if (!eaten) return;
    g.SoundSFX_Boss6_Skill1();
    // The position is read before the summon is taken out of play, since the effect is shown there
    // afterwards.
    const Vector3 eatenAt = eaten->position();
    GameObject* eatenBar = index < static_cast<int>(g.MonsterHpbarList.size()) ? g.MonsterHpbarList[index].get() : nullptr;
    // Eaten, not killed: it leaves the wave without gold or score.
    g.MonsterDieMake(eaten, eatenBar, index, false);
    g.MonsterDeathGameCheckCode(false);

    // The heal is one percent of the maximum and is capped when applied. With MaxHp 5000 and Hp
    // 4980 the boss ends at 5000, while the number shown is still the full 50.
    const float heal = m.MaxHp * 0.01f;
    m.Hp = std::min(m.MaxHp, m.Hp + heal);
    // The boss's own index is looked up separately, as the one found above belongs to the summon.
    // A negative result means it isn't listed, and its bar is left alone.
    const int self = g.MonsterListIndex(MonsterObjTranform);
    if (self >= 0 && self < static_cast<int>(g.MonsterHpbarList.size()))
        g.MonsterHpBarColorSetting(&m, g.MonsterHpbarList[static_cast<size_t>(self)].get());
    SkillObject(3, "MonsterSkillEffect6", eatenAt);
    SkillObject(3, "MonsterSkillEffect6_1", MonsterObjTranform->position() + Vector3{0, 1.3f, 0});

    // The heal shows as a green number over the boss.
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* canvas = w.find(battle_names::DamageTextCanvas);
    GameObject* number = pool && canvas ? pool->PopFromPool("DamageTextRoot", canvas) : nullptr;
    // By now the heal has been applied, so leaving here only drops the number.
    if (!number) return;
    if (number->parent() != canvas) number->setParent(canvas, false);
    number->setActive(true);
    engine::Random& rng = w.random();
    const float jx = rng.range(-1.67f, 1.67f);
    const int jy = rng.range(20, 30);
    // The random shift keeps numbers shown in a row from covering each other. If the boss has no
    // point on the canvas, the number stays where it was.
    if (auto p = engine::worldToWidgetLocal(w, *canvas, MonsterObjTranform->position()))
        number->setLocalPosition({p->x + jx, p->y + static_cast<float>(jy), 0});
    engine::Text* text = number->childCount() > 0 ? number->child(0)->getComponent<engine::Text>() : nullptr;
    if (text) text->setText("+" + GameScene::DamageSimbolChange(engine::math::roundHalfEven(heal)));
    auto* move = number->getComponent<DamageTextMove>();
    if (move) move->TextMoveStart();
    // Scale and colour are set after TextMoveStart, so they replace whatever that call sets for
    // them. ScaleValue gets the same 1.3 to keep the mover in step with the object.
    number->setLocalScale({1.3f, 1.3f, 1.3f});
    if (move) move->ScaleValue = 1.3f;
    if (text) text->setColor(engine::Color(0, 1, 0, 1));
}

void MonsterPattern1::SkillMake_Boss7(int num) {
    if (num != 1) return;
    GameScene& g = *GameSceneObject;
    MonsterInfo& m = *MonsterObj;
    g.SoundSFX_Boss7_Skill1();
    // The element is converted to an icon index, stepped and converted back. The order wraps: 3
    // goes to 4, and 4 goes to 0.
    const int current = Singleton::HeroElementSetting(m.Element);
    const int next = current >= 4 ? 0 : current + 1;
    m.Element = Singleton::HeroElementSetting_Switch(next);
    const int self = g.MonsterListIndex(MonsterObjTranform);
    if (self >= 0 && self < static_cast<int>(g.MonsterHpbarList.size()))
        if (GameObject* bar = g.MonsterHpbarList[static_cast<size_t>(self)].get())
            if (GameObject* icons = bar->findChild("ElementIcon")) {
                // Every icon is hidden before the new one is shown, so two never show at once. The
                // child counts are checked because the element changes even when the bar lacks an
                // icon for it.
                for (size_t i = 0; i < icons->childCount() && i < 5; ++i) icons->child(i)->setActive(false);
                if (static_cast<size_t>(next) < icons->childCount()) icons->child(static_cast<size_t>(next))->setActive(true);
            }
    SkillObject(3, "MonsterSkillEffect7", MonsterObjTranform->position());
}

void MonsterPattern1::SkillMake_Boss8(int num) {
    if (num == 1) {
        // Value 4 plays the Skill4 state, so this type's clip data needs a clip with state 4.
        WindUp(*this, 0.3f, 4);  // the run itself starts at the clip's event
    } else if (num == 2) {
        // This second call replaces the FastSpeed of 0 left by the wind-up, which sets the boss
        // moving again.
        BackMoveSpeed = 2;
        MonsterObj->FastSpeed = 7;
    }
}
