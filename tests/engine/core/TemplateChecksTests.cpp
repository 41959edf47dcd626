// A template file with a field of the wrong type or out of range is refused whole, and the log
// names the file and the field; nothing of it reaches the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(TemplateChecks, AWrongFieldRefusesTheTemplateNamingFileAndField) {
    // The cases name component types such as Text, Canvas and AudioSource, which have to be
    // registered before a template can use them.
    registerWidgetComponents();
    registerLocalizationComponents();
    registerAudioComponents();
    TestWorld w;
    std::string root = testing_support::makeTempDir("game-data");
    std::filesystem::create_directories(root + "/4UI");
    std::string oldRoot = Resources::dataRoot();
    Resources::setDataRoot(root);
    std::vector<std::string> errors;
    Log::setLevel(LogLevel::Error);
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // returns. With the level at Error, lesser messages do not disturb the count of one expected
    // for each case.
    Log::setSink([&](LogLevel, std::string_view, std::string_view text) { errors.emplace_back(text); });

    // Builds well-formed JSON: 100,000 openings, an empty object in the middle and as many
    // closings. Only its depth is wrong, and it must be refused without exhausting the stack.
    std::string deep;
    for (int i = 0; i < 100'000; ++i) deep += R"({"children":[)";
    deep += "{}";
    for (int i = 0; i < 100'000; ++i) deep += "]}";
    // Each case pairs a template with a fragment its message must contain. Nested faults are named
    // by their path from the root, so a bad tag in the first child of the first child reads
    // children[0].children[0].'tag'.
    struct Case {
        const char* json;
        const char* field;  // what the message must name
    } cases[] = {
        {R"({"name":5})", "'name'"},
        {R"({"components":[3]})", "components[0]"},
        {R"({"components":{"type":"Image"}})", "'components'"},
        {R"({"position":"here"})", "'position'"},
        {R"({"scale":[1,"x",1]})", "'scale'"},
        {R"({"rotation":[1e300,0,0]})", "'rotation'"},
        {R"({"layer":1e20})", "'layer'"},
        {R"({"layer":40})", "'layer'"},
        {R"({"active":"yes"})", "'active'"},
        {R"({"children":[{"name":"A"},7]})", "children[1]"},
        {R"({"children":[{"children":[{"tag":[]}]}]})", "children[0].children[0].'tag'"},
        {R"({"components":[{"type":"Text","fontSize":1e20}]})", "components[0] (Text): 'fontSize'"},
        {R"({"components":[{"type":"Canvas","sortingOrder":"top"}]})", "components[0] (Canvas): 'sortingOrder'"},
        {R"({"components":[{"type":"RectTransform","size":[1]}]})", "components[0] (RectTransform): 'size'"},
        {R"({"components":[{"type":"VerticalLayoutGroup","padding":[1,2,3,"4"]}]})", "'padding'"},
        {R"({"components":[{"type":"AudioSource","volume":"loud"}]})", "components[0] (AudioSource): 'volume'"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // instantiate reads it; truncating removes what the previous case left.
        std::ofstream(root + "/4UI/Bad.json", std::ios::trunc) << c.json;
        errors.clear();
        // Taken before the attempt, since a template whose fault lies in a later or deeper child
        // must not leave the objects before it in the scene.
        size_t rootsBefore = w->activeScene()->rootCount();
        EXPECT_EQ(Resources::instantiate(*w, "4UI/Bad"), nullptr) << c.json;
        EXPECT_EQ(w->activeScene()->rootCount(), rootsBefore) << c.json;
        // One fault gives exactly one message. This is an ASSERT because the next lines read
        // errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find("4UI/Bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << c.json << " -> " << errors[0];
    }
    // Only the refusal is checked here, not the wording, and the failure text is a short label
    // because the template itself is over a megabyte long.
    std::ofstream(root + "/4UI/Bad.json", std::ios::trunc) << deep;
    EXPECT_EQ(Resources::instantiate(*w, "4UI/Bad"), nullptr) << "nested 100,000 deep";

    // The same file once mended builds, with whole numbers written as floats accepted.
    std::ofstream(root + "/4UI/Bad.json", std::ios::trunc)
        << R"({"layer":5.0,"position":[1,2],"components":[{"type":"Text","fontSize":20.0}]})";
    // The path is the one refused just before, so an earlier failure must not be remembered
    // against it. The layer 5.0 counts as the whole number 5, and a position of two numbers gets a
    // z of 0.
    GameObject* good = Resources::instantiate(*w, "4UI/Bad");
    ASSERT_NE(good, nullptr) << (errors.empty() ? "" : errors.back());
    EXPECT_EQ(good->layer(), 5);
    EXPECT_EQ(good->localPosition(), Vector3(1, 2, 0));

    // Sink, level and data root are shared beyond this test, and the sink still refers to the
    // local vector.
    Log::setSink(nullptr);
    Log::setLevel(LogLevel::Off);
    Resources::setDataRoot(oldRoot);
    std::filesystem::remove_all(root);
}
