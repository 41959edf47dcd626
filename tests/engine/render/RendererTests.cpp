// Renderers keep their state for the front end and show it in the driver's dump.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/driver/ScriptRunner.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Makes a new runner for each call and only asks it to describe the object, so a dump shows the
// state at that moment.
nlohmann::json dump(World& w, GameObject& o) {
    std::ostringstream out, err;
    ScriptRunner runner(w, out, err);
    return runner.describe(o, false);
}

}  // namespace

TEST(Renderers, PropertyBlocksAreCopiedShownAndCleared) {
    TestWorld w;
    GameObject* body = w->createObject("Body");
    auto* mesh = body->addComponent<MeshRenderer>();
    // Without a block the key is left out, not written as an empty object, so the test looks for
    // its absence.
    EXPECT_FALSE(dump(*w, *body).contains("materialColors"));

    MaterialPropertyBlock rim;
    rim.setColor("_RimColor", {1, 1, 1, 1});
    rim.setFloat("_RimMin", 1);
    rim.setFloat("_RimMax", 0.99f);
    mesh->setPropertyBlock(rim);
    rim.setColor("_Color", {0.36f, 0.74f, 1, 1});  // the shared block changes later; the renderer keeps its copy
    EXPECT_FALSE(mesh->propertyBlock().hasColor("_Color"));
    EXPECT_EQ(mesh->propertyBlock().getColor("_RimColor"), Color::white());
    // A colour that was never set reads as clear instead of failing.
    EXPECT_EQ(mesh->propertyBlock().getColor("_Missing"), Color::clear());

    nlohmann::json j = dump(*w, *body);
    EXPECT_EQ(j["materialColors"]["_RimColor"], nlohmann::json::parse("[1,1,1,1]"));
    EXPECT_EQ(j["materialFloats"]["_RimMin"], 1.0);
    EXPECT_EQ(j["rendererEnabled"], true);

    mesh->clearPropertyBlock();
    EXPECT_FALSE(mesh->hasPropertyBlock());
    EXPECT_FALSE(dump(*w, *body).contains("materialFloats"));
}

TEST(Renderers, SpriteAndLineState) {
    TestWorld w;
    GameObject* tile = w->createObject("Tile");
    auto* sprite = tile->addComponent<SpriteRenderer>("1Character/Image_2d/NoSuchTile");
    sprite->setColor({1, 0, 0, 0.5f});
    sprite->setSortingOrder(3);
    // A path with no image still gives a sprite, marked as a placeholder, and the dump keeps the
    // path that was asked for. The assertion has to stop the test here, as the next line reads
    // through the result.
    ASSERT_TRUE(sprite->sprite());
    EXPECT_TRUE(sprite->sprite()->placeholder);
    nlohmann::json j = dump(*w, *tile);
    EXPECT_EQ(j["rendererSprite"], "1Character/Image_2d/NoSuchTile");
    EXPECT_EQ(j["rendererColor"], nlohmann::json::parse("[1,0,0,0.5]"));
    EXPECT_EQ(j["sortingOrder"], 3);
    sprite->setSprite("");
    EXPECT_EQ(sprite->spritePath(), "");

    GameObject* beam = w->createObject("Beam");
    auto* line = beam->addComponent<LineRenderer>();
    // The count comes first: it sets which indices are accepted, and writing at index 2 neither
    // grows the line nor fails.
    line->setPositionCount(2);
    line->setPosition(0, {0, 0.8f, 0});
    line->setPosition(1, {2, 1, 3});
    line->setPosition(2, {9, 9, 9});  // refused: the line has two points
    EXPECT_EQ(line->positionCount(), 2u);
    EXPECT_EQ(line->position(1), Vector3(2, 1, 3));
    EXPECT_EQ(dump(*w, *beam)["linePoints"][1], nlohmann::json::parse("[2,1,3]"));
}

TEST(Renderers, ParticleEffectsPlayForTheirDurationInGameTime) {
    TestWorld w;
    GameObject* fx = w->createObject("HeroBuyEffect");
    // Hidden before the effect is added, so that the activation below is what starts it.
    fx->setActive(false);
    auto* p = fx->addComponent<ParticleEffect>(0.5f);
    EXPECT_FALSE(p->isPlaying());
    fx->setActive(true);  // pooled effects start when they are shown
    EXPECT_TRUE(p->isPlaying());
    w.frames(20);  // 0.33 s
    EXPECT_TRUE(p->isPlaying());
    // The next 60 frames would be a full second, twice the duration, if they counted.
    w->time().timeScale = 0;
    w.frames(60);
    EXPECT_TRUE(p->isPlaying()) << "paused game time";
    w->time().timeScale = 1;
    // 20 + 12 counted frames make 0.53 s, just past the 0.5 s duration.
    w.frames(12);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(dump(*w, *fx)["particlePlaying"], false);

    p->play();
    EXPECT_TRUE(p->isPlaying());
    // No frame has passed since play(), so it is hiding the object that ends the run, not its
    // duration.
    fx->setActive(false);
    EXPECT_FALSE(p->isPlaying());

    p->setPlayOnActivate(false);
    p->setLoop(true);
    fx->setActive(true);
    EXPECT_FALSE(p->isPlaying());
    p->play();
    // With looping on, ten seconds, or twenty durations, do not end the effect; stop() does.
    w.frames(600);
    EXPECT_TRUE(p->isPlaying());
    p->stop();
    EXPECT_FALSE(p->isPlaying());
}
