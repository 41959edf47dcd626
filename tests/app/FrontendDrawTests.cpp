// Off-screen drawing: what the window would show, checked pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frontend/FontLibrary.h"
#include "frontend/Offscreen.h"
#include "frontend/Placeholder.h"
#include "frontend/SceneRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Channels as plain ints from 0 to 255, so the differences taken in near() and lerp can go below
// zero.
struct Rgb {
    int r, g, b;
};

// Expects four bytes per pixel and a point inside the surface; nothing here checks either. Rows
// are stepped by pitch, which is in bytes and may be larger than width x 4.
Rgb pixel(SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};  // RGBA32: bytes in this order
}

// Compares channel by channel, leaving room for rounding in blending: {6,194,0} still matches
// {0,200,0} at the default tolerance, {7,200,0} does not.
bool near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Rounds to the nearest byte, so 0.5 becomes 128. Alpha is dropped.
Rgb bytesOf(Color c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// Taken from the renderer, so the tests follow a change of its background colour.
const Rgb kBackground = bytesOf(frontend::SceneRenderer::kBackground);

std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A 400 x 400 screen with a canvas of one unit per pixel (its centre at the screen's centre)
// and an orthographic camera that shows 100 pixels per world unit around the origin.
class FrontendDraw : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A skip in SetUp also keeps the test body from running, so no test meets the null canvas
        // that this early return leaves behind.
        if (!frontend::FontLibrary::shared().open(error)) GTEST_SKIP() << error;
        world->device().setScreenSize(400, 400);
        GameObject* cam = world->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, 0, -10});
        auto* camera = cam->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        // The orthographic size is half the visible height: 2 gives 4 world units over 400 pixels,
        // which is the 100 pixels per unit the sample points rely on.
        camera->setOrthographicSize(2);
        canvas = world->createObject("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
    }

    // Positions count from the parent's centre with y upwards, while surface rows count downwards.
    // A widget directly on the canvas at (x, y) is therefore centred at pixel (200 + x, 200 - y).
    GameObject* widget(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
        GameObject* o = world->createObject(name, parent);
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->setAnchoredPosition(pos);
        return o;
    }
    engine::Image* image(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color c) {
        auto* img = widget(parent, name, pos, size)->addComponent<engine::Image>();
        img->setColor(c);
        return img;
    }
    frontend::SurfacePtr draw() {
        // Runs a frame before rendering, so the picture shows the world after an update that
        // follows the test's latest changes.
        world.frames(1);
        std::string error;
        frontend::SurfacePtr s = frontend::renderOffscreen(*world, error);
        // An ASSERT cannot be used in a function that returns a value, so each caller asserts the
        // surface again before reading pixels.
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Pixels of the rectangle (top-left origin) close to the colour.
    static int count(SDL_Surface* s, SDL_Rect r, Rgb c, int tolerance = 40) {
        // The wide default tolerance also takes in many of the softened pixels at glyph edges. The
        // rectangle must lie within the surface, as pixel() does no bounds check.
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += near(pixel(s, x, y), c, tolerance);
        return n;
    }

    testing_support::TestWorld world;
    GameObject* canvas = nullptr;
};

TEST_F(FrontendDraw, ImageHangulTextAndCameraSpriteLandWhereExpected) {
    // A 100 x 100 green picture is one world unit; at (1, 1) it shows centred at (300, 100).
    std::string dir = world.dir;
    std::string png = dir + "/Green.png";
    frontend::SurfacePtr green(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(green.get(), nullptr, SDL_MapRGBA(green->format, 0, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(green.get(), png.c_str()), 0);
    GameObject* tile = world->createObject("Tile");
    tile->setLocalPosition({1, 1, 0});
    auto art = std::make_shared<engine::Sprite>(engine::Sprite{"Test/Green", png, false});
    tile->addComponent<engine::SpriteRenderer>()->setSprite(art);

    image(canvas, "Red", {-100, -100}, {80, 80}, Color(1, 0, 0, 1));
    auto* label = widget(canvas, "Label", {0, -160}, {380, 60})->addComponent<engine::Text>();
    // The tag colours only the first three syllables; the last two keep the default colour, which
    // the test expects to be white.
    label->setText("<color=#00FFFF>가나다</color> 라마");
    label->fontSize = 40;
    label->alignment = engine::TextAnchor::MiddleCenter;

    frontend::SurfacePtr s = draw();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 400);
    EXPECT_TRUE(near(pixel(s.get(), 300, 100), {0, 200, 0})) << describe(pixel(s.get(), 300, 100));
    // The sprite covers rows 50 to 150, so this point lies 10 pixels below its edge and would turn
    // green if the scale were too large.
    EXPECT_TRUE(near(pixel(s.get(), 300, 160), kBackground)) << "the sprite is one unit tall";
    // The widget at (-100, -100) is centred at pixel (100, 300) and covers rows 260 to 340; the
    // next check looks 10 pixels above that.
    EXPECT_TRUE(near(pixel(s.get(), 100, 300), {255, 0, 0})) << describe(pixel(s.get(), 100, 300));
    EXPECT_TRUE(near(pixel(s.get(), 100, 250), kBackground)) << "the image is 80 pixels tall";
    // The label's band (top-left origin y 330..390) holds both colour runs, and nothing spills.
    SDL_Rect band{10, 330, 380, 60};
    // A low bound on purpose: it proves that text of this colour was drawn without depending on
    // the exact glyph shapes of the font.
    EXPECT_GT(count(s.get(), band, {0, 255, 255}), 40);
    EXPECT_GT(count(s.get(), band, {255, 255, 255}), 40);
    // This area ends at row 299, above the label. It overlaps the red image, which does not count
    // because its green and blue are far from white.
    EXPECT_EQ(count(s.get(), {10, 200, 380, 100}, {255, 255, 255}), 0);
}

TEST_F(FrontendDraw, ShowsTheStateGameCodeSets) {
    // Models: the slow tint colours the body, the hit flash lights it in the rim colour.
    auto mesh = [&](const char* name, float x) {
        GameObject* o = world->createObject(name);
        // At 100 pixels per unit, x of -1.2, 0 and 1.2 with y 1.2 puts the models at pixels (80,
        // 80), (200, 80) and (320, 80).
        o->setLocalPosition({x, 1.2f, 0});
        o->setLocalScale({0.6f, 0.6f, 0.6f});
        return o->addComponent<engine::MeshRenderer>();
    };
    engine::MaterialPropertyBlock slow, flash;
    slow.setColor("_Color", Color(0.36f, 0.74f, 1, 1));
    flash.setColor("_RimColor", Color(1, 1, 1, 1));
    mesh("Slowed", -1.2f)->setPropertyBlock(slow);
    mesh("Hit", 0)->setPropertyBlock(flash);
    // Gets no property block, so it shows the untinted colour and would reveal a tint or flash
    // leaking from the other models.
    mesh("Plain", 1.2f);

    // Widgets: half transparent group, a button that cannot be used, half a horizontal gauge,
    // and a scroll view whose content reaches past its viewport.
    auto* group = widget(canvas, "Group", {-120, -60}, {60, 60});
    // The alpha sits on the parent while the white image is its child, so the half blend at (80,
    // 260) proves that a group's alpha reaches its children.
    group->addComponent<engine::CanvasGroup>()->setAlpha(0.5f);
    image(group, "Faded", {0, 0}, {60, 60}, Color(1, 1, 1, 1));
    auto* locked = image(canvas, "Locked", {0, -60}, {60, 60}, Color(1, 1, 1, 1));
    locked->gameObject()->addComponent<engine::Button>()->setInteractable(false);
    // Centred at x 320 and 60 wide, the gauge spans 290 to 350. Half filled it ends at 320, so the
    // samples at 305 and 335 fall in the middle of each half.
    image(canvas, "Gauge", {120, -60}, {60, 60}, Color(1, 1, 1, 1))->setFillAmount(0.5f);
    GameObject* view = widget(canvas, "Scroll", {0, -160}, {100, 40});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* content = widget(view, "Content", {0, 0}, {100, 40});
    scroll->setContent(content);
    // The row spans x 50 to 350 but its viewport only 150 to 250. The sample at 290 is thus inside
    // the row and outside the viewport, and shows background only if clipping works.
    image(content, "Row", {0, 0}, {300, 20}, Color(1, 1, 0, 1));

    frontend::SurfacePtr s = draw();
    ASSERT_TRUE(s);
    // Works out the colour of a blend over the background; t is the opacity of the upper colour b.
    auto lerp = [](Rgb a, Rgb b, float t) {
        return Rgb{int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
                   int(std::lround(a.b + (b.b - a.b) * t))};
    };
    struct Case {
        const char* what;
        int x, y;
        Rgb expected;
    } cases[] = {
        {"slow tint", 80, 80, bytesOf(Color(0.36f, 0.74f, 1))},
        {"hit flash", 200, 80, {255, 255, 255}},
        {"plain model", 320, 80, bytesOf(Color(0.78f, 0.78f, 0.8f))},
        {"canvas group alpha", 80, 260, lerp(kBackground, {255, 255, 255}, 0.5f)},
        {"not interactable", 200, 260, lerp(kBackground, {200, 200, 200}, 0.5f)},
        {"gauge filled half", 305, 260, {255, 255, 255}},
        {"gauge empty half", 335, 260, kBackground},
        {"row inside the viewport", 200, 360, {255, 255, 0}},
        {"row past the viewport", 290, 360, kBackground},
    };
    // Expectations rather than assertions, so one run reports every wrong widget by name.
    for (const Case& c : cases)
        EXPECT_TRUE(near(pixel(s.get(), c.x, c.y), c.expected, 8))
            << c.what << ": " << describe(pixel(s.get(), c.x, c.y)) << " expected " << describe(c.expected);
}

TEST_F(FrontendDraw, MissingArtIsALabelledPlaceholder) {
    // The boss path also contains "MonsterImage", so its case makes sure the more specific name
    // wins over "Monster 3". Both shortened labels come to 12 bytes in UTF-8: twelve ASCII
    // letters, or four Hangul syllables of three bytes.
    struct Case {
        const char* path;
        const char* label;
    } cases[] = {
        {"1Character/Image_2d/CharacterImage12", "Hero 12"},
        {"2Monster/Image_2d/WorldBossMonsterImage3", "Boss 3"},
        {"2Monster/Image_2d/MonsterImage7", "Monster 7"},
        {"1Character/ClassImage/Warrior", "Warrior"},
        {"5UI/Icon/Gold", "Gold"},
        {"1Character/Image_2d/CharacterImage", "CharacterIma"},  // no id: the key, cut short
        {"5UI/Icon/가나다라마바사", "가나다라"},                       // cut between characters
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::placeholderFor(c.path).label, c.label) << c.path;
    // The colour must depend on the path alone, so the same art looks the same each time; the next
    // line checks that two different icons can be told apart.
    EXPECT_EQ(frontend::placeholderFor("5UI/Icon/Gold").color, frontend::placeholderFor("5UI/Icon/Gold").color);
    EXPECT_NE(frontend::placeholderFor("5UI/Icon/Gold").color, frontend::placeholderFor("5UI/Icon/Gem").color);

    // Drawn: the placeholder's colour; a panel or portrait carries no label of its own.
    const std::string path = "1Character/Image_2d/CharacterImage12";
    // The rest of the test only means something while this picture is missing; with real art there
    // would be no placeholder fill to find.
    ASSERT_TRUE(engine::Resources::sprite(path)->placeholder);
    auto* portrait = image(canvas, "Portrait", {0, 0}, {200, 120}, Color(1, 1, 1, 1));
    portrait->setSprite(path);
    frontend::SurfacePtr s = draw();
    ASSERT_TRUE(s);
    Rgb fill = bytesOf(frontend::placeholderFor(path).color);
    // The portrait covers x 100 to 300 and y 140 to 260. This point is 15 pixels in from its top
    // left corner, away from the middle, where the next check searches for dark label pixels.
    EXPECT_TRUE(near(pixel(s.get(), 115, 155), fill)) << describe(pixel(s.get(), 115, 155));
    EXPECT_EQ(count(s.get(), {150, 180, 100, 40}, {20, 20, 24}), 0) << "a widget placeholder shows no label";

    // In the world only what the game names carries a label: an actor, not a tile beside it.
    portrait->gameObject()->setActive(false);
    // With the portrait hidden, nothing on the canvas covers the two sprites. World x of -1 and 1
    // puts them at pixels (100, 200) and (300, 200), the centres of the two areas counted below.
    GameObject* actor = world->createObject("Actor");
    actor->setPosition({-1, 0, 0});
    actor->addComponent<engine::SpriteRenderer>("2Monster/Image/Monster1")->setLabel("Leon");
    GameObject* tile = world->createObject("Tile");
    tile->setPosition({1, 0, 0});
    tile->addComponent<engine::SpriteRenderer>("3Ground/GroundTile");
    s = draw();
    ASSERT_TRUE(s);
    EXPECT_GT(count(s.get(), {60, 185, 80, 30}, {20, 20, 24}), 20) << "the actor's label";
    // The same size of area as for the actor, so the zero here comes from the missing label and
    // not from a smaller search.
    EXPECT_EQ(count(s.get(), {260, 185, 80, 30}, {20, 20, 24}), 0) << "a bare tile";
}

}  // namespace
