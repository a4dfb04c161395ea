// Resource texts, transform axis writes and the smaller helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "foundation/TransformExtension.h"
#include "foundation/Utils.h"
#include "support/WorldFixture.h"

using engine::Vector3;
using game::TransformExtension;
using game::Utils;

namespace {

// File-backed text lookup, single-axis transform writes and small text and JSON conversions are
// checked here. The fixture points the global assets directory at a folder inside the test's own
// data directory and clears that setting afterwards. The transform case uses a parented object so
// that world and local results differ, and the remaining helpers run without a world.
class UtilsHelpers : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        assets = dataDir / "assets";
        // An output file stream does not create missing folders, so the subfolder must exist
        // before a test writes into it.
        std::filesystem::create_directories(assets / "table_decrypt");
        engine::Paths::SetAssetsDir(assets);
    }
    void TearDown() override {
        // The assets directory is a process-wide setting and would otherwise still point at this
        // folder in later tests.
        engine::Paths::SetAssetsDir({});
        WorldFixture::TearDown();
    }
    std::filesystem::path assets;
};

TEST_F(UtilsHelpers, ResourceTextOrEmpty) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read. The request below leaves out the .txt ending.
    std::ofstream(assets / "table_decrypt" / "Option.txt") << "{\"a\":1}";
    EXPECT_EQ(Utils::GetResourcesStringFile("table_decrypt/Option"), "{\"a\":1}");
    engine::LogCapture log;
    EXPECT_EQ(Utils::GetResourcesStringFile("table_decrypt/Missing"), "");
    // A path that climbs out of the assets directory gives the same empty text as a missing file.
    EXPECT_EQ(Utils::GetResourcesStringFile("../outside"), "");
}

TEST_F(UtilsHelpers, AxisWritesKeepTheOtherAxes) {
    engine::Transform& parent = world->CreateObject("board")->transform();
    engine::Transform& t = world->CreateObject("piece", &parent)->transform();
    // With the parent at x = 100, a mix-up of world and local coordinates would show.
    parent.SetPosition({100, 0, 0});
    TransformExtension::SetPosition(t, 1, 2, 3);
    TransformExtension::SetPositionX(t, 10);
    EXPECT_EQ(t.position(), (Vector3{10, 2, 3}));
    TransformExtension::AddPositionY(t, 5);
    EXPECT_EQ(t.position(), (Vector3{10, 7, 3}));
    TransformExtension::SetLocalPositionY(t, -4);
    // World x is 10 under a parent at 100, so local x is 10 - 100 = -90; the local write to y
    // leaves it alone.
    EXPECT_EQ(t.localPosition(), (Vector3{-90, -4, 3}));
    TransformExtension::AddLocalScale(t, 1, 0, 0);
    TransformExtension::SetLocalScaleZ(t, 0.5f);
    // Scale starts at 1 on each axis: adding 1 gives x = 2, y keeps 1, and z is overwritten with
    // 0.5.
    EXPECT_EQ(t.localScale(), (Vector3{2, 1, 0.5f}));
    TransformExtension::SetLocalEulerAnglesZ(t, 90);
    TransformExtension::AddLocalEulerAnglesZ(t, 45);
    EXPECT_NEAR(t.localEulerAngles().z, 135.f, 1e-3f);
    EXPECT_NEAR(t.localEulerAngles().x, 0.f, 1e-3f);
}

TEST(UtilsSmallHelpers, ReplaceAtVersionCompareAndForms) {
    EXPECT_EQ(Utils::StringReplaceAt("abc", 1, 'X'), "aXc");
    // Index 3 equals the length of the text, so it is already out of range and the text comes back
    // unchanged.
    EXPECT_EQ(Utils::StringReplaceAt("abc", 3, 'X'), "abc");
    EXPECT_EQ(Utils::StringReplaceAt("abc", -1, 'X'), "abc");

    struct Case {
        const char* target;
        const char* device;
        bool atLeast;
    };
    // The result is true when the device is at or above the target. Parts compare as numbers from
    // the left, and a missing part counts as 0: 12.1 meets 12.1.0 but not 12.1.1. An empty device
    // text meets nothing here.
    const Case versions[] = {
        {"12.1.0", "iOS 12.1", true},   {"12.1.1", "iOS 12.1", false},     {"11.4.9", "iPhone OS 12.0.0", true},
        {"13", "12.9.9", false},        {"12.x.1", "12.0.1", true},         {"10.0.0", "", false},
    };
    for (const Case& c : versions)
        EXPECT_EQ(Utils::IsEqualOrHighlIOSVersion(c.target, c.device), c.atLeast) << c.target << " vs " << c.device;

    auto form = Utils::JsonToWWWForm(R"({"gid":3,"name":"x","skip":null})");
    // The null field is dropped and the number becomes text; an object without fields gives one
    // placeholder field instead of an empty form.
    EXPECT_EQ(form, (Utils::WebFormFields{{"gid", "3"}, {"name", "x"}}));
    EXPECT_EQ(Utils::JsonToWWWForm("{}"), (Utils::WebFormFields{{"this post is null", "0"}}));

    engine::LogCapture log;
    EXPECT_EQ(Utils::JsonToDict(R"({"a":[1,2]})").at("a"), nlohmann::json::parse("[1,2]"));
    // Valid JSON that is not an object gives an empty dictionary and a log entry.
    EXPECT_TRUE(Utils::JsonToDict("[1]").empty());
    EXPECT_TRUE(log.Contains("FennickGame Utils JsonToDict"));
}

}  // namespace
