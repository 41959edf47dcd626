/*
 * Tests a camera fitter, a text wrapper and a pulsing scale. Each behaviour is added to an object
 * in a fresh test world, frames are run, and the result is read from the camera, the text or the
 * object's scale. The wrapping rule is also tested directly through the static Wrap.
 */
#include <gtest/gtest.h>

#include "core/ui/ScreenBehaviours.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "support/TestWorld.h"

namespace {

// Puts a space before each word but the first, so Words(3, "a") is "a a a", with no space at the
// end that would upset the comparisons.
std::string Words(int n, const std::string& word) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + word;
    return s;
}

TEST(ScreenSizeMake, KeepsTheDesignedWidthOfViewOnAnyAspect) {
    struct Case {
        int w, h;
        float fov;
    };
    // The angle of 40 belongs to 1080x1920 and grows in proportion to height over width: 40 * 2340
    // / 1920 = 48.75 for the taller screen, and 40 * (1600 / 1200) / (1920 / 1080) = 30 for the
    // wider one.
    for (Case c : {Case{1080, 2340, 48.75f}, Case{1080, 1920, 40.f}, Case{1200, 1600, 30.f}}) {
        testing_support::TestWorld w;
        w->device().setScreenSize(c.w, c.h);
        engine::GameObject* cam = w->createObject("MainCamera");
        cam->setPosition({0, 10, -5});
        cam->addComponent<engine::Camera>()->setFieldOfView(40);
        w->createObject("Fit")->addComponent<ScreenSizeMake>();
        w.frames(1);
        EXPECT_NEAR(cam->getComponent<engine::Camera>()->fieldOfView(), c.fov, 0.01f) << c.w << "x" << c.h;
        EXPECT_EQ(cam->position(), engine::Vector3(0, 10, -5));
    }
}

TEST(AutoWrapText, BreaksAtSpacesBelowThirtyUnits) {
    EXPECT_EQ(AutoWrapText::Wrap("two words", 30), "two words");
    // 40 one-letter words: 15, 15 and 10 to a line.
    EXPECT_EQ(AutoWrapText::Wrap(Words(40, "a"), 30),
              Words(15, "a") + "\n" + Words(15, "a") + "\n" + Words(10, "a"));
    // A first word that fills a line alone leaves an empty first line.
    std::string longWord(31, 'x');
    EXPECT_EQ(AutoWrapText::Wrap(longWord + " end", 30), "\n" + longWord + "\nend");
    // Hangul counts one unit a syllable, not its three bytes: ten two-syllable words to a line.
    EXPECT_EQ(AutoWrapText::Wrap(Words(15, "가나"), 30), Words(10, "가나") + "\n" + Words(5, "가나"));
}

TEST(AutoWrapText, WrapsItsTextWhenItStarts) {
    testing_support::TestWorld w;
    engine::GameObject* o = w->createObject("Label");
    // Ten two-letter words with their spaces take 29 units; an eleventh would make 32.
    o->addComponent<engine::Text>()->setText(Words(20, "ab"));
    o->addComponent<AutoWrapText>();
    w.frames(1);
    EXPECT_EQ(o->getComponent<engine::Text>()->text(), Words(10, "ab") + "\n" + Words(10, "ab"));
}

TEST(HandScaleAni, PulsesBetweenOneAndOnePointTwoWithoutEnd) {
    testing_support::TestWorld w;
    engine::GameObject* hand = w->createObject("Hand");
    hand->addComponent<HandScaleAni>();
    w.frames(1);  // starts
    w.frames(24);
    // 24 frames make one half of the pulse, so the scale is at its peak here and back at 1 after
    // 24 more.
    EXPECT_NEAR(hand->localScale().x, 1.2f, 0.002f);
    w.frames(24);
    EXPECT_NEAR(hand->localScale().x, 1.f, 0.002f);
    w.frames(12);
    // At half time an out-quadratic curve has covered 1 - 0.5 * 0.5 = 0.75 of the way, which gives
    // a scale of about 1.15.
    EXPECT_GT(hand->localScale().x, 1.1f) << "out-quadratic: most of the way at half time";
    w.frames(132);  // 4 s in
    // 24 + 24 + 12 + 132 = 192 frames are eight half pulses, an even number, so the scale is at 1
    // again.
    EXPECT_NEAR(hand->localScale().x, 1.f, 0.002f);
}

}  // namespace
