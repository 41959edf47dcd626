#include "battle/combat/monsters/MonsterPattern1.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/SameBits.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

using MS = ::MonsterState;

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    // A monster walking straight already faces its goal: the angle would come out exactly 0
    // (the arc cosine of 1), so it is not worked out.
    const float d = std::fabs(from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w);
    if (d >= 1) return maxDegrees <= 0 ? from : to;
    float angle = Quaternion::angle(from, to);
    if (angle <= 0 || maxDegrees <= 0) return maxDegrees <= 0 ? from : to;
    return Quaternion::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Puts `root` at the world point `p` as setPosition does, and gives back the world position it
// then reads (the parent's transform of its new local position, the same sum position() would
// work out). The walk turns the root right after the step; leaving the pose stale in between
// means the step and the turn mark it stale (and report the move to the physics) once, not twice.
// Whether the transform maths of `parent` gives `p` back bit for bit both ways: the monsters'
// container stands at the origin, unturned and unscaled, where every product and sum only adds
// zeros of either sign to a value. That leaves a finite value that is not -0 as it is (a +0 plus
// a -0 is +0, and the monsters walk at a height of +0); anything else goes through the maths.
bool Kept(Vector3 p) {
    auto kept = [](float v) { return v == 0 ? std::bit_cast<uint32_t>(v) == 0 : std::isfinite(v); };
    return kept(p.x) && kept(p.y) && kept(p.z);
}
bool AtRest(const GameObject& parent) {
    const Vector3 at = parent.position(), s = parent.lossyScale();
    const Quaternion q = parent.rotation();
    return at.x == 0 && at.y == 0 && at.z == 0 && q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && s.x == 1 &&
           s.y == 1 && s.z == 1;
}

// Vector3::moveTowards, also giving the distance it measured: the same float as
// Vector3::distance(current, target), since a difference and its negation square alike.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta, float& distance) {
    const Vector3 d = target - current;
    const float m = d.magnitude();
    distance = m;
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

}  // namespace

Vector3 MonsterPattern1::StepTo(GameObject& root, Vector3 p) {
    GameObject* parent = root.parent();
    // Whether the parent stands at rest holds until its pose moves on.
    if (parent && (parent->id() != StepParent || parent->poseVersion() != StepParentPose)) {
        StepParent = parent->id();
        StepParentPose = parent->poseVersion();
        StepParentAtRest = AtRest(*parent);
    }
    if (!parent || (StepParentAtRest && Kept(p))) {
        root.setLocalPosition(p);
        return p;
    }
    const Vector3 local = parent->inverseTransformPoint(p);
    root.setLocalPosition(local);
    return parent->transformPoint(local);
}

void MonsterPattern1::awake() {
    bindMethod("Idle", [this] { Idle(); });
    bindMethod("Attack_Skill", [this] { Attack_Skill(); });
    bindMethod("Attack_Skill_End", [this] { Attack_Skill_End(); });
    bindMethod("Attack_Skill_End_Wolf", [this] { Attack_Skill_End_Wolf(); });
    bindMethod("Boss11_Skill", [this] { Boss11_Skill(); });
    bindMethod("WorldBoss_Skill", [this] { WorldBoss_Skill(); });
    bindMethod("Boss12Skill", [this] { Boss12Skill(); });
    bindMethod("Attack_Skill_WordBoss2_Start", [this] { Attack_Skill_WordBoss2_Start(); });
}

void MonsterPattern1::start() {
    // A re-used clone was started by the spawner already, before its record was refilled.
    if (!BuiltOnce) BehaviourStart();
}

engine::Animator* MonsterPattern1::ModelAnimator() const { return gameObject()->getComponent<engine::Animator>(); }

void MonsterPattern1::SetAnimatorState(int value) {
    if (engine::Animator* a = ModelAnimator()) a->setInteger("MonsterState", value);
}

void MonsterPattern1::BehaviourStart() {
    BuiltOnce = true;
    MonsterState = MS::eWalk;
    MoveRotation = 180;
    BossSkillCount = {0, 0, 0};
    // The rest of the skill state goes too: a re-used boss must not inherit a window or a count
    // of its last life.
    SkillNumber = 0;
    JumpSkillDoubleCheck = false;
    Boss5SkillDamageTNum = 0;
    WorldBoss2_BolckNum = 0;
    Boss13SkillCheck = false;
    engine::World& w = world();
    auto& layers = w.service<engine::Physics>().layers();
    Tower_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("Tower")));
    Character_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("Character")));
    GameSceneObject = GameScene::Of(w);
    MonsterObjTranform = gameObject()->parent();
    // A boss that died under its guard aura or shield keeps it attached; its next life starts
    // without it.
    if (MonsterObjTranform)
        for (const char* left : {"MonsterSkillEffect4", "MonsterSkillEffect9"})
            while (GameObject* fx = MonsterObjTranform->findChild(left))
                if (!ReturnToEffectPool(w, fx)) break;
    MonsterObj = MonsterObjTranform ? MonsterObjTranform->getComponent<MonsterInfo>() : nullptr;
    if (!GameSceneObject || !MonsterObj) return;
    GameScene& g = *GameSceneObject;

    // The path of this monster's entrance. On a tower floor its length stays with the monster:
    // the scene's count is shared by every entrance.
    const bool tower = Singleton::instance && Singleton::instance->SpecialStageCheck;
    int sourceCount = g.MoveLineCount;
    const std::array<Vector3, 65>* source = &g.MonsterMoveLinePoint;
    if (tower) {
        int hole = std::clamp(MoveLineHoleNumber, 0, static_cast<int>(g.MoveLineCountNew.size()) - 1);
        sourceCount = g.MoveLineCountNew[hole];
        source = &g.MonsterMoveLinePointNew[hole];
    }
    sourceCount = std::clamp(sourceCount, 0, 65);
    int n = sourceCount;
    if (MonsterObj->WorldBossTypeCheck && !tower) n -= 1;
    n = std::max(n, 0);
    // The stage path's length, also for a world boss whose own path is one point shorter: heroes
    // and boss skills measure how far a monster still has to go against it.
    MoveLineMaxCount = tower ? n : sourceCount;
    MonsterMoveLinePoint.assign(n, Vector3{});
    const Vector3 castle = g.Castle ? g.Castle->position() : Vector3{};
    const float d = MonsterObj->AttackNaviDist;
    engine::Random& rng = w.random();
    for (int i = 0; i < n; ++i) {
        Vector3 p = (*source)[i];
        float jx = 0, jz = 0;
        if (!MonsterObj->StraightMoveCheck) {
            jx = rng.range(-0.15f, 0.15f);
            jz = rng.range(-0.15f, 0.15f);
        }
        Vector3 own{p.x + jx, p.y, p.z + jz};
        if (i == sourceCount - 1) {
            // Stop short of the castle along the axis it lies on; a castle close on both axes
            // keeps the point itself.
            if (castle.x > p.x + 0.2f) own.x -= d;
            else if (castle.x < p.x - 0.2f) own.x += d;
            else if (castle.z > p.z + 0.2f) own.z -= d;
            else if (castle.z < p.z - 0.2f) own.z += d;
        }
        MonsterMoveLinePoint[i] = own;
    }
    if (MonsterObjTranform && n > 1) {
        Vector3 dir = MonsterMoveLinePoint[1] - MonsterObjTranform->position();
        dir.y = 0;
        if (dir.sqrMagnitude() >= 1e-10f) MonsterObjTranform->setLocalRotation(Quaternion::lookRotation(dir));
    }
    MoveSpeed = MonsterObj->MoveSpeed;
    const int type = MonsterObj->MonsterNumber;
    BackMoveSpeed = BackMoveSpeedValue = (MonsterObj->BossTypeCheck && type != 6070 && type != 6140) ? 1.0f : 8.0f;
    Skill_Time = 0;
}

void MonsterPattern1::update() {
    if (!MonsterObj || !GameSceneObject || !MonsterObjTranform) return;
    Skill_Time += world().time().deltaTime;
    SkillAttackUpdate();
    switch (MonsterState) {
        case MS::eIdle: IdleCode(); break;
        case MS::eWalk: Walk(); break;
        case MS::eAttack: Attack(); break;
        case MS::eStun: Stun(); break;
        default: break;
    }
}

void MonsterPattern1::ChangeState(::MonsterState state) {
    MonsterState = state;
    if (state == MS::eStun) StunEnter();
}

void MonsterPattern1::StunEnter() { SetAnimatorState(0); }

void MonsterPattern1::Idle() { IdleCode(); }

void MonsterPattern1::IdleCode() {
    MonsterObj->Hero28Skill_StopCheck = true;
    if (MonsterObj->CharacterAttackCheck) return;
    if (GroundPointCount < static_cast<int>(MonsterMoveLinePoint.size())) {
        MonsterState = MS::eWalk;
        SetAnimatorState(1);
    } else {
        MonsterState = MS::eAttack;
    }
}

void MonsterPattern1::Walk() {
    MonsterInfo& m = *MonsterObj;
    GameScene& g = *GameSceneObject;
    const int n = static_cast<int>(MonsterMoveLinePoint.size());
    const float dt = world().time().deltaTime;
    if (m.MoveStopSkill_GethitCheck && !m.UnStopableCheck) {
        m.Hero28Skill_StopCheck = true;
        return;
    }
    m.Hero28Skill_StopCheck = false;
    const bool back = m.MonsterBackMoveCheck;
    if (!back && m.StunTime > 0) ChangeState(MS::eStun);
    const int o = back ? -1 : 0;
    CurrPoint = MonsterObjTranform->position();
    const int t = GroundPointCount + o;
    if (t < 0) return;
    if (t >= n) {
        if (GroundPointCount != n) return;
        m.Hero28Skill_StopCheck = true;
        if (m.DisappearMonsterCheck) {
            GameObject* root = MonsterObjTranform;
            int index = g.MonsterListIndex(root);
            if (m.DisappearMonsterAttackCheck) g.Collision_MonsterAttackDamage(m.AttackDamage[0], gameObject());
            GameObject* bar = index >= 0 && index < static_cast<int>(g.MonsterHpbarList.size())
                                  ? g.MonsterHpbarList[index].get()
                                  : nullptr;
            g.MonsterDieMake(root, bar, index, m.BossTypeCheck);
            g.MonsterDeathGameCheckCode(false);
        } else if (m.BodyAttackCheck) {
            g.SoundSFX_Boss2_Skill1();
            m.BodyAttackCheck = false;
            g.Collision_MonsterAttackDamage(m.Damage_BodyAttack, gameObject());
            m.CharacterAttackCheck = true;
            SkillNumber = 0;
            if (engine::Animator* a = ModelAnimator()) a->setFloat("AttackSpeed", 1);
            MonsterState = MS::eWalk;
            m.FastSpeed = 1;
            startRoutine(MonsterAttack_Idle(0.3f, &m));
            startRoutine(MonsterAttackSpeedCheck(3, &m));
            m.RunAnimationCheck = false;
        } else {
            MonsterState = MS::eAttack;
        }
        return;
    }
    const Vector3 target = MonsterMoveLinePoint[t];
    GameObject& root = *MonsterObjTranform;
    bool stepped = false;
    Vector3 at;
    float left = 0;  // from where the monster stood to its point
    if (back) {
        at = StepTo(root, MoveTowards(CurrPoint, target, BackMoveSpeed * dt, left));
        stepped = true;
    } else if (!m.CharacterAttackCheck) {
        at = StepTo(root, MoveTowards(CurrPoint, target, m.MoveSpeed * dt, left));
        stepped = true;
        if (!m.RunAnimationCheck) {
            SetAnimatorState(static_cast<int>(MonsterState));
            m.RunAnimationCheck = true;
        }
    } else {
        left = Vector3::distance(CurrPoint, target);
    }
    if (left > 0.01f) {
        if (!m.MonsterBackMoveCheck) TurnTowards(root, stepped ? at : root.position(), target);
        return;
    }
    if (!back) {
        GroundPointCount += 1;
        if (GroundPointCount < n) MoveRotation -= 90;
    } else {
        GroundPointCount -= 1;
        if (!(GroundPointCount - 1 >= n || GroundPointCount == n - 1)) MoveRotation += 90;
    }
}

void MonsterPattern1::LookAtPath(GameObject* obj, Vector3 target) {
    if (!obj || MonsterObj->MonsterBackMoveCheck) return;
    TurnTowards(*obj, obj->position(), target);
}

void MonsterPattern1::TurnTowards(GameObject& obj, Vector3 at, Vector3 target) {
    Vector3 dir = target - at;
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-10f) return;
    float maxDegrees = 600 * MonsterObj->MoveSpeed * world().time().deltaTime;
    const Quaternion from = obj.localRotation();
    const Quaternion to = RotateTowards(from, Quaternion::lookRotation(dir), maxDegrees);
    // A monster already facing its way keeps its pose (and its place in the physics' grid).
    if (!engine::sameBits(from, to)) obj.setLocalRotation(to);
}

void MonsterPattern1::Attack() {
    if (!MonsterObj->CharacterAttackCheck && !GameSceneObject->StageEndCheck) MonsterAttackAction(MonsterObj);
}

void MonsterPattern1::MonsterAttackAction(MonsterInfo* monsterObj) {
    GameScene& g = *GameSceneObject;
    if (g.Castle) {
        Vector3 at = g.Castle->position();
        at.y = MonsterObjTranform->position().y;
        MonsterObjTranform->lookAt(at);
    }
    monsterObj->RunAnimationCheck = false;
    monsterObj->CharacterAttackCheck = true;
    int damage = monsterObj->AttackDamage[0];
    if (monsterObj->MonsterNumber == 6080) damage += SkillMake_Boss9_Damage();
    SetAnimatorState(static_cast<int>(MonsterState));
    startRoutine(MonsterAttackDamageDelay(monsterObj->AttackDelay[0], 0, damage, monsterObj));
    startRoutine(MonsterAttack_Idle(monsterObj->AttackDelay_Idle[0], monsterObj));
    startRoutine(MonsterAttackSpeedCheck(monsterObj->AttackSpeed, monsterObj));
}

int MonsterPattern1::SkillMake_Boss9_Damage() {
    int add = 0;
    for (const auto& weak : GameSceneObject->MonsterList)
        if (GameObject* root = weak.get())
            if (auto* info = root->getComponent<MonsterInfo>(); info && info->BossSummonAttackAdd && info->Hp > 0)
                add += info->BossSummonAttackAddNum;
    return add;
}

void MonsterPattern1::Stun() {
    MonsterInfo& m = *MonsterObj;
    const int n = static_cast<int>(MonsterMoveLinePoint.size());
    const float dt = world().time().deltaTime;
    if (m.StunTime > 0) {
        m.Hero28Skill_StopCheck = true;
        if (m.MonsterBackMoveCheck) {
            m.Hero28Skill_StopCheck = false;
            CurrPoint = MonsterObjTranform->position();
            const int p = GroundPointCount - 1;
            if (p < 0) return;  // the stun does not run down while it stands at the start
            if (p < n) {
                MonsterObjTranform->setPosition(Vector3::moveTowards(CurrPoint, MonsterMoveLinePoint[p], BackMoveSpeed * dt));
                if (Vector3::distance(CurrPoint, MonsterMoveLinePoint[p]) <= 0.01f) {
                    const int c = GroundPointCount;
                    GroundPointCount = c - 1;
                    if (c - 2 < n && c != n) MoveRotation += 90;
                }
                MonsterObjTranform->setLocalRotation(Quaternion::slerp(
                    MonsterObjTranform->localRotation(), Quaternion::euler(0, MoveRotation, 0), std::min(1.0f, 20 * dt)));
            }
        }
    } else {
        IdleCode();
    }
    m.StunTime -= dt;
}

engine::Routine MonsterPattern1::MonsterAttackDamageDelay(float time, int /*num*/, int damage, MonsterInfo* monsterObj) {
    co_await engine::wait::seconds(time);
    if (monsterObj->Hp > 0 && GameSceneObject) GameSceneObject->Collision_MonsterAttackDamage(damage, gameObject());
}

engine::Routine MonsterPattern1::MonsterAttack_Idle(float time, MonsterInfo* /*monsterObj*/) {
    co_await engine::wait::seconds(time);
    ChangeState(MS::eIdle);
    SetAnimatorState(static_cast<int>(MonsterState));
}

engine::Routine MonsterPattern1::MonsterAttackSpeedCheck(float time, MonsterInfo* monsterObj) {
    co_await engine::wait::seconds(time);
    monsterObj->CharacterAttackCheck = false;
}
