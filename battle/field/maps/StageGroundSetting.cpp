// Applies a stage map to the field: hero tiles, the castle, the monsters' paths with their marks
// and arrows, and the warp gates.

#include "battle/combat/ObjectPool.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "battle/field/maps/StageMaps.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

// Turns an arrow sprite (drawn pointing up its local +Y) toward the next tile.
float ArrowAngle(int code) {
    // kArrowRowUp needs no turn, as the sprite already points up, so it shares the default 0 with
    // kArrowNone.
    switch (code) {
        case kArrowRowDown: return 180;
        case kArrowColumnRight: return -90;
        case kArrowColumnLeft: return 90;
        default: return 0;
    }
}

void PlaceArrow(GameObject* arrow, int code, engine::Vector3 localPosition) {
    if (!arrow) return;
    arrow->setLocalPosition(localPosition);
    arrow->setLocalEulerAngles({0, 0, ArrowAngle(code)});
}

}  // namespace

// Everything is worked out by layoutStageMap first and only then written to the scene, so both
// early returns leave the field as it was. Tile k is child k of CharacterBackGround, with the hero
// mark as its child 0 and the path mark as its child 1.
void GameScene::StageGroundSetting(int num) {
    engine::World& w = world();
    GameObject* root = w.find("CharacterBackGround");
    if (!root || root->childCount() < 63) {
        engine::logError("battle", "the field has no tiles yet; the map ", num, " cannot be applied");
        return;
    }
    float markScale = 1;
    // Arrow offsets are local to the mark, so layoutPath divides 0.56 by this scale: at 0.5 the
    // offset becomes 1.12 and still lands 0.56 out. The one scale read from tile 0 serves the
    // whole grid.
    if (GameObject* mark = root->child(0)->child(1)) markScale = mark->localScale().x;
    const bool tower = S().SpecialStageCheck;
    StageMapLayout layout = layoutStageMap(stageMap(num), GroundPoint, markScale, tower);
    if (!layout.error.empty()) {
        engine::logError("battle", "map ", num, " cannot be applied: ", layout.error);
        return;
    }

    // Hero tiles.
    const MapRecord& map = stageMap(num);
    for (int t : map.heroTiles)
        if (t >= 0 && t < 65) GoundHeroSpaceCheck[t] = true;
    GoundHeroSpaceNum = layout.heroSpaceNum;
    // The counter doubles as the write index, so it must return to zero before the list is
    // refilled.
    HeroGround_SameCount = 0;
    for (int k : layout.heroGroundSameNum)
        if (HeroGround_SameCount < static_cast<int>(HeroGround_SameNum.size())) HeroGround_SameNum[HeroGround_SameCount++] = k;
    GameObject* heroGround = w.find("HeroGround");
    size_t bench = 0;
    for (int k = 0; k < GroundAllNum; ++k) {
        const TileMarkState& state = layout.tiles[k];
        GameObject* tile = root->child(k);
        GameObject* heroMark = tile->child(0);
        GameObject* pathMark = tile->child(1);
        if (state.heroTile) GroundColorCode(k, 0);
        if (state.benchBlock && bench < layout.benchBlockPoints.size()) {
            if (GameObject* block = engine::Resources::instantiate(w, "3Ground/HeroGroundBlock", heroGround))
                block->setPosition(layout.benchBlockPoints[bench]);
            // layoutStageMap adds one point per bench tile in the same ascending order, so the
            // index moves on even when no block was created; otherwise the next bench tile would
            // take this one's point.
            ++bench;
            // Only the highlight of a bench tile's mark stays visible.
            if (heroMark) {
                if (auto* r = heroMark->getComponent<engine::SpriteRenderer>()) r->setEnabled(false);
                if (GameObject* inner = heroMark->child(0))
                    if (auto* r = inner->getComponent<engine::SpriteRenderer>()) r->setEnabled(false);
            }
        }
        // A hero tile crossed by a path has its hero mark hidden here, yet keeps its
        // GoundHeroSpaceCheck entry.
        if (heroMark) heroMark->setActive(state.heroMarkShown);
        if (pathMark) {
            pathMark->setActive(state.pathMarkShown);
            // The last tile of a path has no onward step, so unless another visit gives it one,
            // its arrow keeps its present position and angle.
            if (state.firstArrowCode != kArrowNone)
                PlaceArrow(pathMark->child(0), state.firstArrowCode, state.firstArrowPosition);
            if (state.secondArrowShown) {
                if (GameObject* second = pathMark->child(2)) second->setActive(true);
                PlaceArrow(pathMark->child(2), state.secondArrowCode, state.secondArrowPosition);
            }
        }
    }

    // The castle stands on its tile.
    if (GameObject* castle = w.find("Castle")) castle->setPosition(layout.castlePoint);

    // Paths.
    for (size_t i = 0; i < layout.moveLinePoints.size() && i < MonsterMoveLinePoint.size(); ++i)
        MonsterMoveLinePoint[i] = layout.moveLinePoints[i];
    // A multi-path map leaves moveLinePoints empty and any other map leaves moveLinePointsNew
    // empty, so at least one of these two loops does nothing.
    for (size_t h = 0; h < layout.moveLinePointsNew.size() && h < MonsterMoveLinePointNew.size(); ++h) {
        for (size_t i = 0; i < layout.moveLinePointsNew[h].size() && i < 65; ++i)
            MonsterMoveLinePointNew[h][i] = layout.moveLinePointsNew[h][i];
        MoveLineCountNew[h] = layout.moveLineCountNew[h];
    }
    MoveLineCount = layout.moveLineCount;
    MultiHoleCount += layout.multiHoleCount;

    // Warp gates from the pool.
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* effectPool = w.find(battle_names::EffectPool);
    for (const engine::Vector3& p : layout.warpGates) {
        GameObject* gate = pool ? pool->PopFromPool("MonsterWarpGate", effectPool) : nullptr;
        if (!gate) continue;
        // The position is set last, after the new parent and scale, so the gate ends on its path's
        // first point.
        gate->setParent(effectPool, true);
        gate->setLocalScale({1, 1, 1});
        gate->setActive(true);
        gate->setPosition(p);
    }
}
