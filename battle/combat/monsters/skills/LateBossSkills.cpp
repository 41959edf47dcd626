// The skills of bosses 9 to 16 and of the two world bosses, fired by the skill clips' events with
// the number of the skill being cast, and the clip events only these bosses use: aiming at the
// castle or at a hero tile, the shots at the castle, and the end of world boss 2's wind-up.
// A number a boss does not have does nothing.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/boss/MonsterRootWatchers.h"
#include "battle/combat/effects/boss/MonsterSkillEffect12Script.h"
#include "battle/combat/effects/boss/MonsterSkillEffect22Script.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The rates are multiplied by move speed and frame time: at MoveSpeed 0.5 and a 0.02 s frame the
// castle aim may turn 40 degrees in one frame, the tile aim 8.
constexpr float kCastleAimRate = 4000;  // degrees per unit of move speed and second
constexpr float kTileAimRate = 800;
// Used twice by world boss 2's stomp, for the collider search and for the distance test, so both
// change together.
constexpr float kStompRadius = 1.6f;

// The scale is reset because a pooled object may come back with the scale of its last use. It is
// not activated here; callers do that and must handle null.
GameObject* TakeEffect(engine::World& w, const char* key) {
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* fx = pool ? pool->PopFromPool(key, EffectPoolParking(w)) : nullptr;
    if (fx) fx->setLocalScale(Vector3::one());
    return fx;
}

// Field tiles heroes may stand on, the bench left out.
int HeroTileCount(const GameScene& g) {
    // With 30 spaces, 8 of them bench, the result is 22, cut to 20 if the tile list holds only 20
    // entries. It never goes below 0.
    const int n = g.GoundHeroSpaceNum - g.HeroWaitingGroundNumber;
    return std::clamp(n, 0, static_cast<int>(g.HeroGround_SameNum.size()));
}

// An index drawn at random goes through HeroGround_SameNum to a tile number, which then indexes
// GroundPoint. Both steps are checked, so -1 covers a bad index and a bad tile alike.
int HeroTileAt(const GameScene& g, int index) {
    if (index < 0 || index >= static_cast<int>(g.HeroGround_SameNum.size())) return -1;
    const int tile = g.HeroGround_SameNum[static_cast<size_t>(index)];
    return tile >= 0 && tile < static_cast<int>(g.GroundPoint.size()) ? tile : -1;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Quaternion::angle(from, to);
    // A limit of zero or less keeps the old rotation. With no angle left the target is returned,
    // which also avoids dividing by zero below.
    if (angle <= 0 || maxDegrees <= 0) return maxDegrees <= 0 ? from : to;
    // With 90 degrees to go and a limit of 30 the fraction is one third; with a limit of 120 it is
    // held at 1, so the turn doesn't overshoot.
    return Quaternion::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

void ShowChild(GameObject* root, const char* name, bool shown) {
    // A null root or a missing child is ignored, so a skill still works on a template built
    // without that effect.
    if (GameObject* c = root ? root->findChild(name) : nullptr) c->setActive(shown);
}

}  // namespace

// ---- aiming

void MonsterPattern1::AimTurn(GameObject* obj, Vector3 target, float w) {
    Vector3 dir = target - obj->position();
    // Height is dropped so that the boss turns without tipping up or down. When almost nothing is
    // left there is no direction to look in, and the rotation stays.
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-10f) return;
    // The turn depends on the boss's current MoveSpeed: a slowed boss aims more slowly, and one at
    // 0 doesn't turn.
    const float maxDegrees = w * MonsterObj->MoveSpeed * world().time().deltaTime;
    obj->setLocalRotation(RotateTowards(obj->localRotation(), Quaternion::lookRotation(dir), maxDegrees));
}

engine::Routine MonsterPattern1::SkillMake_WorldBoss1_SkillTargetView(float time, GameObject* target, GameObject* obj) {
    float elapsed = 0;
    while (elapsed < time && target && obj && MonsterObj) {
        // The target's position is read every frame, so the aim follows it if it moves. The next
        // routine is given a fixed point.
        AimTurn(obj, target->position(), kCastleAimRate);
        elapsed += world().time().deltaTime;
        co_await engine::wait::nextFrame();
    }
}

engine::Routine MonsterPattern1::SkillMake_Boss12_SkillTargetView(float time, Vector3 target, GameObject* obj) {
    float elapsed = 0;
    // One step is made before the first wait, so the turn begins at once. MonsterObj is tested
    // again each frame because AimTurn reads its speed.
    while (elapsed < time && obj && MonsterObj) {
        AimTurn(obj, target, kTileAimRate);
        elapsed += world().time().deltaTime;
        co_await engine::wait::nextFrame();
    }
}

// ---- shots at the castle

GameObject* MonsterPattern1::CastleShot(const char* key, int damage, float h, float f) {
    GameScene& g = *GameSceneObject;
    engine::World& w = world();
    // The sound plays before the pool is asked, so the shot is heard even when no object can be
    // had.
    g.SoundSFX_WorldBoss1_Skill1();
    GameObject* shot = TakeEffect(w, key);
    if (!shot) return nullptr;
    shot->setActive(true);
    if (auto* script = shot->getComponent<MonsterSkillEffect22Script>()) {
        script->GameSceneObject = &g;
        script->Target = g.Castle;
        script->SetShooter(gameObject());
        // Check is cleared and the other fields are filled on every shot, since the object may
        // still hold the values of an earlier one.
        script->Check = false;
        script->Damage = damage;
    }
    // The order matters: the shot is placed at height h over the boss, turned to the castle and
    // only then moved f along its own forward. Moving first would use the direction left from its
    // last use.
    shot->setPosition(MonsterObjTranform->position() + Vector3{0, h, 0});
    if (g.Castle) shot->lookAt(g.Castle->position());
    shot->translate(shot->forward() * f);
    return shot;
}

void MonsterPattern1::Boss11_Skill() {
    if (!MonsterObj || !GameSceneObject) return;
    // The shot starts 1.3 ahead of the boss and the flash 1.1, so the flash sits just behind it at
    // the same height.
    CastleShot("MonsterSkillEffect22_1", 4, 0.8f, 1.3f);
    if (GameObject* flash = TakeEffect(world(), "MonsterSkillEffect22_1_1")) {
        flash->setActive(true);
        flash->setPosition(MonsterObjTranform->position() + Vector3{0, 0.8f, 0});
        // The flash is aimed separately because the shot may be missing while the flash is
        // available.
        if (GameSceneObject->Castle) flash->lookAt(GameSceneObject->Castle->position());
        flash->translate(flash->forward() * 1.1f);
        // The flash carries no target, so it is handed to EffectRemove with a time of 1.5.
        EffectRemove::On(flash)->RemoveObjectTime(1.5f);
    }
}

void MonsterPattern1::WorldBoss_Skill() {
    if (!MonsterObj || !GameSceneObject) return;
    // The same pair as boss 11's, with damage 5 instead of 4 and starting higher, at 1.1 instead
    // of 0.8.
    CastleShot("MonsterSkillEffect22_1", 5, 1.1f, 1.4f);
    if (GameObject* flash = TakeEffect(world(), "MonsterSkillEffect22_1_1")) {
        flash->setActive(true);
        flash->setPosition(MonsterObjTranform->position() + Vector3{0, 1.1f, 0});
        if (GameSceneObject->Castle) flash->lookAt(GameSceneObject->Castle->position());
        flash->translate(flash->forward() * 1.1f);
        EffectRemove::On(flash)->RemoveObjectTime(1.5f);
    }
}

void MonsterPattern1::Boss16_Skill() {
    if (!MonsterObj || !GameSceneObject) return;
    CastleShot("MonsterSkillEffect16", 2, 1.5f, 0);
    // One cast makes three shots: straight at once, 0.7 to the right after half a second and 0.7
    // to the left after a second.
    startRoutine(Boss16_Skill_Delay(0.5f, Vector3::right() * 0.7f));
    startRoutine(Boss16_Skill_Delay(1, Vector3::right() * -0.7f));
}

void MonsterPattern1::Boss16_Skill_EffectMake(Vector3 dir, float time) { startRoutine(Boss16_Skill_Delay(time, dir)); }

engine::Routine MonsterPattern1::Boss16_Skill_Delay(float time, Vector3 dir) {
    co_await engine::wait::seconds(time);
    // Both pointers are tested again because the boss may have lost them during the wait. The shot
    // is then aimed from where the boss stands now, not from where the cast began.
    if (!MonsterObj || !GameSceneObject) co_return;
    // Turning dir by the shot's rotation makes it relative to the aim, so right means right of the
    // line to the castle whichever way the boss faces.
    if (GameObject* shot = CastleShot("MonsterSkillEffect16", 2, 1.5f, 0)) shot->translate(shot->rotation() * dir);
}

// ---- the skills

void MonsterPattern1::SkillMake_Boss9(int num) {
    if (num != 1) return;
    MonsterInfo& m = *MonsterObj;
    engine::World& w = world();
    // Only the first cast raises the shield and restarts the watcher's delay; every cast summons
    // three guards.
    if (!m.Boss9SummonCheck) {
        if (GameObject* shield = TakeEffect(w, "MonsterSkillEffect9")) {
            shield->setActive(true);
            shield->setPosition(gameObject()->position() + Vector3{0, 0.6f, 0});
            shield->setParent(MonsterObjTranform, true);
        }
        engine::logInfo("monster", "보스 9 보호막");
        // The watcher gives the guards time to arrive before it looks for them.
        if (auto* watch = MonsterObjTranform->getComponent<MonsterRoot19Sc>()) watch->DelayTime = 0;
    }
    engine::Random& rng = w.random();
    for (int k = 0; k < 3; ++k) {
        // Both offsets are drawn in statements of their own because C++ doesn't fix the order in
        // which call arguments are evaluated, and the draws would otherwise not be repeatable
        // across compilers.
        const float x = rng.range(-0.15f, 0.15f);
        const float z = rng.range(-0.15f, 0.15f);
        SummonCode(20010 + SummonLevel() - 1, x, z);
    }
    // Set after the summons, so the test above sees it only from the next cast on.
    m.Boss9SummonCheck = true;
}

void MonsterPattern1::SkillMake_Boss10(int num) {
    MonsterInfo& m = *MonsterObj;
    GameScene& g = *GameSceneObject;
    if (num == 1) {
        // Two modes take turns: skill 1 enters the blocking mode and skill 2 leaves it.
        // BlockAttack and Boss10Skill2 are swapped together with their two effects, and a skill
        // cast in the wrong mode changes nothing.
        if (m.Boss10Skill2) {
            g.SoundSFX_Boss10_Skill1();
            m.BlockAttack = true;
            m.Boss10Skill2 = false;
            ShowChild(MonsterObjTranform, "MonsterSkillEffect10", true);
            ShowChild(MonsterObjTranform, "MonsterSkillEffect10_1", false);
        }
    } else if (num == 2) {
        if (m.BlockAttack) {
            g.SoundSFX_Boss10_Skill2();
            m.BlockAttack = false;
            m.Boss10Skill2 = true;
            ShowChild(MonsterObjTranform, "MonsterSkillEffect10", false);
            ShowChild(MonsterObjTranform, "MonsterSkillEffect10_1", true);
        }
    } else {
        return;
    }
    // Reached for both skill numbers, so this effect appears even when the mode stayed as it was.
    SkillObject(3, "MonsterSkillEffect10_2", MonsterObjTranform->position() + Vector3{0, 0.5f, 0});
}

void MonsterPattern1::SkillMake_Boss11(int num) {
    if (num == 1) {
        // This skill only turns the boss for one second; the shot is Boss11_Skill, fired by its
        // own clip event.
        startRoutine(SkillMake_WorldBoss1_SkillTargetView(1, GameSceneObject->Castle, MonsterObjTranform));
    } else if (num == 2) {
        GameSceneObject->SoundSFX_Boss1_Skill1();
        for (int k = 0; k < 3; ++k) SealHeroTile(100);
    }
}

void MonsterPattern1::SkillMake_Boss12(int num) {
    if (num != 2) return;
    GameScene& g = *GameSceneObject;
    engine::World& w = world();
    g.SoundSFX_Boss1_Skill1();
    // At most two tiles are marked. An index without a valid tile, or a mark the pool can't give,
    // is skipped without costing the other one.
    for (int index : GetRandomInt(2, 0, HeroTileCount(g) - 1)) {
        const int tile = HeroTileAt(g, index);
        if (tile < 0) continue;
        GameObject* mark = TakeEffect(w, "MonsterSkillEffect12_2");
        if (!mark) continue;
        mark->setActive(true);
        mark->setPosition(g.GroundPoint[static_cast<size_t>(tile)]);
        auto* script = mark->getComponent<MonsterSkillEffect12Script>();
        // The script is added only if the object lacks it, so a pooled mark doesn't collect
        // several.
        if (!script) script = mark->addComponent<MonsterSkillEffect12Script>();
        // The tile is set before SkillDelay starts, so the delayed part has its target.
        script->GroundPointNumber = tile;
        script->SkillDelay(0.5f);
    }
}

void MonsterPattern1::Boss12Skill() {
    if (!MonsterObj || !GameSceneObject) return;
    GameScene& g = *GameSceneObject;
    // The aim takes a draw of its own: the boss turns toward a tile, not necessarily a marked one.
    const std::vector<int> drawn = GetRandomInt(2, 0, HeroTileCount(g) - 1);
    // With no tiles to draw from, the list may be empty, and calling back() on an empty vector is
    // undefined.
    if (drawn.empty()) return;
    const int tile = HeroTileAt(g, drawn.back());
    if (tile < 0) return;
    const Vector3 at = g.GroundPoint[static_cast<size_t>(tile)] + Vector3{0, 0.5f, 0};
    startRoutine(SkillMake_Boss12_SkillTargetView(1.5f, at, MonsterObjTranform));
}

void MonsterPattern1::SkillMake_Boss13(int num) {
    if (num == 1) {
        StoneRain(3, false);
    } else if (num == 2) {
        MonsterInfo& m = *MonsterObj;
        // The first pulse of a cast raises the defence; the later ones of its window leave the
        // window as it is.
        if (!Boss13SkillCheck) {
            engine::logInfo("monster", "보스 13 방어 시작");
            Boss13SkillCheck = true;
            m.MonsterDefFullCheck = true;
            startRoutine(SkillMake_Boss13_DefDelay(5.5f));
        }
        // Outside the test above, so every pulse hits the castle whether or not it opened the
        // window.
        CastlePulse();
    }
}

engine::Routine MonsterPattern1::SkillMake_Boss13_DefDelay(float time) {
    co_await engine::wait::seconds(time);
    // The flag belongs to this component and is cleared even when MonsterObj is gone; otherwise no
    // later cast could raise the defence.
    Boss13SkillCheck = false;
    if (MonsterObj) MonsterObj->MonsterDefFullCheck = false;
}

void MonsterPattern1::SkillMake_Boss14(int num) {
    if (num == 1) {
        GameSceneObject->SoundSFX_Boss_Sumon();
        // Level-3 monsters of type 230, whatever the boss's own level.
        for (int k = 0; k < 3; ++k) SummonCode(232, 0, 0);
    } else if (num == 2) {
        StoneRain(6, true);
    }
}

void MonsterPattern1::SkillMake_Boss15(int num) {
    if (num == 1) {
        // The boss stands and its clip slows for the wind-up; the run starts at the clip's event.
        MonsterObj->FastSpeed = 0;
        if (engine::Animator* a = ModelAnimator()) {
            a->setFloat("AttackSpeed", 0.3f);
            a->setInteger("MonsterState", 4);
        }
    } else if (num == 2) {
        BackMoveSpeed = 2;
        MonsterObj->FastSpeed = 7;
    }
}

int MonsterPattern1::WorldBoss_SummonLevelSetting() const {
    const int level = MonsterObj ? MonsterObj->Level : 0;
    // Boss level 10 keeps the starting value of 5, and so do levels below 4, including the 0 used
    // without a MonsterObj. WorldBossSummons turns those low levels away before asking.
    int s = 5;
    if (level == 4) s = 1;
    else if (level == 5 || level == 6) s = 2;
    else if (level == 7 || level == 8) s = 3;
    else if (level == 9) s = 4;
    engine::logInfo("monster", "월드 보스 소환 레벨: ", s, " (보스 레벨 ", level, ")");
    return s;
}

namespace {

// A world boss's call from level 4 on: one of each kind at the summon level, and at level 10 one
// more of the last kind.
void WorldBossSummons(MonsterPattern1& p, std::initializer_list<int> types) {
    MonsterInfo& m = *p.MonsterObj;
    if (m.Level < 4) return;
    p.GameSceneObject->SoundSFX_Boss_Sumon();
    const int s = p.WorldBoss_SummonLevelSetting();
    std::vector<int> kinds(types);
    // With types 70, 110 and 130 at level 10 the summon level is 5 and the codes are 74, 114, 134
    // and 134. The list must not be empty, as its last entry is read here.
    if (m.Level >= 10) kinds.push_back(kinds.back());
    engine::Random& rng = p.world().random();
    for (int type : kinds) {
        const float x = rng.range(-0.15f, 0.15f);
        const float z = rng.range(-0.15f, 0.15f);
        p.SummonCode(type + s - 1, x, z);
    }
}

}  // namespace

void MonsterPattern1::SkillMake_WorldBoss1(int num) {
    if (num == 1) {
        startRoutine(SkillMake_WorldBoss1_SkillTargetView(1, GameSceneObject->Castle, MonsterObjTranform));
    } else if (num == 2) {
        MonsterInfo& m = *MonsterObj;
        engine::logInfo("monster", "월드 보스 1 저지 불가 시작");
        GameSceneObject->SoundSFX_WorldBoss1_Skill2();
        // A further cast sets the time back to 10 rather than adding to it, so the state can't
        // pile up.
        m.UnStopableCheck = true;
        m.UnStopableTime = 10;
        ShowChild(MonsterObjTranform, "MonsterSkillEffect_Unstoppable", true);
        SkillObject(3, "MonsterSkillEffect_Buff", MonsterObjTranform->position() + Vector3{0, 0.5f, 0});
        engine::logInfo("monster", "월드 보스 1 레벨: ", m.Level);
        // Called at every level; the function itself leaves out the summons below level 4, while
        // the unstoppable state applies regardless.
        WorldBossSummons(*this, {70, 110, 130});
    }
}

void MonsterPattern1::SkillMake_WorldBoss2(int num) {
    MonsterInfo& m = *MonsterObj;
    if (num == 1) {
        engine::World& w = world();
        GameSceneObject->SoundSFX_WorldBoss2_Skill1();
        // The centre is taken once, so the effect, the search and the distance test agree on it.
        const Vector3 centre = MonsterObjTranform->position();
        SkillObject(3, "MonsterSkillEffect23", centre);
        // The warning ring is hidden as the stomp lands.
        ShowChild(MonsterObjTranform, "RangeNotice", false);
        auto& physics = w.service<engine::Physics>();
        for (engine::Collider* c : physics.overlapSphere(centre, kStompRadius, static_cast<uint32_t>(Character_m_Mask))) {
            GameObject* body = c->gameObject();
            auto* hero = body->getComponent<HeroInfo>();
            // Colliders without a HeroInfo are passed over, and so are heroes still waiting on the
            // bench.
            if (!hero || hero->WaitingHeroCheck) continue;
            // The search finds colliders that merely touch the sphere. A hero 1.8 away with a
            // collider radius of 0.3 is found but spared here, because its own position must lie
            // within 1.6.
            if (Vector3::distance(body->position(), centre) >= kStompRadius) continue;
            // A hero stunned already keeps its one effect and stands 4 s longer.
            if (!hero->StunCheck)
                if (GameObject* fx = TakeEffect(w, "SkillEffect_Stun")) {
                    fx->setPosition(body->position());
                    fx->setActive(true);
                    fx->setParent(body, true);
                    fx->translate(fx->up());
                }
            // The time adds up: a hero with 1 s left now stands stunned for 5 s.
            hero->StunTime += 4;
            hero->StunCheck = true;
        }
        WorldBossSummons(*this, {20, 90, 150});
    } else if (num == 2) {
        // The scheduler raised the block when it cast this; the clip's third event lowers it.
        WorldBoss2_BolckNum += 1;
        if (WorldBoss2_BolckNum > 2) m.BlockAttack = false;
    }
}

void MonsterPattern1::Attack_Skill_WordBoss2_Start() {
    // The skill and attack states take their speed from AttackSpeed, so setting it to 1 lets the
    // rest of the clip run at its normal rate.
    if (engine::Animator* a = ModelAnimator()) a->setFloat("AttackSpeed", 1);
}
