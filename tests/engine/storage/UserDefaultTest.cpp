/*
 * Exercises the key-value store against real files in a temporary folder. A test sets values
 * through one store object, which writes prefs.json on a change and keeps the previous good state
 * in prefs.json.bak, then calls reload to drop the values in memory and read the disk again. Other
 * tests put raw bytes in one or both files before the reload and check which values, log lines and
 * .corrupt copies result. The store and the log sinks are shared by the whole process, so the
 * fixture points the store at its own folder first and away from it at the end.
 */
#include "storage/UserDefault.h"

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/storage/TempFolder.h"

using qv::UserDefault;

namespace {

// The marker keeps a missing file apart from an empty one, and it is not JSON, so parsing it fails
// as it should.
std::string readAll(const std::string& path) { return qv::FileUtils::readFile(path).value_or("<missing>"); }

// The stream closes on return, so the bytes are written out before the caller reloads.
void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// ud is fetched once in SetUp and stays in use across reload and setDataDirectory; the tests rely
// on both refilling the same object.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
        UserDefault::setDataDirectory(folder.path());
        ud = UserDefault::getInstance();
    }
    void TearDown() override {
        // The folder is a member and outlives TearDown, so the store lets go of it before it is
        // deleted.
        UserDefault::setDataDirectory("");
        qv::removeLogSink(sink_);
    }
    bool logged(const std::string& text) const {
        for (const auto& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string mainFile() const { return folder.file("prefs.json"); }
    std::string backupFile() const { return folder.file("prefs.json.bak"); }

    TempFolder folder;
    UserDefault* ud = nullptr;
    std::vector<std::string> logLines;

private:
    int sink_ = 0;
};

}  // namespace

TEST_F(Prefs, ValuesSurviveAReloadFromDisk) {
    const std::string awkward = "quote\" back\\slash\nnew line \t tab 获取 \x01";
    ud->setIntegerForKey("HEROJINBI", 1234);
    ud->setIntegerForKey("MIN", INT_MIN);
    ud->setIntegerForKey("MAX", INT_MAX);
    ud->setStringForKey("LOGINDATE", "19000101");
    ud->setStringForKey("AWKWARD", awkward);
    ud->setStringForKey("EMPTY", "");
    ud->setIntegerForKey("HEROJINBI", 99);  // overwrite

    UserDefault::reload();
    EXPECT_EQ(ud->getIntegerForKey("HEROJINBI"), 99);
    EXPECT_EQ(ud->getIntegerForKey("MIN"), INT_MIN);
    EXPECT_EQ(ud->getIntegerForKey("MAX"), INT_MAX);
    EXPECT_EQ(ud->getStringForKey("LOGINDATE"), "19000101");
    EXPECT_EQ(ud->getStringForKey("AWKWARD"), awkward);
    EXPECT_TRUE(ud->hasKey("EMPTY"));
    // An empty text that was stored counts as a value, so the default is not used.
    EXPECT_EQ(ud->getStringForKey("EMPTY", "default"), "");

    // The file is one JSON object of integers and texts.
    auto onDisk = nlohmann::json::parse(readAll(mainFile()), nullptr, false);
    // With exceptions turned off in parse, broken JSON gives a discarded value, which fails this
    // check and does not throw.
    ASSERT_TRUE(onDisk.is_object());
    EXPECT_TRUE(onDisk["HEROJINBI"].is_number_integer());
    EXPECT_TRUE(onDisk["LOGINDATE"].is_string());

    // A fresh folder starts empty and logs nothing about damage.
    TempFolder other;
    // Cleared before the switch, so that what is checked comes from loading the new folder.
    logLines.clear();
    UserDefault::setDataDirectory(other.path());
    EXPECT_FALSE(ud->hasKey("HEROJINBI"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Prefs, MissingKeysGiveDefaultsAndKindsConvert) {
    EXPECT_EQ(ud->getIntegerForKey("uid", -1), -1);
    EXPECT_EQ(ud->getStringForKey("LOGINDATE", "19000101"), "19000101");
    EXPECT_FALSE(ud->hasKey("uid"));

    ud->setStringForKey("TEXTNUM", "123abc");
    ud->setStringForKey("WORD", "abc");
    ud->setIntegerForKey("NUM", -5);
    EXPECT_EQ(ud->getIntegerForKey("TEXTNUM", 7), 123);
    // The default is for a missing key. A stored text without leading digits converts to 0, while
    // "123abc" above gives its leading 123.
    EXPECT_EQ(ud->getIntegerForKey("WORD", 7), 0);
    EXPECT_EQ(ud->getStringForKey("NUM"), "-5");
}

TEST_F(Prefs, DeleteWritesThrough) {
    ud->setIntegerForKey("uid", 42);
    ud->setIntegerForKey("KEEP", 1);
    ud->deleteValueForKey("uid");
    ud->deleteValueForKey("never-there");
    EXPECT_FALSE(ud->hasKey("uid"));
    UserDefault::reload();
    EXPECT_FALSE(ud->hasKey("uid"));
    EXPECT_EQ(ud->getIntegerForKey("uid", -1), -1);
    EXPECT_EQ(ud->getIntegerForKey("KEEP"), 1);
}

TEST_F(Prefs, FilesAreReadableByTheOwnerOnly) {
    mode_t old = ::umask(0);  // even a permissive umask must not widen the mode
    ud->setIntegerForKey("A", 1);
    // The second save is what creates the backup.
    ud->setIntegerForKey("A", 2);
    ::umask(old);
    for (const std::string& p : {mainFile(), backupFile()}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits and keeps the nine permission bits.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

TEST_F(Prefs, TheBackupHoldsThePreviousState) {
    ud->setIntegerForKey("A", 1);
    ud->setIntegerForKey("A", 2);
    auto bak = nlohmann::json::parse(readAll(backupFile()), nullptr, false);
    ASSERT_TRUE(bak.is_object());
    EXPECT_EQ(bak.value("A", 0), 1);
    EXPECT_FALSE(exists(folder.file("prefs.json.tmp")));
}

TEST_F(Prefs, CreatesItsFolder) {
    std::string deep = folder.file("a/b/c");
    UserDefault::setDataDirectory(deep);
    ud->setIntegerForKey("A", 5);
    EXPECT_TRUE(exists(deep + "/prefs.json"));
}

TEST_F(Prefs, HandEditedValuesOfOtherKindsAreDroppedNotFatal) {
    // The array, the null and the object are dropped. 2.7 is cut to 2 and true becomes 1, so a
    // fraction or a flag typed by hand still counts.
    writeRaw(mainFile(), R"({"A":1,"B":"x","C":[1,2],"D":2.7,"E":true,"F":null,"G":{"h":1}})");
    UserDefault::reload();
    EXPECT_EQ(ud->getIntegerForKey("A"), 1);
    EXPECT_EQ(ud->getStringForKey("B"), "x");
    EXPECT_EQ(ud->getIntegerForKey("D"), 2);
    EXPECT_EQ(ud->getIntegerForKey("E"), 1);
    EXPECT_FALSE(ud->hasKey("C"));
    EXPECT_FALSE(ud->hasKey("F"));
    EXPECT_FALSE(ud->hasKey("G"));
}

// A damaged prefs.json: the backup is used, the damaged bytes are kept aside, and the good backup is
// not pushed out by the next write.
TEST_F(Prefs, DamagedMainFileFallsBackToTheBackup) {
    struct Damage {
        const char* name;
        bool remove;
        std::string bytes;
    };
    const std::vector<Damage> cases = {
        {"missing", true, ""},
        {"empty", false, ""},
        {"truncated", false, R"({"A":2,"B":"te)"},
        {"garbage", false, "\xff\xfe\x00 not json"},
        {"not-an-object", false, "[1,2,3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, or the .corrupt file of one case would push the next one's to
        // prefs.json.corrupt.1.
        TempFolder dir;
        UserDefault::setDataDirectory(dir.path());
        ud->setIntegerForKey("A", 1);
        ud->setStringForKey("B", "one");
        ud->setIntegerForKey("A", 2);  // main: A=2,B=one; backup: A=1,B=one
        const std::string mainPath = dir.file("prefs.json");
        if (c.remove)
            std::filesystem::remove(mainPath);
        else
            writeRaw(mainPath, c.bytes);

        logLines.clear();
        UserDefault::reload();
        EXPECT_EQ(ud->getIntegerForKey("A"), 1);
        EXPECT_EQ(ud->getStringForKey("B"), "one");
        EXPECT_TRUE(logged("restored the preferences from"));
        if (!c.remove) {
            EXPECT_EQ(readAll(dir.file("prefs.json.corrupt")), c.bytes);
        }

        // After the restore A is 1 in memory. Saving 3 writes a new main file but leaves the
        // backup at A=1; copying the damaged main file over it would have lost the one good state.
        ud->setIntegerForKey("A", 3);
        auto bak = nlohmann::json::parse(readAll(dir.file("prefs.json.bak")), nullptr, false);
        ASSERT_TRUE(bak.is_object());
        EXPECT_EQ(bak.value("A", 0), 1);
        UserDefault::reload();
        EXPECT_EQ(ud->getIntegerForKey("A"), 3);
    }
}

TEST_F(Prefs, BothFilesDamagedGiveDefaultsAndKeepTheDamagedFiles) {
    // Two saves, so that both the main file and the backup exist.
    ud->setIntegerForKey("A", 1);
    ud->setIntegerForKey("A", 2);
    writeRaw(mainFile(), "{\"A\":");
    writeRaw(backupFile(), "nonsense");
    logLines.clear();
    UserDefault::reload();
    EXPECT_FALSE(ud->hasKey("A"));
    EXPECT_TRUE(logged("starting from defaults"));
    EXPECT_EQ(readAll(folder.file("prefs.json.corrupt")), "{\"A\":");
    EXPECT_EQ(readAll(folder.file("prefs.json.bak.corrupt")), "nonsense");

    // Play goes on from defaults and is saved.
    ud->setIntegerForKey("A", 7);
    UserDefault::reload();
    EXPECT_EQ(ud->getIntegerForKey("A"), 7);

    // A second damaged file never replaces the first one kept aside.
    writeRaw(mainFile(), "second damage");
    writeRaw(backupFile(), "second damage too");
    UserDefault::reload();
    // The name prefs.json.corrupt is taken by the first damage, so the second goes to the numbered
    // name.
    EXPECT_EQ(readAll(folder.file("prefs.json.corrupt")), "{\"A\":");
    EXPECT_EQ(readAll(folder.file("prefs.json.corrupt.1")), "second damage");
}
