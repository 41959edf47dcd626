// The field grid: 63 tiles in 9 rows of 7, their points, records and drag highlight.

#include "battle/field/GameScene.h"
#include "battle/field/maps/TilePoints.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {
// The highlight of a tile is child 1 of its hero-tile mark (child 0).
engine::SpriteRenderer* Highlight(GameObject* tile) {
    GameObject* mark = tile ? tile->child(0) : nullptr;
    GameObject* h = mark ? mark->child(1) : nullptr;
    return h ? h->getComponent<engine::SpriteRenderer>() : nullptr;
}
}  // namespace

void GameScene::GroundPointMake() {
    GroundAllNum = 63;
    GroundAllNum_Use = 49;
    HeroWaitingGroundLNum = 57;
    HeroWaitingGroundNumber = 5;
    GameObject* root = world().find("CharacterBackGround");
    if (!root || root->childCount() == 0) {
        engine::logError("battle", "the scene has no tile root \"CharacterBackGround\" with its template tile");
        return;
    }
    GroundPoint = tileWorldPoints(root->position());
    // The root holds one template tile; the rest are made from the same template. Each tile
    // object lies on its point, so child k of the root is tile k.
    while (static_cast<int>(root->childCount()) < GroundAllNum)
        if (!engine::Resources::instantiate(world(), "3Ground/Ground", root)) break;
    for (int k = 0; k < GroundAllNum && k < static_cast<int>(root->childCount()); ++k) {
        GameObject* tile = root->child(k);
        tile->setName("Ground" + std::to_string(k));
        tile->setPosition(GroundPoint[k]);
        GroundObject[k] = tile->getComponent<GroundInfo>();
        if (GroundObject[k]) GroundObject[k]->HeroNumber = 0;
        GroundObjectColor[k] = tile->getComponent<engine::SpriteRenderer>();
        GoundHeroSpaceCheck[k] = false;
        GroundColorCode(k, 0);
    }
}

void GameScene::GroundColorCode(int num, float value) {
    GameObject* root = world().find("CharacterBackGround");
    if (!root || num < 0 || num >= static_cast<int>(root->childCount())) return;
    if (engine::SpriteRenderer* h = Highlight(root->child(num))) {
        engine::Color c = h->color();
        c.a = value;
        h->setColor(c);
    }
}

void GameScene::GroundColorChange(int num, bool endCheck) {
    for (int k = 0; k < GroundAllNum; ++k)
        if (GoundHeroSpaceCheck[k]) GroundColorCode(k, 0);
    if (endCheck) return;
    int target = num >= 0 && num < 65 && GoundHeroSpaceCheck[num] ? num : SelectGroundNumber;
    GroundColorCode(target, 0.6f);
}
