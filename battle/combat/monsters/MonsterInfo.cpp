#include "battle/combat/monsters/MonsterInfo.h"

#include <algorithm>
#include <string_view>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/artifacts/ArtifactWeapon.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/combat/monsters/MonsterCatalogue.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;

GameScene* MonsterInfo::Scene() {
    if (!GameSceneObject) GameSceneObject = GameScene::Of(world());
    return GameSceneObject;
}

void MonsterInfo::start() {
    Scene();
    MonsterInfoObj = this;
}

namespace {

// The zones whose stays TriggerCode acts on; every other stay leaves the monster as it was.
bool ActsOnStay(std::string_view tag) {
    using namespace std::string_view_literals;
    return tag == "MoveStopSkill"sv || tag == "Hero16DotSkill"sv || tag == "Hero18Skill"sv;
}

std::string_view TagOf(const engine::Collider& c) {
    const GameObject* o = c.gameObject();
    return o ? std::string_view(o->tag()) : std::string_view();
}

}  // namespace

void MonsterInfo::onEnable() {
    MonsterBackMoveCheck = false;
    // Pairs that began while the handler was off (or before it was added) showed it no enter:
    // it hears every stay until a whole trigger pass has passed, and notes the zones among them.
    StayBlind = true;
    StayBlindUntil = world().time().fixedTime;
    resumeTriggerEvents(kTriggerStay);
}

void MonsterInfo::onDisable() {
    // Switched off with its object: the object's colliders have left all their pairs.
    if (!gameObject() || !gameObject()->activeInHierarchy()) StayZones.clear();
}

bool MonsterInfo::StayZoneLive(const StayZone& z) const {
    const engine::Collider* c = z.zone.get();
    return c && c->participating() && c->participationEpoch() == z.epoch;
}

void MonsterInfo::NoteStayZone(engine::Collider& other, bool entered) {
    if (!entered)
        for (const StayZone& z : StayZones)
            if (z.zone.id() == other.id() && z.epoch == other.participationEpoch()) return;
    StayZones.push_back({engine::Weak<engine::Collider>(&other), other.participationEpoch()});
    resumeTriggerEvents(kTriggerStay);
}

void MonsterInfo::MonsterInputDataMake(float maxHp, int gold, float moveSpeed, int atk, float def,
                                       const std::string& el) {
    MaxHp = maxHp;
    GoldPointGet = gold;
    MoveSpeed = moveSpeed;
    AttackDamage[0] = atk;
    Defense = def;
    Element = el;
}

void MonsterInfo::MonsterInputDataMake2(float atkDelay, float aniLength, float atkSpeed, float attackNaviDist,
                                        float hpbarOffset, float hpos) {
    AttackDelay[0] = atkDelay / AniSpeed_Attack;
    AttackDelay_Idle[0] = aniLength * 0.85f / AniSpeed_Attack;
    AttackSpeed = 1 / atkSpeed;
    AttackNaviDist = attackNaviDist;
    MonsterHpbarOffset = hpbarOffset;
    WeaponHpos = hpos;
}

void MonsterInfo::MonsterInputDataMake2_Skill(float aniLength1, float aniLength2) {
    AttackDelay_Idle[1] = aniLength1 * 0.85f / AniSpeed_Attack;
    AttackDelay_Idle[2] = aniLength2 * 0.85f / AniSpeed_Attack;
}

void MonsterInfo::MonsterMakeInfo(int num, int wave) {
    // A pooled object starts each life from the defaults; only its identity and the death
    // generation (read by projectiles aimed at an earlier life) carry over.
    const bool generation = TargetChangeCheck;
    static_cast<MonsterRecord&>(*this) = MonsterRecord{};
    TargetChangeCheck = generation;

    AniSpeed_Attack = AniSpeed_Walk = AniSpeed_Idle = 1;
    MonsterNumber = num;
    MaxHp = static_cast<float>(1000000 + 180 * (wave - 1));
    MoveSpeed = 0.55f;
    MonsterHpbarOffset = 15;
    WeaponHpos = 0.1f;
    AttackDamage[0] = 10;
    AttackDelay[0] = 0.3f;
    AttackDelay_Idle[0] = 0.70805f / AniSpeed_Attack;
    AttackSpeed = 2.857143f;
    AttackNaviDist = 0.1f;
    GoldPointGet = 10;
    Element = "불";
    DamageTextHPos = 0;
    FastSpeed = 1;
    MonsterBackMoveDef = 1;
    ScorePoint = 200;

    Singleton* s = Singleton::instance;
    if (const MonsterKind* k = FindMonsterKind(num)) {
        float hp = static_cast<float>(k->hp);
        std::string element = k->element ? k->element : "불";
        auto worldBoss = [&](size_t i) {
            if (s && i < s->WorldBossDataList.size()) {
                hp = s->WorldBossDataList[i].MaxHP;
                element = s->WorldBossDataList[i].Element;
            }
        };
        switch (k->health) {
            case MonsterHealth::Stage: hp = s ? s->RankingMonsterHPSetting : 300; break;
            case MonsterHealth::WorldBoss0: worldBoss(0); break;
            case MonsterHealth::WorldBoss1: worldBoss(1); break;
            case MonsterHealth::Table: break;
        }
        MonsterInputDataMake(hp, k->gold, k->speed, k->damage, k->defense, element);
        MonsterInputDataMake2(k->attackDelay, k->attackAniLength, k->attackRate, k->stopDistance, k->hpbarOffset, 0.1f);
        if (k->hasSkillAni) MonsterInputDataMake2_Skill(k->skillAni1, k->skillAni2);
        SkillCheck[0] = k->skill1.on;
        SkillReTime[0] = k->skill1.coolDown;
        SkillReTimeV[0] = k->skill1.startValue;
        SkillCheck[1] = k->skill2.on;
        SkillReTime[1] = k->skill2.coolDown;
        SkillReTimeV[1] = k->skill2.startValue;
        SkillLimitNumber = k->skillLimit;
        DamageTextHPos = k->textHPos;
        ScorePoint = k->score;
        MonsterBackMoveDef = k->knockBackDef;
        BossTypeCheck = k->boss;
        WorldBossTypeCheck = k->worldBoss;
        TreasureMonsterCheck = k->treasure;
        MonsterDefFullCheck = k->defFull;
        DisappearMonsterCheck = k->disappear;
        DisappearMonsterAttackCheck = k->disappearAttack;
        UnStopableCheck = k->unstoppable;
        StraightMoveCheck = k->straight;
        RankingMonster = k->ranking;
        EpicMonsterCheck = k->epic;
        BodyAttackCheck = k->bodyAttack;
        Damage_BodyAttack = k->bodyAttackDamage;
        BlockAttack = false;
        BlockAttackDamage = k->blockThreshold;
        Boss10Skill2 = k->boss10Skill2;
        BossSummonAttackAdd = k->summonAttackAdd > 0;
        BossSummonAttackAddNum = k->summonAttackAdd;
        // Stance effects of some bosses start hidden.
        if (GameObject* root = gameObject()) {
            // World boss 2's range warning too: a boss that died in its wind-up left it shown.
            const char* hidden[] = {"MonsterSkillEffect10", "MonsterSkillEffect10_1", "MonsterSkillEffect_Unstoppable",
                                    "RangeNotice"};
            for (const char* name : hidden)
                if (GameObject* c = root->findChild(name)) c->setActive(false);
        }
    }
    Hp = Hp_1Lv = MaxHp;
    if (s && s->SpecialStageCheck) {
        MoveSpeed *= 0.4f;
        MonsterBackMoveDef *= 0.3f;
        if (num == 20010) MoveSpeed *= 1.7f;
    }
    MoveSpeedValue = MoveSpeed;
}

void MonsterInfo::ReturnFirstChild(GameObject* part) {
    if (!part || part->childCount() == 0) return;
    GameObject* effect = part->child(0);
    if (ObjectPool* pool = ObjectPool::Instance(world())) pool->PushToPool(effect->name(), effect, world().find(battle_names::EffectPool));
}

void MonsterInfo::update() {
    const float dt = world().time().deltaTime;
    // The fixed steps of a frame are over before its updates: one began after the handler came on.
    if (StayBlind && world().time().fixedTime > StayBlindUntil) StayBlind = false;
    // Looked up only when an effect ends, not for every monster every frame.
    auto effectRoot = [this] { return gameObject()->findChild("EffectRoot"); };
    if (Cri100PerSkill_GethitCheck) {
        Cri100PerSkill_Time -= dt;
        if (Cri100PerSkill_Time <= 0) {
            Cri100PerSkill_GethitCheck = false;
            if (GameObject* root = effectRoot()) ReturnFirstChild(root->findChild("Cri100PerSkill"));
        }
    }
    if (Hero26Skill_GethitCheck) {
        Hero26Skill_Time -= dt;
        if (Hero26Skill_Time <= 0) {
            Hero26Skill_GethitCheck = false;
            if (GameObject* root = effectRoot()) ReturnFirstChild(root->findChild("Hero26Skill"));
        }
    }
    if (SlowTime > 0 && !UnStopableCheck) {
        SlowTime -= dt;
        MoveSpeed = MoveSpeedValue * SlowSpeed;
    } else {
        MoveSpeed = MoveSpeedValue * FastSpeed;
    }
    if (ReduceDamage_NormalCheck) {
        ReduceDamage_NormalTime -= dt;
        if (ReduceDamage_NormalTime <= 0) {
            ReduceDamage_NormalCheck = false;
            if (GameObject* stance = gameObject()->findChild("MonsterSkillEffect4"))
                if (ObjectPool* pool = ObjectPool::Instance(world()))
                    pool->PushToPool(stance->name(), stance, world().find(battle_names::EffectPool));
        }
    }
}

engine::Routine MonsterInfo::Hero26SkillCode_ValueDel(float time, float value) {
    co_await engine::wait::seconds(time);
    Hero26Skill_AddATKValue = std::max(0.0f, Hero26Skill_AddATKValue - value);
}

void MonsterInfo::onTriggerEnter(engine::Collider& other) {
    // Noted first: the touch may end this life, which forgets the zones.
    if (ActsOnStay(TagOf(other))) NoteStayZone(other, true);
    TriggerCode(other, TriggerPhase::Enter);
}

void MonsterInfo::onTriggerStay(engine::Collider& other) {
    const bool acts = ActsOnStay(TagOf(other));
    if (acts) NoteStayZone(other, false);
    TriggerCode(other, TriggerPhase::Stay);
    if (acts || StayBlind) return;
    // No zone it may still pair with acts on a stay: the physics passes the handler over until
    // it enters one.
    std::erase_if(StayZones, [this](const StayZone& z) { return !StayZoneLive(z); });
    if (StayZones.empty()) pauseTriggerEvents(kTriggerStay);
}

void MonsterInfo::onTriggerExit(engine::Collider& other) {
    for (auto it = StayZones.begin(); it != StayZones.end(); ++it)
        if (it->zone.id() == other.id() && it->epoch == other.participationEpoch()) {
            StayZones.erase(it);
            break;
        }
    TriggerCode(other, TriggerPhase::Exit);
}

void MonsterInfo::WeaponHit(GameObject* weaponObj) {
    // The damage and the attacking hero come from the weapon's own component; a touch of an
    // object without one carries nothing.
    CharacterWeapon* weapon = weaponObj ? weaponObj->getComponent<CharacterWeapon>() : nullptr;
    GameScene* scene = Scene();
    if (!weapon || !scene) return;
    HeroInfo* hero = weapon->CharacterRoot.get();
    // A single-hit shot touching several monsters in one step hits the first of them only.
    const bool singleHit = weapon->NonTargetWeapon_NonPass;
    if (singleHit && !weapon->TakeSingleHit()) return;
    scene->HeroSkillHit(weaponObj, hero, gameObject(), weapon->ATK, /*dot=*/true);
    if (!singleHit || !weaponObj->activeInHierarchy()) return;
    // A single-hit shot stops at the first monster, except when hero 20's shot stuns it.
    if (hero && hero->HeroNumber == 20) {
        const float chance = hero_grades::Hero20StunChance.At(hero->HeroMergeGrade);
        if (chance >= world().random().range(0.0f, 100.0f)) {
            scene->MonsterStunAttack(1, gameObject(), this);
            return;
        }
    }
    ReturnToEffectPool(world(), weaponObj);
}

void MonsterInfo::TriggerCode(engine::Collider& other, TriggerPhase phase) {
    // Monsters piled up touch each other every step, so the tags are told apart by length
    // first (a view's comparison) instead of by a full compare against each name.
    using namespace std::string_view_literals;
    if (gameObject()->tag() != "Monster"sv) return;
    GameObject* obj = other.gameObject();
    if (!obj) return;
    const std::string_view tag = obj->tag();
    if (tag == "MoveStopSkill"sv) {
        MoveStopSkill_GethitCheck = phase != TriggerPhase::Exit;
    } else if (tag == "Hero16DotSkill"sv) {
        if (phase == TriggerPhase::Enter) {
            Hero16DotSkill_Timer = 0;
            WeaponHit(obj);
        } else if (phase == TriggerPhase::Stay) {
            Hero16DotSkill_Timer += world().time().deltaTime;
            if (Hero16DotSkill_Timer >= 0.5f) {
                Hero16DotSkill_Timer = 0;
                WeaponHit(obj);
            }
        } else {
            Hero16DotSkill_Timer = 0;
        }
    } else if (tag == "CharacterWeapon"sv) {
        if (phase == TriggerPhase::Enter) WeaponHit(obj);
    } else if (tag == "Hero18Skill"sv) {
        if (phase == TriggerPhase::Enter) {
            Hero18SkillObjList.emplace_back(obj);
        } else if (phase == TriggerPhase::Stay) {
            Hero18Skill_CollCheck = true;
            // The zone bonus itself is read by the hit routine from the zones in the list.
            Hero18Timer += world().time().deltaTime;
            if (Hero18Timer > 0.08f) {
                Hero18Skill_ATK = HighNumberCon;
                HighNumberCon = 0;
                Hero18Timer = 0;
            }
        } else {
            std::erase_if(Hero18SkillObjList, [&](const engine::Weak<GameObject>& z) { return z.get() == obj || !z.get(); });
            if (Hero18SkillObjList.empty()) Hero18Skill_CollCheck = false;
        }
    } else if (tag == "ArtifactWeapon"sv) {
        // The weapon's values sit on the ball's parent, the weapon itself.
        GameObject* weapon = phase == TriggerPhase::Enter ? obj->parent() : nullptr;
        auto* script = weapon ? weapon->getComponent<ArtifactEffect17_Script>() : nullptr;
        if (GameScene* scene = script ? Scene() : nullptr) scene->ArtifactWeaponTouch(*script, gameObject());
    }
}
