/*
 * Checks the tutorial of stage 1-1: when it opens, how its pages advance, where its pointing hand
 * moves and what is saved. TutorialNext(k) leaves page k for page k + 1, so tests reach a page by
 * calling it in order from 0. TutorialCount in the Singleton records progress in memory and
 * decides whether a later stage opens the tutorial, while the save file is read separately to tell
 * saved progress from progress of this run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/heroes/HeroBattleFixture.h"
#include "core/save/SavedFields.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/save/SaveStore.h"

using engine::GameObject;

namespace {

// Returns the TAG parameter given to the localized text, such as "0/3", so the check does not
// depend on the language. The marker strings tell a missing text from a missing parameter in a
// failure message.
std::string TagOf(GameObject* page) {
    GameObject* text = page ? page->findChild("TutorialText") : nullptr;
    auto* l = text ? text->getComponent<engine::LocalizedText>() : nullptr;
    if (!l) return "<no text>";
    auto it = l->parameters().find("TAG");
    return it == l->parameters().end() ? "<no TAG>" : it->second;
}

// Where a tutorial marker stands on the screen.
engine::Vector2 ScreenOf(GameObject* o) {
    // The local position is relative to the parent, so the parent is the one to convert from. A
    // failed conversion gives (0, 0).
    return engine::localToScreenPoint(*o->parent(), {o->localPosition().x, o->localPosition().y}).value_or(engine::Vector2{});
}

// Opens its own store on the file, so it sees what was written and not the count in memory. The
// default of -100 stands apart from the counts used here and marks a missing key.
int SavedTutorialCount(HeroBattle& b) {
    platform::save::SaveStore store(std::filesystem::path(b.w.dir) / SavedFields::SaveFileName);
    return store.load<int>("TutorialCountKey", -100);
}

}  // namespace

TEST(BattleTutorial, OpensOnlyOnTheFirstStageOfANewPlayer) {
    struct Case {
        int title, stage, count;
        bool shown;
    } cases[] = {{1, 1, 0, true}, {1, 1, -1, true}, {1, 1, 3, false}, {1, 1, 1, false}, {1, 2, 0, false}, {2, 1, 0, false}};
    for (const Case& c : cases) {
        BattleFixture f;
        // Set before entering, because the scene decides on the tutorial while it starts. Only a
        // count of 0 or below opens it, and only on 1-1.
        f.S().TutorialCount = c.count;
        GameScene* g = f.enterNormal(c.title, c.stage);
        GameObject* root = f.find("TutorialRoot");
        // The order of the conditions matters: the child and the page are touched only once the
        // root is known to have one child.
        const bool shown = root->childCount() == 1 && root->child(0)->activeSelf() && g->TutorialPage(0)->activeSelf();
        EXPECT_EQ(shown, c.shown) << c.title << "-" << c.stage << " count " << c.count;
    }
}

TEST(BattleTutorial, EachPageChangeRunsItsStepOnce) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3}, 0);
    struct Step {
        int left;
        int countAfter;
    } steps[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}};
    for (const Step& s : steps) {
        g->TutorialNext(s.left);
        EXPECT_FALSE(g->TutorialPage(s.left)->activeSelf()) << s.left;
        EXPECT_TRUE(g->TutorialPage(s.left + 1)->activeSelf()) << s.left;
        EXPECT_EQ(b.S().TutorialCount, s.countAfter) << "after leaving page " << s.left;
        if (s.left == 0) {
            EXPECT_EQ(TagOf(g->TutorialPage(1)), "0/3");
        }
        if (s.left == 3) {
            EXPECT_EQ(TagOf(g->TutorialPage(4)), "0/3");
        }
        if (s.left == 1) {
            // A milestone reported again once its page is gone (a fourth random hero) changes nothing.
            g->TutorialNext(1);
            EXPECT_TRUE(g->TutorialPage(2)->activeSelf());
        }
    }
    // Page 8 points at the wave's start button.
    engine::Vector2 point = ScreenOf(g->TutorialPage(8)->findChild("TutorialPoint"));
    engine::Vector2 button = engine::localToScreenPoint(*g->WaveStartButton, {0, 0}).value();
    EXPECT_NEAR(point.x, button.x, 0.5f);
    EXPECT_NEAR(point.y, button.y, 0.5f);
}

TEST(BattleTutorial, ThePlacingHandGoesFromTheFirstBenchHeroToTheFirstFreeGoal) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3}, 0);
    for (int k = 0; k <= 2; ++k) g->TutorialNext(k);
    GameObject* hand = g->TutorialPage(4)->findChild("Hand");
    auto tileScreen = [&](int tile) {
        engine::Vector3 s = engine::Camera::main(*b.w)->worldToScreenPoint(g->GroundPoint[tile]);
        // The hand is expected 50 screen units below the tile's projected point in y.
        return engine::Vector2{s.x, s.y - 50};
    };
    auto expectAt = [&](engine::Vector2 want, const char* what) {
        engine::Vector2 got = ScreenOf(hand);
        EXPECT_NEAR(got.x, want.x, 1) << what;
        EXPECT_NEAR(got.y, want.y, 1) << what;
    };
    // Goals are tried in the order 22, 36, 24. An origin of -1 means the tile of the bought hero,
    // so that row has to come last: once bought, the hero stays on the bench.
    struct Case {
        const char* what;
        bool benchHero;
        std::vector<int> taken;
        int origin, goal;
    } cases[] = {
        {"no bench hero: from tile 61", false, {}, 61, 22},
        {"the first free goal", false, {22}, 61, 36},
        {"all goals taken: tile 22", false, {22, 36, 24}, 61, 22},
        {"from the first bench hero", true, {22, 36}, -1, 24},
    };
    HeroInfo* benchHero = nullptr;
    for (const Case& c : cases) {
        if (c.benchHero && !benchHero) benchHero = b.buyRandom();
        for (int t : {22, 36, 24}) g->GroundObject[t]->HeroCheck = false;
        for (int t : c.taken) g->GroundObject[t]->HeroCheck = true;
        // 1 is the value the count has while page 4, the page with the hand, is open.
        b.S().TutorialCount = 1;
        g->TutorialHeroMove();
        b.w.frames(1);
        expectAt(tileScreen(c.origin >= 0 ? c.origin : benchHero->GroundPoint), c.what);
        // 87 frames are 1.45 s, just past the 1.4 s of shrinking and moving, so the hand is read
        // at its goal.
        b.w.frames(static_cast<int>(60 * 1.45));  // shrink 0.4 s, move 1 s
        expectAt(tileScreen(c.goal), c.what);
    }
}

TEST(BattleTutorial, TheEndIsSavedAndLeavingEarlyKeepsTheCountForTheRun) {
    {
        // The inner scope destroys the finished battle before the second one starts.
        HeroBattle b;
        GameScene* g = b.start({1, 2, 3}, 0);
        for (int k = 0; k <= 8; ++k) g->TutorialNext(k);
        g->Tutorial_EndTouch();
        EXPECT_FALSE(b.find("TutorialRoot")->child(0)->activeSelf());
        EXPECT_EQ(b.S().TutorialCount, 3);
        EXPECT_EQ(SavedTutorialCount(b), 3);
    }
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3}, 0);
    // The baseline is read before the pages advance, since leaving early must not write the new
    // count.
    const int saved = SavedTutorialCount(b);
    for (int k = 0; k <= 5; ++k) g->TutorialNext(k);  // on page 6
    g->GameStopButtonTouch();
    g->PauseAfter_ButtonTouch(3);
    // Leaving page 4 had already raised the count to 2. That value survives in memory and, being
    // above 0, keeps the tutorial from opening again.
    EXPECT_EQ(b.S().TutorialCount, 2);
    EXPECT_EQ(SavedTutorialCount(b), saved) << "the save file keeps what it had";
    // The next stage 1-1 of this run has no tutorial.
    GameScene* again = b.enterNormal(1, 1);
    EXPECT_EQ(again->TutorialPage(0), nullptr);
}
