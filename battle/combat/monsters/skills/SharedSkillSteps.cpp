// Steps several boss skills share: sealing a hero tile, a rain of stones on hero tiles, one pulse
// against the castle, calling a summon onto the path, and the level of a boss's summons.

#include <algorithm>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/boss/MonsterSkillEffect3Script.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Field tiles heroes may stand on, the bench left out.
int HeroTileCount(const GameScene& g) {
    // Callers draw an index below this count, so the clamp keeps every such draw inside
    // HeroGround_SameNum. With 20 spaces and 6 waiting ones, the first 14 entries can be drawn;
    // more waiting spaces than spaces gives 0.
    const int n = g.GoundHeroSpaceNum - g.HeroWaitingGroundNumber;
    return std::clamp(n, 0, static_cast<int>(g.HeroGround_SameNum.size()));
}

// Returns null when there is no pool or it hands nothing out, so callers must check. The scale is
// reset because a pooled object can still carry the one from its last use; placing and activating
// it is left to the caller.
GameObject* TakeEffect(engine::World& w, const std::string& key) {
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* fx = pool ? pool->PopFromPool(key, EffectPoolParking(w)) : nullptr;
    if (fx) fx->setLocalScale(Vector3::one());
    return fx;
}

}  // namespace

// Without a MonsterObj the level counts as 1. Levels 1 to 4 give 1, 5 to 8 give 2, and anything
// else gives 3, including 0 or a negative level.
int MonsterPattern1::SummonLevel() const {
    const int level = MonsterObj ? MonsterObj->Level : 1;
    if (level >= 1 && level <= 4) return 1;
    if (level >= 5 && level <= 8) return 2;
    return 3;
}

void MonsterPattern1::SealHeroTile(int tries) {
    GameScene& g = *GameSceneObject;
    const int n = HeroTileCount(g);
    if (n <= 0) return;
    engine::Random& rng = world().random();
    // Sealed tiles are drawn again while tries are left; the last draw is taken whatever it is.
    int tile = g.HeroGround_SameNum[static_cast<size_t>(rng.range(0, n))];
    // Starts at 1 because the first draw is already made: tries = 3 means at most two further
    // draws, and 1 or less means none.
    for (int draw = 1; draw < tries; ++draw) {
        GroundInfo* info = g.GroundObject[static_cast<size_t>(tile)];
        if (!info || !info->Gound_Attack_X_Check) break;
        tile = g.HeroGround_SameNum[static_cast<size_t>(rng.range(0, n))];
    }
    if (tile < 0 || tile >= static_cast<int>(g.GroundObject.size())) return;
    // This flag is what the redraw loop tests, so a later cast tends to avoid the tile. It is set
    // before any effect is taken, so an empty pool costs the look but not the seal.
    if (GroundInfo* info = g.GroundObject[static_cast<size_t>(tile)]) info->Gound_Attack_X_Check = true;
    g.Boss1_Skill_1(tile, 10);
    if (GameObject* seal = TakeEffect(world(), "MonsterSkillEffect1")) {
        seal->setActive(true);
        seal->setPosition(g.GroundPoint[static_cast<size_t>(tile)]);
        EffectRemove::On(seal)->RemoveObjectTime(10);
    }
}

// The silence flag picks the sounds, the pooled effects and the script call together, so both
// variants share one course: opening sound, distinct tiles, then a stone and a ground effect for
// each tile.
void MonsterPattern1::StoneRain(int count, bool silence) {
    GameScene& g = *GameSceneObject;
    engine::World& w = world();
    if (silence) {
        g.SoundSFX_Boss4_Skill2();
        startRoutine(SoundDelay(2, 1));
    } else {
        g.SoundSFX_Boss3_Skill2();
        startRoutine(SoundDelay(2, 0));
    }
    const int n = HeroTileCount(g);
    auto& tweens = w.service<engine::TweenRunner>();
    for (int index : GetRandomInt(count, 0, n - 1)) {
        const int tile = g.HeroGround_SameNum[static_cast<size_t>(index)];
        if (tile < 0 || tile >= static_cast<int>(g.GroundPoint.size())) continue;
        const Vector3 at = g.GroundPoint[static_cast<size_t>(tile)];
        if (GameObject* stone = TakeEffect(w, silence ? "MonsterSkillEffect4_1" : "MonsterSkillEffect3")) {
            stone->setActive(true);
            stone->setPosition(at + Vector3{0, 3, 0});
            // A pooled stone keeps the script added on an earlier use, so it is looked up first;
            // adding one every time would pile up copies on the same object.
            auto* script = stone->getComponent<MonsterSkillEffect3Script>();
            if (!script) script = stone->addComponent<MonsterSkillEffect3Script>();
            // The tile must be known before the delay is started on the script.
            script->GroundPointNumber = tile;
            if (silence) script->SkillDelay2(2);
            else script->SkillDelay(2);
            // The stone starts 3 above its tile, hangs for 1 second and then falls for 1. The sum
            // matches the 2 given to the script's delay and to SoundDelay, so change these
            // together.
            tweens.sequence()->appendInterval(1).append(tweens.moveY(stone, 0.2f, 1));
        }
        SkillObject(3, silence ? "MonsterSkillEffect4_2" : "MonsterSkillEffect3_1", at);
    }
}

// The hit counter carries over from pulse to pulse, so damage climbs through one cast;
// SkillAttackUpdate zeroes it when the cast begins.
void MonsterPattern1::CastlePulse() {
    GameScene& g = *GameSceneObject;
    const Vector3 centre = MonsterObjTranform->position();
    const float radius = MonsterObj->AttackNaviDist + 0.8f;
    auto& physics = world().service<engine::Physics>();
    for (engine::Collider* c : physics.overlapSphere(centre, radius, static_cast<uint32_t>(Tower_m_Mask))) {
        // The overlap query also returns colliders that merely reach into the sphere. This keeps
        // those whose object position lies strictly within the radius.
        if (Vector3::distance(c->gameObject()->position(), centre) >= radius) continue;
        Boss5SkillDamageTNum += 1;
        // Hits 1 to 6 do 1 damage, 7 to 11 do 2, and from the 12th on 4, so twelve hits add up to
        // 6 + 10 + 4 = 20.
        const int damage = Boss5SkillDamageTNum <= 6 ? 1 : Boss5SkillDamageTNum <= 11 ? 2 : 4;
        g.Collision_MonsterAttackDamage(damage, gameObject());
    }
}

void MonsterPattern1::SummonCode(int monsterNum, float posMoveX, float posMoveZ) {
    GameScene& g = *GameSceneObject;
    engine::Random& rng = world().random();
    // The last four points of a path never receive a summon.
    auto pointOn = [&](int count) { return rng.range(0, std::max(1, count - 4)); };
    int hole = 0;
    int r = 0;
    Vector3 circle;
    if (Singleton::instance && Singleton::instance->SpecialStageCheck) {
        // On a special stage the path is drawn first, since each path has its own point count.
        hole = std::clamp(rng.range(0, g.MultiHoleCount), 0, static_cast<int>(g.MoveLineCountNew.size()) - 1);
        r = std::clamp(pointOn(g.MoveLineCountNew[static_cast<size_t>(hole)]), 0, 64);
        circle = g.MonsterMoveLinePointNew[static_cast<size_t>(hole)][static_cast<size_t>(r)];
    } else {
        // With 20 points the draw runs from 0 to 15; with five or fewer it is always point 0. The
        // upper clamp keeps the index at 64 or below on long paths.
        r = std::clamp(pointOn(g.MoveLineCount), 0, 64);
        const Vector3 p = g.MonsterMoveLinePoint[static_cast<size_t>(r)];
        circle = {p.x + posMoveX, p.y, p.z + posMoveZ};
    }
    // The wave waits for the summon from the moment its circle shows.
    g.MonsterAllNum += 1;
    // The path and point that placed the circle are handed on with the delayed summon, so they
    // must not be drawn again.
    g.MonsterSkillSummonDelay(1, monsterNum, MonsterObj, r, posMoveX, posMoveZ, hole);
    SkillObject(3, "MonsterSkillEffect_Summon", circle);
}
