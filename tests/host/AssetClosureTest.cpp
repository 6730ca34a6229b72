// --check-assets follows what is named: each file the game, a settings table, a layout, an
// animation, a sheet or a map names is removed (or spoiled) from a copy of the real pack in turn,
// and the check must fail naming it with a reason.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/SplashScene.h"
#include "base/Log.h"
#include "common/AssetCheck.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Spoiled {
    std::string output;
    int status = -1;
};

// Copies the pack, lets `spoil` change the copy, runs the check on it.
template <class F>
Spoiled checkSpoiledPack(F spoil) {
    testsupport::TempDir tmp;
    const fs::path root = fs::path(tmp.path()) / "assets";
    fs::copy(testsupport::assetPack(), root, fs::copy_options::recursive);
    spoil(root);
    std::ostringstream out;
    Spoiled r;
    r.status = checkAllAssets(root.string(), out, AssetScope::Game);
    r.output = out.str();
    return r;
}

void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = testsupport::readFile(file.string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class AssetClosure : public ::testing::Test {
protected:
    void SetUp() override { qv::setLogToStderr(false); }
    void TearDown() override { qv::setLogToStderr(true); }
};

}  // namespace

TEST_F(AssetClosure, TheBuiltPackPasses) {
    const Spoiled r = checkSpoiledPack([](const fs::path&) {});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" 0 failed"), std::string::npos) << r.output;
}

TEST_F(AssetClosure, EachDeletedNamedFileIsReportedByName) {
    const char* const deleted[] = {
        "setting/enemy.xml",                   // the enemies of every task
        "setting/task.xml",                    // the campaign
        "armature/xiaoguai1.ExportJson",       // an enemy kind's animation
        "armature/xiaoguai10.png",             // the image of its sheet
        "armature/beginner0.plist",            // a sheet the loading scene preloads
        "map/scene1_4.tmx",                    // a task's road map
        "map/scene11_2.tmx",                   // the tutorial's
        "publish/ZhandoujiemianScene.json",    // the fight's layout
        "publish/LoadingScene.json",           // the loading scene's
        "publish/ui/ui_tv_start_bg.png",       // its background
        "fonts/jianxuezi.fnt",                 // the numbers font
        "fonts/jianxuezi_0.png",               // its page
        "sound/hit.mp3",                       // an effect of the sound table
        "publish/ui/ui_hub.plist",             // the hub's sheet, named by the code, not by a list
        "publish/ui/ui_guide2.plist",          // the tutorial's hints
        "publish/ui/ui_start_title.plist",     // the title screen's
        "publish/ui/ui_has_order.png",         // a picture the bulletin board loads by name
        "publish/ui/ui_voice_off_select.png",  // one of the hub's voice button pictures
    };
    for (const char* file : deleted) {
        SCOPED_TRACE(file);
        const Spoiled r =
            checkSpoiledPack([&](const fs::path& root) { ASSERT_TRUE(fs::remove(root / file)); });
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("FAIL "), std::string::npos) << r.output;
    }
}

TEST_F(AssetClosure, SpoiledContentIsReportedWithItsReason) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path&);
        const char* expected;
    };
    const Case cases[] = {
        {"a task names an enemy kind that does not exist",
         [](const fs::path& r) {
             replaceIn(r / "setting/task.xml", "<string>0102</string>", "<string>0902</string>");
         },
         "names enemy kind 9, which does not exist"},
        {"a sound that does not decode",
         [](const fs::path& r) {
             std::ofstream(r / "sound/hit.mp3", std::ios::trunc) << "not a sound at all";
         },
         "FAIL sound/hit.mp3: does not decode"},
        {"a FIFO in place of a sound",
         [](const fs::path& r) {
             fs::remove(r / "sound/hit.mp3");
             ASSERT_EQ(::mkfifo((r / "sound/hit.mp3").c_str(), 0600), 0);
         },
         "FAIL sound/hit.mp3"},
        {"a picture that does not decode",
         [](const fs::path& r) {
             std::ofstream(r / "publish/ui/ui_tv_start_bg.png", std::ios::trunc)
                 << "\x89PNG\r\n\x1a\n broken";
         },
         "FAIL publish/ui/ui_tv_start_bg.png"},
        {"a picture nothing names that does not decode",
         [](const fs::path& r) {
             std::ofstream(r / "publish/ui/loading_bar.png", std::ios::trunc) << "not a picture";
         },
         "FAIL publish/ui/loading_bar.png"},
        {"a font without a digit the fight draws",
         [](const fs::path& r) { replaceIn(r / "fonts/jianxuezi.fnt", "char id=53 ", "char id=9999 "); },
         "lacks the characters \"5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Spoiled r = checkSpoiledPack(c.spoil);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

// Every picture or sprite sheet the game's code loads by its file name must be known to the
// check (or be one the loading scene preloads), so that a deleted one is named by its file.
TEST(AssetClosureList, EveryPictureAndSheetTheCodeNamesIsChecked) {
    std::set<std::string> known(namedPictures().begin(), namedPictures().end());
    for (const std::string& f : SplashScene::preloadFiles()) known.insert(f);
    int found = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QUORVEX_SOURCE_DIR) / "game")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::istringstream in(testsupport::readFile(e.path().string()));
        for (std::string line; std::getline(in, line);) {
            const size_t comment = line.find("//");
            if (comment != std::string::npos) line.erase(comment);
            // Quoted names with a folder ending in ".png" or ".plist" (bare names are frames).
            for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
                const size_t close = line.find('"', open + 1);
                if (close == std::string::npos) break;
                const std::string name = line.substr(open + 1, close - open - 1);
                open = close;
                const bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
                const bool sheet = name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0;
                if ((!picture && !sheet) || name.find('/') == std::string::npos) continue;
                if (name.find_first_of(" <>*%") != std::string::npos) continue;  // not a file name
                ++found;
                EXPECT_TRUE(known.count(name)) << e.path() << " loads " << name
                                               << ": add it to namedPictures() in host/common/AssetCheck.cpp";
            }
        }
    }
    EXPECT_GT(found, 10) << "the scan found no pictures at all";
}

// Every layout a screen of the game names in its code must be known to the check, so that a
// deleted one is missed by no one.
TEST(AssetClosureList, EveryLayoutTheGameNamesIsChecked) {
    std::set<std::string> known(namedLayouts().begin(), namedLayouts().end());
    int found = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QUORVEX_SOURCE_DIR) / "game")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::istringstream in(testsupport::readFile(e.path().string()));
        for (std::string line; std::getline(in, line);) {
            const size_t comment = line.find("//");
            if (comment != std::string::npos) line.erase(comment);
            // Each quoted name ending in ".json", with or without its folder.
            for (size_t end = line.find(".json\""); end != std::string::npos;
                 end = line.find(".json\"", end + 1)) {
                const size_t open = line.rfind('"', end);
                if (open == std::string::npos) continue;
                std::string name = line.substr(open + 1, end + 5 - open - 1);
                if (name.rfind("publish/", 0) != 0) name = "publish/" + name;
                if (name.find_first_of(" <>*") != std::string::npos) continue;  // not a file name
                ++found;
                EXPECT_TRUE(known.count(name)) << e.path() << " loads " << name
                                               << ": add it to namedLayouts() in host/common/AssetCheck.cpp";
            }
        }
    }
    EXPECT_GT(found, 5) << "the scan found no layouts at all";
}
