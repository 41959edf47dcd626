// Random numbers, math helpers, resources, preferences and the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(RandomNumbers, SeededAndWithinTheirBounds) {
    // Two generators with one seed stay equal only while both receive the same calls in the same
    // order.
    Random a(7), b(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(3, 6);
        EXPECT_EQ(x, b.range(3, 6));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 6);  // the maximum is excluded
        // In 2000 draws from 3, 4 and 5, never meeting 3 would mean that the minimum is left out.
        sawMin = sawMin || x == 3;
        float f = a.range(-1.0f, 1.0f);
        // The result is not needed, but the draw is: it keeps b in step with a, so that the whole
        // numbers of the next round can be compared.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives back its minimum, although the maximum is otherwise excluded.
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(MathHelpers, RoundingIsHalfToEvenAndMovesAreBounded) {
    // A tie goes to the even neighbour: 14.5 gives 14 where rounding half up would give 15, and
    // -2.5 gives -2 where rounding away from zero would give -3. 2.4999 is no tie and simply goes
    // to the nearest.
    struct Case {
        double in, out;
    } cases[] = {{14.5, 14}, {15.5, 16}, {-2.5, -2}, {2.4999, 2}, {0.5, 0}};
    for (auto c : cases) EXPECT_EQ(math::roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // The step of 3 is longer than the distance of 1, so the move stops at the target instead of
    // passing it.
    EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    // A factor of 2 is clamped to 1; unclamped, the result would be 20.
    EXPECT_EQ(Vector3::lerp({0, 0, 0}, {10, 0, 0}, 2), Vector3(10, 0, 0));
    Color c;
    EXPECT_TRUE(Color::fromHex("#FF800040", c));
    // The second pair of digits, 80 in hexadecimal, is 128 of 255.
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    // The leading # is required.
    EXPECT_FALSE(Color::fromHex("FF8000", c));
}

TEST(ResourceTemplates, JsonAndCodeTemplatesBuildFreshTrees) {
    TestWorld w;
    std::string root = testing_support::makeTempDir("game-data");
    std::filesystem::create_directories(root + "/4UI");
    std::ofstream(root + "/4UI/Panel.json")
        << R"({"children":[{"name":"Title","active":false},{"name":"Body","position":[1,2,3]}]})";
    // The data root is shared by all users of Resources, so it is put back at the end for the
    // tests that follow.
    std::string oldRoot = Resources::dataRoot();
    Resources::setDataRoot(root);

    GameObject* parent = w->createObject("Canvas");
    GameObject* a = Resources::instantiate(*w, "4UI/Panel", parent);
    GameObject* b = Resources::instantiate(*w, "4UI/Panel", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Panel");  // the object is named after the last part of the path
    EXPECT_EQ(a->parent(), parent);
    EXPECT_FALSE(a->findChild("Title")->activeSelf());
    EXPECT_EQ(a->findChild("Body")->localPosition(), Vector3(1, 2, 3));

    // Panel.json is still on disk under the same path, so getting FromCode below shows that a
    // registered builder wins over the file.
    Resources::registerTemplate("4UI/Panel", [](World& world) {
        auto o = GameObject::createDetached(world, "FromCode");
        return o;
    });
    EXPECT_EQ(Resources::instantiate(*w, "4UI/Panel")->name(), "FromCode");
    Resources::registerTemplate("4UI/Panel", nullptr);

    EXPECT_EQ(Resources::instantiate(*w, "4UI/Missing"), nullptr);
    EXPECT_FALSE(Resources::loadText("../etc/passwd").has_value());
    auto sprite = Resources::sprite("1Character/Hero_7");
    // The temporary root holds no such image; the caller still gets a sprite, marked as a
    // placeholder and keeping the path it was asked for.
    EXPECT_TRUE(sprite->placeholder);
    EXPECT_EQ(sprite->path, "1Character/Hero_7");

    Resources::setDataRoot(oldRoot);
    std::filesystem::remove_all(root);
}

TEST(DevicePreferences, TypedKeysSurviveAFlushAndABrokenFileIsKeptAside) {
    std::string dir = testing_support::makeTempDir("game-prefs");
    std::string file = dir + "/preferences.json";
    {
        // Each Preferences lives in its own block, so the next one can know the values only from
        // the file.
        Preferences p(file);
        p.setString("SaveLastTime", "2026-12-27T10:00:00.250Z");
        p.setInt("Count", 3);
        p.setFloat("Volume", 0.5f);
        EXPECT_TRUE(p.hasKey("Count"));
        p.deleteKey("Count");
        EXPECT_TRUE(p.flush());
    }
    {
        Preferences p(file);
        EXPECT_EQ(p.getString("SaveLastTime"), "2026-12-27T10:00:00.250Z");
        EXPECT_FALSE(p.hasKey("Count"));
        // A deleted key behaves like one never set: the caller's fallback, 9, comes back instead
        // of the old 3.
        EXPECT_EQ(p.getInt("Count", 9), 9);
        EXPECT_FLOAT_EQ(p.getFloat("Volume"), 0.5f);
    }
    // Text that does not parse must not stop the constructor: the store starts without the old
    // keys and the bad file stays available under a .broken name.
    std::ofstream(file) << "{not json";
    {
        Preferences p(file);
        EXPECT_FALSE(p.hasKey("Volume"));
        EXPECT_TRUE(std::filesystem::exists(file + ".broken"));
    }
    std::filesystem::remove_all(dir);
}

TEST(DevicePreferences, WithAStoreTheIdentifierLivesInItAndAnOlderFileMovesThere) {
    std::string dir = testing_support::makeTempDir("game-device");
    const std::string legacy = "0123456789abcdef0123456789abcdef";
    // The line break after the identifier must not become part of it, as the comparisons below are
    // exact.
    std::ofstream(dir + "/device-id") << legacy << '\n';
    {
        Preferences prefs(dir + "/preferences.json");
        Device device(dir);
        // Attached before the identifier is first asked for, so that the value in the old file
        // ends up in the store.
        device.attachPreferences(&prefs);
        EXPECT_EQ(device.uniqueIdentifier(), legacy);
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/device-id"));
    // Nothing above calls flush, yet a new store opened on the same path must already find the
    // identifier.
    Preferences prefs(dir + "/preferences.json");
    EXPECT_EQ(prefs.getString(Device::kIdentifierKey), legacy);
    // Masking with perms::all leaves the nine read, write and execute bits, of which only the
    // owner's read and write may be set.
    EXPECT_EQ(std::filesystem::status(dir + "/preferences.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::remove_all(dir);
}

TEST(DevicePreferences, TheDeviceIdentifierIsMadeOnceAndKept) {
    std::string dir = testing_support::makeTempDir("game-device");
    // The temporary Device is gone at the end of the statement, so the second one can agree with
    // it only through what was kept in the directory.
    std::string first = Device(dir).uniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Device(dir).uniqueIdentifier(), first);
    std::filesystem::remove_all(dir);
}

namespace {
// A service is built from the world that holds it, hence the World parameter even where it goes
// unused.
struct CounterService {
    explicit CounterService(World&) {}
    int value = 0;
};
// Made first by the other's constructor, so it lands before it in the world's list.
struct InnerService {
    explicit InnerService(World&) {}
    int value = 0;
};
struct OuterService {
    // Asks the world for another service while the world is still building this one, so service()
    // has to allow being entered again from a constructor.
    explicit OuterService(World& w) : inner(&w.service<InnerService>()) {}
    InnerService* inner;
};
}  // namespace

TEST(WorldServices, OnePerWorldFoundAgainAndSeparateAcrossWorlds) {
    TestWorld a, b;
        // findService only looks and gives null when there is none; service makes the object on
        // the first request and returns that same one afterwards.
        EXPECT_EQ(a->findService<CounterService>(), nullptr);
        a->service<CounterService>().value = 5;
        EXPECT_EQ(&a->service<CounterService>(), a->findService<CounterService>());
        EXPECT_EQ(a->service<CounterService>().value, 5);
        // The other world has none until it asks, and then its own.
        EXPECT_EQ(b->findService<CounterService>(), nullptr);
        // Still 0 although the other world's counter was set to 5, so the two share no state.
        EXPECT_EQ(b->service<CounterService>().value, 0);
        EXPECT_NE(&b->service<CounterService>(), &a->service<CounterService>());

        OuterService& outer = a->service<OuterService>();
        EXPECT_EQ(outer.inner, a->findService<InnerService>());
        EXPECT_EQ(&a->service<InnerService>(), outer.inner);
        // Making the outer service in one world must not create its inner one in the other.
        EXPECT_EQ(b->findService<InnerService>(), nullptr);
}
