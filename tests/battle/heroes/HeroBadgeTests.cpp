/*
 * Checks that the grade badges stay over their heroes whatever moves: hero, badge, camera, canvas,
 * screen or the lists themselves. A single battle runs through a table of changes, with one frame
 * after each for the badges to catch up. The helper then works out every badge's place from
 * scratch and compares. Entry k of HeroGradeList belongs to entry k of HeroList, and that pairing
 * by index is what both the scene and the helper rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/heroes/HeroBattleFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Each badge where the per-badge sum puts it: its hero's point through the main camera, lifted
// 34 pixels (times the screen rate), in the badge parent's space.
void ExpectBadgesOverHeroes(HeroBattle& b, const std::string& step) {
    SCOPED_TRACE(step);
    GameScene* g = b.g;
    // A failed ASSERT leaves only this helper, so the steps that follow still run.
    ASSERT_EQ(g->HeroList.size(), g->HeroGradeList.size());
    for (size_t k = 0; k < g->HeroList.size(); ++k) {
        GameObject* badge = g->HeroGradeList[k];
        // The place is worked out in the space of the badge's own parent, so shifts and scales of
        // the canvas levels above are covered too.
        auto want = engine::worldToWidgetLocal(*b.w, *badge->parent(), g->HeroList[k]->gameObject()->position(),
                                               {0, 34 * g->ScreenRate});
        ASSERT_TRUE(want.has_value());
        EXPECT_EQ(badge->localPosition(), Vector3(want->x, want->y, 0)) << "badge " << k;
    }
}

}  // namespace

TEST(HeroBadges, FollowTheirHeroesAtOnceWhateverMovesAndStayPutWhileNothingDoes) {
    HeroBattle b;
    GameScene* g = b.start({6, 7, 8});
    // Plenty of gold, so that neither these three purchases nor the later fourth can fail for lack
    // of it.
    g->GoldPoint = 100000;
    for (int i = 0; i < 3; ++i) ASSERT_NE(b.buyRandom(), nullptr);
    b.w.frames(1);
    GameObject* camera = engine::Camera::main(*b.w)->gameObject();
    GameObject* canvas = g->HeroGradeList[0]->parent();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and their order matters: the sale from the middle follows the
    // fourth purchase, and every later step keeps the moved camera and the rescaled canvas. The
    // badge moved by hand must return although its hero stood still. After the swap each badge
    // must go to the hero now at its index.
    const Step steps[] = {
        {"bought", [] {}},
        {"nothing changed", [] {}},
        {"a hero moved", [&] { g->HeroList[1]->gameObject()->setPosition({0.37f, 0, -1.25f}); }},
        {"a badge moved by hand", [&] { g->HeroGradeList[2]->setLocalPosition({5, 5, 0}); }},
        {"the camera moved", [&] { camera->setPosition(camera->position() + Vector3{0.5f, 0, 0.25f}); }},
        {"the camera turned", [&] { camera->setLocalEulerAngles(camera->localEulerAngles() + Vector3{3, 0, 0}); }},
        {"the badges' canvas level moved", [&] { canvas->setLocalPosition(canvas->localPosition() + Vector3{7, -3, 0}); }},
        {"the badges' canvas level rescaled", [&] { canvas->setLocalScale({1.5f, 1.5f, 1}); }},
        {"the canvas rescaled", [&] {
             engine::Canvas* c = engine::rootCanvasOf(*canvas);
             ASSERT_NE(c, nullptr);
             auto* scaler = c->getComponent<engine::CanvasScaler>();
             ASSERT_NE(scaler, nullptr);
             scaler->referenceResolution = scaler->referenceResolution * 1.25f;
         }},
        {"the screen resized", [&] { b.w->device().setScreenSize(1440, 2560); }},
        {"the screen rate changed", [&] { g->ScreenRate = 1.25f; }},
        {"a fourth hero bought", [&] { ASSERT_NE(b.buyRandom(), nullptr); }},
        {"a hero sold from the middle", [&] { g->HeroRemove(g->HeroList[1], g->HeroGradeList[1]); }},
        {"two badges swapped heroes", [&] { std::swap(g->HeroGradeList[0], g->HeroGradeList[1]); }},
        {"nothing changed again", [] {}},
    };
    for (const Step& s : steps) {
        s.change();
        // One frame only: a badge that lags a frame behind its hero fails.
        b.w.frames(1);
        ExpectBadgesOverHeroes(b, s.what);
    }
}
