// A settings file that is missing or cannot be parsed stops a normal start, naming the file, with
// exit code 1: the game would otherwise play with a rider of 0 hit points or fights without
// enemies. A single value missing inside a file is not a reason to stop.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramOutput.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct SpoiledSettings {
    const char* name;
    const char* file;
    const char* content;  // nullptr: the file is deleted
    int status;
    const char* says;  // what the log must say ("" for nothing)
};

TEST(SettingsRefusal, AStartWithAnUnusableSettingsFileStopsNamingIt) {
    const SpoiledSettings cases[] = {
        {"hero settings missing", "setting/hero.xml", nullptr, 1,
         "cannot start: the settings file setting/hero.xml is missing"},
        {"task settings missing", "setting/task.xml", nullptr, 1,
         "cannot start: the settings file setting/task.xml is missing"},
        {"skill settings cut short", "setting/skill.xml", "<plist version=\"1.0\"><dict><key>SKILL1</key>", 1,
         "cannot start: the settings file setting/skill.xml cannot be parsed"},
        {"misc settings not a dictionary", "setting/misc.xml", "<plist version=\"1.0\"><array/></plist>", 1,
         "cannot start: the settings file setting/misc.xml cannot be parsed"},
        {"one value missing from the hero", "setting/hero.xml", "", 0, ""},
    };
    for (const SpoiledSettings& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tmp;
        const fs::path assets = fs::path(tmp.path()) / "assets";
        fs::copy(testsupport::assetPack(), assets, fs::copy_options::recursive);
        const fs::path file = assets / c.file;
        if (!c.content) {
            fs::remove(file);
        } else if (!*c.content) {
            // The hero's hit points taken out, everything else kept.
            std::string text = testsupport::readFile(file.string());
            const size_t at = text.find("<key>HP</key>");
            ASSERT_NE(at, std::string::npos);
            const size_t end = text.find("</integer>", at);
            ASSERT_NE(end, std::string::npos);
            text.erase(at, end + 10 - at);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        }
        const std::string log = tmp.path() + "/run.log";
        const programoutput::Result r =
            programoutput::run({"--headless", "--frames", "20", "--assets", assets.string(), "--data",
                                tmp.path() + "/data", "--log", log});
        EXPECT_EQ(r.status, c.status) << r.output;
        if (*c.says) {
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
            EXPECT_NE(testsupport::readFile(log).find(c.says), std::string::npos);
        } else {
            EXPECT_EQ(r.output.find("cannot start"), std::string::npos) << r.output;
        }
    }
}

}  // namespace
