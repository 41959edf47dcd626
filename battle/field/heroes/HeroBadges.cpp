// The badge above every hero (grade plate, rank mark, mana bar, class and element icons) and the
// small lookups shared with the cards and panels.

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;

namespace {

// Where each badge was last put, and from what. Heroes mostly stand still, so in most frames a
// badge's hero, the camera and the badges' canvas are exactly what they were, and the badge is
// already at the point the sums would give again. Every input is compared to the bit, and so is
// the badge's own position, in case something else moved it.
struct BadgePlacements {
    explicit BadgePlacements(engine::World&) {}
    struct Placed {
        engine::Vector3 hero, at;
        float lift;
    };
    // The last frame's view and canvas levels, kept only while every badge of that frame hung
    // from one parent: each kept placement was then worked out with exactly these.
    std::optional<engine::WidgetFollow> last;
    std::vector<std::optional<Placed>> placed;  // by badge index
};

}  // namespace

void GameScene::HeroGradeImageUpdate() {
    // The camera and the badges' canvas are looked up once for all badges.
    engine::WidgetFollow follow(world());
    BadgePlacements& memo = world().service<BadgePlacements>();
    const size_t n = std::min(HeroList.size(), HeroGradeList.size());
    memo.placed.resize(n);
    const GameObject* parentSeen = nullptr;
    bool oneParent = true, steady = false;
    for (size_t k = 0; k < n; ++k) {
        std::optional<BadgePlacements::Placed>& placed = memo.placed[k];
        GameObject* badge = HeroGradeList[k];
        HeroInfo* hero = HeroList[k];
        if (!badge || !hero || !badge->parent()) {
            placed.reset();
            continue;
        }
        if (badge->parent() != parentSeen) {
            oneParent = parentSeen == nullptr;
            parentSeen = badge->parent();
            steady = oneParent && memo.last && follow.mapsLike(*memo.last, *parentSeen);
        }
        const engine::Vector3 at = hero->gameObject()->position();
        const float lift = 34 * ScreenRate;
        if (steady && placed && engine::sameBits(placed->hero, at) && engine::sameBits(placed->lift, lift) &&
            engine::sameBits(placed->at, badge->localPosition()))
            continue;
        placed.reset();
        auto s = follow.toScreen(at);
        if (!s) {
            memo.last.reset();
            return;
        }
        if (s->z <= 0) continue;
        if (auto local = follow.screenToLocal(*badge->parent(), {s->x, s->y + lift})) {
            badge->setLocalPosition({local->x, local->y, 0});
            placed = BadgePlacements::Placed{at, badge->localPosition(), lift};
        }
    }
    if (oneParent) memo.last = std::move(follow);
    else memo.last.reset();
}

void GameScene::HeroGradeImageView(HeroInfo* heroRoot, int grade, GameObject* badge) {
    if (heroRoot) heroRoot->HeroMergeGrade = grade;
    if (!badge) return;
    if (GameObject* t = badge->find("GradeImageBack/GradeNumberText"))
        if (auto* text = t->getComponent<engine::Text>()) text->setText(grade >= HeroMaxGrade ? "M" : std::to_string(grade));
    const bool known = grade >= 1 && grade <= 5;
    if (GameObject* plate = badge->findChild("GradeImageBack"))
        if (auto* image = plate->getComponent<engine::Image>(); image && known) image->setColor(HeroGradeColor_bar[grade - 1]);
    GameObject* rank = badge->findChild("Rank");
    if (GameObject* marks = rank ? rank->child(2) : nullptr) {
        for (size_t i = 0; i < marks->childCount(); ++i) marks->child(i)->setActive(false);
        if (known && marks->child(grade - 1)) marks->child(grade - 1)->setActive(true);
    }
}

void GameScene::HeroMpGetView(HeroInfo* heroRoot, GameObject* badge, float getMp) {
    if (!heroRoot) return;
    heroRoot->Mp += getMp;
    // Every hit of a hero comes here: the bar's parts are found child by child, without a path
    // taken apart into strings.
    auto part = [badge](const char* name) -> GameObject* {
        GameObject* mp = badge ? badge->findChild("MpBar") : nullptr;
        return mp ? mp->findChild(name) : nullptr;
    };
    GameObject* full = part("bar2");
    if (heroRoot->Mp >= heroRoot->MaxMp) {
        heroRoot->Mp = heroRoot->MaxMp;
        if (full && !heroRoot->SpecialSkillCheck) full->setActive(true);
    } else if (full) {
        full->setActive(false);
    }
    if (GameObject* bar = part("bar"))
        if (auto* image = bar->getComponent<engine::Image>())
            image->setFillAmount(heroRoot->MaxMp <= 0 ? 1 : heroRoot->Mp / heroRoot->MaxMp);
}

void GameScene::ClassImageSetting(const std::string& classType, engine::Image* classImage) {
    if (classImage) S().ClassImageSetting(classType, *classImage);
}

engine::Color GameScene::HeroElementColorSetting(const std::string& type) {
    if (type == "불") return {1, 0.3f, 0.3f, 1};
    if (type == "물") return {0, 0.5f, 1, 1};
    if (type == "나무") return {0.1f, 0.6f, 0.1f, 1};
    if (type == "빛") return {1, 1, 0, 1};
    if (type == "어둠") return {0.6f, 0, 1, 1};
    return {1, 1, 1, 1};
}

void GameScene::UpgradeClassImageView(bool check) {
    for (GameObject* badge : HeroGradeList) {
        if (!badge) continue;
        if (GameObject* c = badge->findChild("ClassBack")) c->setActive(check);
        if (GameObject* e = badge->find("ElementBack/ElementIcon")) e->setActive(check);
        if (GameObject* mp = badge->findChild("MpBar")) mp->setActive(!check);
    }
    if (ElementView && ElementView->child(0)) ElementView->child(0)->setActive(check);
}
