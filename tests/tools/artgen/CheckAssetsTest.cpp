// `quorvex --check-assets`: every content file through the engine's loaders.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/AssetCheck.h"

namespace fs = std::filesystem;

namespace {

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so the file is closed and complete when the statement ends, before a checker reads
// it.
void writeAll(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// Holds three kinds of reference, and the pack made in SetUp() answers each one: ui_a.png is a
// frame name in ui_test.plist, publish/ui/bg.png is a picture of its own, and fonts/digits.fnt is
// a font file. Renaming one here or there makes the healthy pack fail.
const char* kLayout = R"({"name": "Ok", "children": [{"tag": 1, "components": [{"type": "GUIComponent",
  "widget": {"type": "Panel", "name": "Root", "size": [100, 100], "children": [
    {"type": "ImageView", "name": "Image_A", "image": "ui_a.png", "res": "plist"},
    {"type": "ImageView", "name": "Image_B", "image": "publish/ui/bg.png"},
    {"type": "TextBMFont", "name": "Num", "font": "fonts/digits.fnt", "text": "12"}]}}]}]})";

class CheckAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // folders.
        root_ = fs::temp_directory_path() / ("check_assets_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // A small pack made by the generator: a sheet, an image, a font, an emitter that is a sheet too.
        writeAll(root_ / "art/a.json", R"({
          "images": [{"path": "publish/ui/bg.png", "w": 50, "h": 40, "kind": "panel"},
                     {"path": "armature/smoke.png", "w": 16, "h": 16, "kind": "effect"}],
          "sheets": [{"sheet": "publish/ui/ui_test.plist", "frames": [{"name": "ui_a.png", "w": 20, "h": 20}]},
                     {"sheet": "armature/fx.plist", "frames": [{"name": "fx_1.png", "w": 20, "h": 20}],
                      "emitter": {"maxParticles": 5, "duration": -1, "emissionRate": 10,
                                  "textureFileName": "smoke.png"}}],
          "fonts": [{"fnt": "fonts/digits.fnt", "size": 16, "chars": "0123456789"}]})");
        writeAll(root_ / "publish/Ok.json", kLayout);
        writeAll(root_ / "setting/misc.xml",
                 "<?xml version=\"1.0\"?><plist "
                 "version=\"1.0\"><dict><key>A</key><integer>1</integer></dict></plist>");
        // The single quotes keep a path with spaces in one argument. Output is discarded, so the
        // exit status alone tells whether the pack was made.
        std::string cmd = std::string("'") + QUORVEX_BINARY_DIR + "/quorvex-artgen' --assets '" +
                          root_.string() + "' > /dev/null 2>&1";
        // A fatal failure in SetUp() keeps gtest from running the test body, so no test judges a
        // half-made pack.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces the content of out on each call, so one string can serve several checks and be
    // printed when an expectation fails.
    int check(std::string& out) {
        std::ostringstream os;
        int rc = checkAllAssets(root_.string(), os);
        out = os.str();
        return rc;
    }
    fs::path root_;
};

// The baseline for the tests below: since the untouched pack passes, a failure there comes from
// the file they broke or removed.
TEST_F(CheckAssetsTest, GeneratedPackPasses) {
    std::string out;
    EXPECT_EQ(check(out), 0) << out;
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
    EXPECT_NE(out.find("0 failed"), std::string::npos) << out;
}

TEST_F(CheckAssetsTest, EachBrokenFileIsNamedWithItsReason) {
    struct Case {
        const char* file;
        const char* content;
        // The file itself in five cases. For Dangling.json it is ui_nowhere.png, because that
        // layout is valid JSON and the report has to say which image it could not find.
        const char* named;  // what the failure line must name
    } cases[] = {
        {"publish/Broken.json", "{\"name\": \"Broken\", \"children\": [", "publish/Broken.json"},
        {"publish/Dangling.json",
         R"({"children": [{"tag": 1, "components": [{"type": "GUIComponent", "widget": {"type": "ImageView",
            "name": "Image_X", "image": "ui_nowhere.png", "res": "plist"}}]}]})",
         "ui_nowhere.png"},
        {"setting/bad.xml", "<plist><dict><key>A</key>", "setting/bad.xml"},
        {"fonts/bad.fnt", "this is no font", "fonts/bad.fnt"},
        {"map/bad.tmx", "<map orientation=\"orthogonal\"", "map/bad.tmx"},
        {"armature/bad.ExportJson", "[1, 2", "armature/bad.ExportJson"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeAll(root_ / c.file, c.content);
        std::string out;
        EXPECT_NE(check(out), 0) << out;
        EXPECT_NE(out.find(std::string("FAIL ") + c.file), std::string::npos) << out;
        EXPECT_NE(out.find(c.named), std::string::npos) << out;
        // One broken file must not spoil the verdict on a healthy one.
        EXPECT_EQ(out.find("FAIL publish/Ok.json"), std::string::npos) << out;
        // Left in place, this file would make the next round fail by itself, and that round would
        // prove nothing about its own case.
        fs::remove(root_ / c.file);
    }
    std::string out;
    EXPECT_EQ(check(out), 0) << out;
}

TEST_F(CheckAssetsTest, MissingImageOfASheetFails) {
    // The plist itself stays intact, so the check has to follow it to its texture. The failure is
    // reported under the plist, not under the absent png.
    fs::remove(root_ / "publish/ui/ui_test.png");
    std::string out;
    EXPECT_NE(check(out), 0);
    EXPECT_NE(out.find("FAIL publish/ui/ui_test.plist"), std::string::npos) << out;
}

TEST(CheckAssets, RootThatIsNoFolderFails) {
    std::ostringstream os;
    // A missing root must not pass as an empty pack with nothing to complain about.
    EXPECT_NE(checkAllAssets("/nonexistent/quorvex-assets", os), 0);
}

}  // namespace
