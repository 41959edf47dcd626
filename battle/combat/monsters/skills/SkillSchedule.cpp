// When a boss or epic monster casts: the per-frame scheduler with each type's rule, the cast
// itself, the charge and jump of the running bosses, the clips' skill and end events, the jump
// watchdog, and the small routines every skill shares.

#include "battle/combat/DistinctRandom.h"
#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

// Skill k (0 = skill 1, 1 = skill 2) has cooled down.
bool Ready(const MonsterInfo& m, float skillTime, int k) { return m.SkillReTime[k] <= skillTime - m.SkillReTimeV[k]; }

// The dash of boss 2 and the charge of bosses 8 and 15 run faster at the higher battle speeds.
float DashFactor(float gameSpeed) {
    // Speeds above 1 up to 2 give 1.5 times the base and those up to 4 give 3 times, so speed 3
    // already gets 105. Above 4 the base value applies again.
    if (gameSpeed <= 1) return 35;
    if (gameSpeed <= 2) return 52.5f;
    if (gameSpeed <= 4) return 105;
    return 35;
}

// The factor doubles with each step: 13, 26, 52. A speed above 4 falls back to 13.
float ChargeFactor(float gameSpeed) {
    if (gameSpeed <= 1) return 13;
    if (gameSpeed <= 2) return 26;
    if (gameSpeed <= 4) return 52;
    return 13;
}

}  // namespace

// Starts a cast but not its effect: SkillNumber is stored for Attack_Skill, which reads it when
// the clip's event arrives. CharacterAttackCheck then keeps SkillAttackUpdate from starting
// another cast. The two extra times lengthen the idle delay and the attack interval separately.
void MonsterPattern1::MonsterAttackAction_Skill(MonsterInfo* monsterObj, int attacknum, int monsterState,
                                                float idle_delayTime, float delayTime) {
    SkillNumber = attacknum;
    monsterObj->RunAnimationCheck = false;
    monsterObj->CharacterAttackCheck = true;
    SetAnimatorState(monsterState);
    // The delay table is indexed by the skill number itself, 1 or 2, unlike the cool-down arrays,
    // which count from 0.
    startRoutine(MonsterAttack_Idle(monsterObj->AttackDelay_Idle[static_cast<size_t>(attacknum)] + idle_delayTime,
                                    monsterObj));
    startRoutine(MonsterAttackSpeedCheck(monsterObj->AttackSpeed + delayTime, monsterObj));
}

// Picks at most one regular cast per frame. Where a type has two skills, the order of its branches
// is their priority, so swapping them changes which one wins when both are ready.
void MonsterPattern1::SkillAttackUpdate() {
    if (!MonsterObj || !GameSceneObject) return;
    MonsterInfo& m = *MonsterObj;
    if (!(m.BossTypeCheck || m.EpicMonsterCheck) || m.CharacterAttackCheck) return;
    const int p = GroundPointCount;
    const int M = MoveLineMaxCount;
    auto ready = [&](int k) { return Ready(m, Skill_Time, k); };
    auto on = [&](int k) { return m.SkillCheck[static_cast<size_t>(k)]; };
    // Stamps the last use on the Skill_Time clock. With a cool-down of 8 and a stamp of 20, the
    // skill is ready again from 28.
    auto use = [&](int k) { m.SkillReTimeV[static_cast<size_t>(k)] = Skill_Time; };
    auto cast = [&](int n, int s, float a, float b) { MonsterAttackAction_Skill(&m, n, s, a, b); };

    switch (m.MonsterNumber) {
        case 280:
        case 290:
        case 6000:
        case 6060:
        case 6080:
        case 6150:
            if (ready(0) && on(0)) {
                use(0);
                cast(1, 4, 0, 0);
            }
            break;
        case 6010:
            // Near the end the dash winds up, again every frame until the clip's event starts it.
            if (p > M - 4 && on(1)) {
                // Attack_Skill starts the dash only while SkillNumber is 2. Skill 1 is switched
                // off with it, because a cast of it would put the number back to 1. On a path of
                // 20 this begins at point 17.
                SkillNumber = 2;
                m.SkillCheck[0] = false;
                SkillMake_Boss2(2);
            }
            if (ready(0) && on(0)) {
                use(0);
                cast(1, 4, 0, 0);
            }
            break;
        case 6020:
            if (ready(1) && on(1)) {
                use(1);
                cast(2, 4, 0, 0);
            } else if (on(0) && (p > M - 2 || ready(0))) {
                // From the last stretch on the runners come whenever the boss is free.
                use(0);
                cast(1, 5, 0, 0);
            }
            break;
        case 6030:
        case 6130:
            if (ready(1) && on(1)) {
                use(1);
                cast(2, 4, 0, 0);
            } else if (ready(0) && on(0)) {
                use(0);
                cast(1, 4, 0, 0);
            }
            break;
        case 6040:
        case 6120:
            if (p > M - 1 && on(1) && ready(1)) {
                // Zeroed for each cast so that CastlePulse starts again at 1 damage; otherwise the
                // next cast would carry on at the last one's level.
                Boss5SkillDamageTNum = 0;
                use(1);
                cast(2, 3, 2, 2);
            } else if (ready(0) && on(0)) {
                use(0);
                cast(1, 4, 0, 0);
            }
            break;
        case 6050:
            // At the end of the path this boss casts neither skill.
            if (p > M - 1) break;
            if (ready(1) && on(1)) {
                use(1);
                // One summon pays for one devour: the skill stays off until the next summon
                // switches it on.
                m.SkillCheck[1] = false;
                cast(2, 4, 0, 0);
            } else if (ready(0) && on(0)) {
                // Every summon arms the devour, one cool-down of skill 2 later.
                use(0);
                // Stamping skill 2 here delays it although it was not cast. With a cool-down of 5
                // and a summon at 30 the devour comes at 35 at the earliest, and another summon
                // before then pushes it back.
                m.SkillReTimeV[1] = Skill_Time;
                m.SkillCheck[1] = true;
                cast(1, 4, 0, 1);
            }
            break;
        case 6070:
        case 6140:
            ChargeAndJumpUpdate();
            break;
        case 6090:
            // Both skills share the cool-down of slot 0, so using either delays the other. While
            // BlockAttack is set, skill 2 takes the turn, whatever the skill switches say.
            if (m.BlockAttack && ready(0)) {
                use(0);
                cast(2, 3, 0, 0);
            } else if (ready(0) && on(0) && m.Boss10Skill2) {
                use(0);
                cast(1, 4, 0, 0);
            }
            break;
        case 6100:
        case 10000:
            if (ready(1) && on(1)) {
                use(1);
                cast(2, 4, 0, 0);
            } else if (ready(0) && on(0)) {
                use(0);
                cast(1, 3, 0, 0);
            }
            break;
        case 6110:
            if (ready(1) && on(1)) {
                BossSkillCount[1] += 1;
                use(1);
                // The cast is counted before the comparison, so a limit of 3 allows three casts
                // and the third switches the skill off.
                if (BossSkillCount[1] >= m.SkillLimitNumber[1]) m.SkillCheck[1] = false;
                cast(2, 4, 0, 0);
            }
            break;
        case 10010:
            if (ready(1) && on(1)) {
                use(1);
                m.SkillCheck[1] = false;
                cast(2, 3, 1, 2);
                WorldBoss2_BolckNum = 0;
                m.BlockAttack = true;
            } else if (ready(0) && on(0)) {
                use(0);
                // Skill 1 arms skill 2 as it does for 6050: the cool-down starts now, and the
                // switch stays on until skill 2 is cast once.
                m.SkillReTimeV[1] = Skill_Time;
                m.SkillCheck[1] = true;
                if (engine::Animator* a = ModelAnimator()) {
                    a->setFloat("AttackSpeed", 0.1f);
                    a->setInteger("MonsterState", 4);
                }
                if (GameObject* notice = MonsterObjTranform->findChild("RangeNotice")) notice->setActive(true);
                cast(1, 4, 1.5f, 1.5f);
            }
            break;
        default:
            break;
    }
}

// Chooses between charge wind-up, forward jump and backward jump by the distance to the path's
// end. On a path of 20 the charge belongs to point 17, forward jumps to points up to 14 and
// backward jumps to 17 and beyond; at 15 and 16 neither jump starts.
void MonsterPattern1::ChargeAndJumpUpdate() {
    MonsterInfo& m = *MonsterObj;
    const int p = GroundPointCount;
    const int M = MoveLineMaxCount;
    const bool skill1On = m.SkillCheck[0];
    const bool skill2On = m.SkillCheck[1];
    const bool jumpReady = Ready(m, Skill_Time, 1);
    // Three points before the end the charge winds up (again every frame until it runs).
    if (p == M - 3 && skill1On) {
        // Blocks both jumps below while the charge is pending or running; BodyAttack_End_Fail_Code
        // clears it.
        m.BodyAttackCheck = true;
        SkillNumber = 1;
        if (m.MonsterNumber == 6070) SkillMake_Boss8(1);
        else SkillMake_Boss15(1);
        return;
    }
    if (m.BodyAttackCheck) return;
    if (p < M - 5 && jumpReady && skill2On) {
        startRoutine(SoundDelay(0.2f, 2));
        // Off means a jump is under way. Landing switches it on again, and the watchdog reads it
        // to tell whether the landing happened.
        m.SkillCheck[1] = false;
        JumpStart();
        // Started after JumpStart has raised JumpSerial, so the watchdog remembers the number of
        // this jump and not of the one before.
        startRoutine(SkillEndFail(2));
        return;
    }
    if (jumpReady && static_cast<float>(p) > static_cast<float>(M) - 3.5f && skill2On) {
        startRoutine(SoundDelay(0.2f, 2));
        m.SkillCheck[1] = false;
        // Near the end the jump goes backwards along the path.
        m.MonsterBackMoveCheck = true;
        // Landing puts BackMoveSpeedValue back.
        BackMoveSpeed = 0;
        JumpStart();
        MonsterState = ::MonsterState::eWalk;
        startRoutine(SkillEndFail(2));
        if (p > M - 2) {
            // At the very end it jumps again at once, and charges only after that.
            JumpSkillDoubleCheck = true;
            m.SkillCheck[0] = false;
            // Overwrites the stamp JumpStart has just set, so it must come after that call. At
            // Skill_Time 50 the elapsed time counts as 80, and a cool-down of 30 or less has
            // already passed at any time from 0 on.
            m.SkillReTimeV[1] = -30;
        } else {
            JumpSkillDoubleCheck = false;
            m.BodyAttackCheck = true;
        }
    }
}

void MonsterPattern1::JumpStart() {
    SkillNumber = 2;
    // The end of the jump sets this back to 1, which is why a missed end event needs the watchdog.
    MonsterObj->FastSpeed = 0;
    MonsterObj->SkillReTimeV[1] = Skill_Time;
    SetAnimatorState(3);
    ++JumpSerial;
}

// Carries out the skill chosen earlier, at the moment the clip's event fires. The boss may have
// died or the stage ended since the cast began, and then nothing happens.
void MonsterPattern1::Attack_Skill() {
    if (!MonsterObj || !GameSceneObject) return;
    MonsterInfo& m = *MonsterObj;
    if (GameSceneObject->StageEndCheck || m.Hp <= 0) return;
    const int n = SkillNumber;
    switch (m.MonsterNumber) {
        case 280: SkillMake_Monster280(n); break;
        case 290: SkillMake_Monster290(n); break;
        case 6000: SkillMake_Boss1(n); break;
        case 6010:
            if (n == 1) SkillMake_Boss2(1);
            if (m.SkillCheck[1] && SkillNumber == 2) {
                if (engine::Animator* a = ModelAnimator()) a->setFloat("AttackSpeed", 1);
                m.FastSpeed = DashFactor(GameSceneObject->GameSpeed);
                // Ends the wind-up that SkillAttackUpdate repeats each frame, and keeps a second
                // event from starting the dash again.
                m.SkillCheck[1] = false;
            }
            break;
        case 6020: SkillMake_Boss3(n); break;
        case 6030: SkillMake_Boss4(n); break;
        case 6040: SkillMake_Boss5(n); break;
        case 6050: SkillMake_Boss6(n); break;
        case 6060: SkillMake_Boss7(n); break;
        case 6070:
        case 6140:
            if (m.SkillCheck[0] && SkillNumber == 1) {
                startRoutine(SoundDelay(0.2f, 2));
                if (engine::Animator* a = ModelAnimator()) a->setFloat("AttackSpeed", 0.5f);
                m.FastSpeed = ChargeFactor(GameSceneObject->GameSpeed);
                // Stops the repeated wind-up and makes further events harmless to the running
                // charge. A later landing can switch the charge on again.
                m.SkillCheck[0] = false;
            }
            if (SkillNumber == 2) {
                if (m.MonsterNumber == 6070) SkillMake_Boss8(2);
                else SkillMake_Boss15(2);
            }
            break;
        case 6080: SkillMake_Boss9(n); break;
        case 6090: SkillMake_Boss10(n); break;
        case 6100: SkillMake_Boss11(n); break;
        case 6110: SkillMake_Boss12(n); break;
        case 6120: SkillMake_Boss13(n); break;
        case 6130: SkillMake_Boss14(n); break;
        case 6150:
            if (n == 1) Boss16_Skill();
            break;
        case 10000: SkillMake_WorldBoss1(n); break;
        case 10010: SkillMake_WorldBoss2(n); break;
        default: break;
    }
}

// Ends a dash, charge or jump only if it is the one still running. SkillNumber becomes 0 here, so
// a late or doubled end event finds no match and changes nothing. The boss counts as attacking
// again afterwards, and time2 sets the length of that attack interval.
void MonsterPattern1::BodyAttack_End_Fail_Code(int num, float time2) {
    if (SkillNumber != num || !MonsterObj) return;
    MonsterInfo& m = *MonsterObj;
    m.BodyAttackCheck = false;
    m.CharacterAttackCheck = true;
    SkillNumber = 0;
    if (engine::Animator* a = ModelAnimator()) a->setFloat("AttackSpeed", 1);
    MonsterState = ::MonsterState::eWalk;
    m.FastSpeed = 1;
    startRoutine(MonsterAttack_Idle(0.1f, &m));
    startRoutine(MonsterAttackSpeedCheck(time2, &m));
    m.RunAnimationCheck = false;
}

void MonsterPattern1::Attack_Skill_End() { BodyAttack_End_Fail_Code(2, 3); }

void MonsterPattern1::Attack_Skill_End_Wolf() {
    if (!MonsterObj) return;
    MonsterInfo& m = *MonsterObj;
    if (SkillNumber == 2) {
        BodyAttack_End_Fail_Code(2, 0.1f);
        m.SkillCheck[1] = true;
        // After the first of two jumps at the very end the charge stays off, so the second jump
        // comes before it.
        if (!JumpSkillDoubleCheck) m.SkillCheck[0] = true;
        m.MonsterBackMoveCheck = false;
        BackMoveSpeed = BackMoveSpeedValue;
    }
    // A finished jump has already set SkillNumber to 0, so one call never ends both skills. The
    // charge is not switched on again here.
    if (SkillNumber == 1) BodyAttack_End_Fail_Code(1, 3);
}

// Lands the boss when the clip's end event never comes; without it the jump would stay switched
// off and the boss at speed 0. If jump 5 has been followed by jump 6, the routine of jump 5 leaves
// without touching anything.
engine::Routine MonsterPattern1::SkillEndFail(float time) {
    const int jump = JumpSerial;
    co_await engine::wait::seconds(time);
    // A later jump has its own watchdog; this one only ends the jump it was started with.
    if (jump != JumpSerial || !MonsterObj || MonsterObj->SkillCheck[1]) co_return;
    engine::logInfo("monster", "스킬 애니메이션이 제대로 재생되지 않았습니다: ", MonsterObj->MonsterNumber);
    // Another step, such as the charge wind-up, may have changed the number during the wait, and
    // the landing code acts only on a 2.
    SkillNumber = 2;
    Attack_Skill_End_Wolf();
}

engine::Routine MonsterPattern1::SoundDelay(float time, int type) {
    co_await engine::wait::seconds(time);
    // Checked after the wait, since the scene pointer may have been cleared in the meantime. Types
    // other than 0, 1 and 2 play nothing.
    if (!GameSceneObject) co_return;
    switch (type) {
        case 2: GameSceneObject->SoundSFX_Boss8_Skill1(); break;
        case 1: GameSceneObject->SoundSFX_Boss4_Skill3(); break;
        case 0: GameSceneObject->SoundSFX_Boss3_Skill3(); break;
        default: break;
    }
}

// The numbers are distinct, so one rain of stones does not pick the same list entry twice.
std::vector<int> MonsterPattern1::GetRandomInt(int count, int min, int max) {
    return DistinctRandomInts(world().random(), count, min, max);
}

// Shows a pooled effect for the given time, and does nothing if the pool is missing or hands
// nothing out. Scale and position are set before activation, so an effect that plays on activation
// starts in the right place and not where it was last used.
void MonsterPattern1::SkillObject(float time, const std::string& weaponName, engine::Vector3 position) {
    engine::World& w = world();
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* effect = pool ? pool->PopFromPool(weaponName, EffectPoolParking(w)) : nullptr;
    if (!effect) return;
    effect->setLocalScale(engine::Vector3::one());
    effect->setPosition(position);
    effect->setActive(true);
    EffectRemove::On(effect)->RemoveObjectTime(time);
}
