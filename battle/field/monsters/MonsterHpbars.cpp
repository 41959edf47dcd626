// The health bars over the monsters, kept over them frame by frame.

#include "battle/field/monsters/MonsterHpbars.h"

#include <optional>
#include <vector>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "engine/core/SameBits.h"
#include "engine/scene/World.h"
#include "engine/ui/FollowScreen.h"

using engine::GameObject;
using engine::Vector3;

void PlaceMonsterHpbar(engine::WidgetFollow& follow, GameObject* bar, GameObject* monsterRoot, float offset) {
    if (!bar || !monsterRoot || !bar->parent()) return;
    if (auto p = follow.toLocal(*bar->parent(), monsterRoot->position(), {0, offset}))
        bar->setLocalPosition({p->x, p->y, 0});
}

namespace {

// Where each bar was last put, and from what. Monsters that fight at the castle, stand stunned or
// wait on a skill keep their place, so their bars would be put at the very point they already
// hold. A bar's point follows only from its monster's position, its lift, the camera view and
// the canvas levels of its parent; when all of them are what they were to the bit, and so is the
// bar's own position (in case something else moved it), the bar is left alone.
struct HpbarPlacements {
    explicit HpbarPlacements(engine::World&) {}
    struct Placed {
        Vector3 monster, at;
        float lift = 0;
        bool valid = false;
    };
    // The last pass's view and canvas levels, kept only while every bar of that pass hung from
    // one parent: each kept placement was then worked out with exactly these.
    std::optional<engine::WidgetFollow> last;
    // By list entry. Entries shift when the lists drop a dead monster's, but what a placement
    // depends on is compared in full, so whose it was does not matter.
    std::vector<Placed> placed;
};

}  // namespace

void GameScene::MonsterHpbarUpdate() {
    // The camera and the bars' canvas are looked up once for all bars.
    engine::WidgetFollow follow(world());
    HpbarPlacements& memo = world().service<HpbarPlacements>();
    const size_t n = std::min(MonsterHpbarList.size(), MonsterList.size());
    memo.placed.resize(n);
    HpbarPlacements::Placed* placed = memo.placed.data();
    const GameObject* parentSeen = nullptr;
    bool oneParent = true, steady = false;
    for (size_t i = 0; i < n; ++i) {
        HpbarPlacements::Placed& was = placed[i];
        GameObject* root = MonsterList[i].get();
        GameObject* bar = root ? MonsterHpbarList[i].get() : nullptr;
        auto* info = bar ? root->getComponent<MonsterInfo>() : nullptr;
        GameObject* parent = info ? bar->parent() : nullptr;
        if (!parent) {
            was.valid = false;
            continue;
        }
        if (parent != parentSeen) {
            oneParent = parentSeen == nullptr;
            parentSeen = parent;
            steady = oneParent && memo.last && follow.mapsLike(*memo.last, *parent);
        }
        const Vector3 at = root->position();
        const float lift = info->MonsterHpbarOffset * ScreenRate;
        if (steady && was.valid && engine::sameBits(was.monster, at) && engine::sameBits(was.lift, lift) &&
            engine::sameBits(was.at, bar->localPosition()))
            continue;
        was.valid = false;
        if (auto p = follow.toLocal(*parent, at, {0, lift})) {
            bar->setLocalPosition({p->x, p->y, 0});
            was = {at, bar->localPosition(), lift, true};
        }
    }
    if (oneParent) memo.last = std::move(follow);
    else memo.last.reset();
}
