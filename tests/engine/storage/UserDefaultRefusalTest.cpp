// Hostile things in the data folder: a FIFO, a device or a huge file in place of prefs.json, an
// unreadable number, a folder or a link left at the temporary name, saves that keep failing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/storage/TempFolder.h"
#include "storage/UserDefault.h"

using qv::UserDefault;
namespace fs = std::filesystem;

namespace {

// SetUp leaves the data directory alone, so a test can first place its files in the folder and
// then call setDataDirectory, which loads them.
class PrefsRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = qv::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The last test's handler captures a local vector by reference, and that vector is gone
        // when TearDown runs. The handler is therefore cleared before the store is pointed away
        // from the folder.
        UserDefault::setSaveFailureHandler(nullptr);
        UserDefault::setDataDirectory("");
        qv::removeLogSink(sink_);
    }
    bool logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string prefs() const { return folder.file("prefs.json"); }
    void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    TempFolder folder;
    std::vector<std::string> lines;

private:
    int sink_ = 0;
};

}  // namespace

TEST_F(PrefsRefusal, ASpecialOrHugeFileInPlaceOfTheStoreIsRefusedAndTheBackupUsed) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "FIFO"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "device"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
        {"a file of 5 MiB",
         [](const std::string& p) {
             std::ofstream f(p, std::ios::binary);
             // 5 << 20 is 5,242,880 characters inside well-formed JSON, so it is the size and not
             // the syntax that gets the file refused.
             f << "{\"A\":\"" << std::string(5 << 20, 'x') << "\"}";
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // remove_all deletes a link itself and does not follow it, so clearing up after the
        // /dev/zero case leaves the device alone.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        write(folder.file("prefs.json.bak"), R"({"HEROJINBI":77})");
        c.make(prefs());
        UserDefault::setDataDirectory(folder.path());  // must return, not hang or exhaust memory
        // 77 stands in the backup alone, so reading it proves the fallback.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("HEROJINBI"), 77);
        EXPECT_TRUE(logged(c.reason)) << "the refusal is logged with its reason";
        // The next save writes a real store again.
        UserDefault::getInstance()->setIntegerForKey("HEROLV", 2);
        // symlink_status looks at the entry itself. Following it would let a link to a regular
        // file pass for a real store.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(prefs())));
        EXPECT_TRUE(fs::exists("/dev/zero"));
    }
}

TEST_F(PrefsRefusal, OneUnreadableValueDropsThatKeyOnly) {
    // 1e400 and -1e999 are well-formed JSON numbers but lie beyond the range of a double, which
    // ends near 1.8e308.
    write(prefs(), R"({"HEROJINBI": 500, "HUGE": 1e400, "LOGINDATE": "20261224", "NEG": -1e999, "LV": 3})");
    UserDefault::setDataDirectory(folder.path());
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("HEROJINBI"), 500);
    EXPECT_EQ(ud->getStringForKey("LOGINDATE"), "20261224");
    EXPECT_EQ(ud->getIntegerForKey("LV"), 3);
    EXPECT_FALSE(ud->hasKey("HUGE"));
    EXPECT_FALSE(ud->hasKey("NEG"));
    EXPECT_TRUE(logged("\"HUGE\" holds an unreadable value"));
    EXPECT_FALSE(fs::exists(folder.file("prefs.json.corrupt"))) << "the file was usable";

    // A truncated object is still unusable as a whole: the backup decides.
    write(prefs(), R"({"HEROJINBI": 500, "LV": )");
    write(folder.file("prefs.json.bak"), R"({"HEROJINBI":9})");
    UserDefault::setDataDirectory(folder.path());
    // 500 can still be read in the cut-off text, yet it must not be salvaged: 9 shows that the
    // values come from the backup.
    EXPECT_EQ(ud->getIntegerForKey("HEROJINBI"), 9);
}

TEST_F(PrefsRefusal, AFolderOrLinkLeftAtTheTemporaryNameIsDealtWithSafely) {
    const std::string tmp = folder.file("prefs.json.tmp");
    TempFolder outside;
    const std::string victim = outside.file("victim.txt");
    write(victim, "keep me");

    struct Case {
        const char* name;
        // std::function, because these makers capture the paths by reference, which a plain
        // function pointer cannot do.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder with a file in it",
         [&] {
             fs::create_directory(tmp);
             write(tmp + "/inside.txt", "mine");
         }},
        {"a link to a file elsewhere", [&] { fs::create_symlink(victim, tmp); }},
        {"a dangling link", [&] { fs::create_symlink(outside.file("nothing-here"), tmp); }},
        {"a stale file", [&] { write(tmp, "{\"half"); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is set before the obstacle is made, so it is the save that meets it and
        // not the first load.
        UserDefault::setDataDirectory(folder.path());
        c.make();
        UserDefault::getInstance()->setIntegerForKey("N", ++n);
        // Reloading discards the values in memory. Had the save failed, the disk would still hold
        // the N of the pass before, such as 2 where 3 is expected.
        UserDefault::reload();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("N"), n) << "the save went through";
        EXPECT_EQ(qv::FileUtils::readFile(victim).value_or(""), "keep me")
            << "a link is never written through";
        // For a dangling link, fs::exists(tmp) would be false even with the link still there;
        // symlink_status sees the link itself.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        // Opening the dangling link for writing would have created this target.
        EXPECT_FALSE(fs::exists(outside.file("nothing-here")));
    }
    // The folder was moved aside with what it held.
    EXPECT_EQ(qv::FileUtils::readFile(folder.file("prefs.json.tmp.corrupt/inside.txt")).value_or(""), "mine");
}

TEST_F(PrefsRefusal, SavesThatKeepFailingAreToldOnceUntilASaveWorksAgain) {
    std::vector<std::string> told;
    UserDefault::setSaveFailureHandler([&](const std::string& dir) { told.push_back(dir); });
    UserDefault::setDataDirectory(folder.path());
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("A", 1);
    EXPECT_TRUE(told.empty());

    fs::remove_all(folder.path());  // nowhere left to save
    // Five failing saves, 10 to 14: one call of the handler, and the last value stays readable.
    for (int i = 0; i < 5; ++i) ud->setIntegerForKey("A", 10 + i);
    ASSERT_EQ(told.size(), 1u) << "told once, not on every failed save";
    EXPECT_EQ(told[0], folder.path());
    EXPECT_EQ(ud->getIntegerForKey("A"), 14) << "play goes on with the values in memory";

    fs::create_directories(folder.path());
    // This successful save ends the run of failures. The three failing saves below then add one
    // call, which makes two in total.
    ud->setIntegerForKey("A", 20);  // works again
    fs::remove_all(folder.path());
    for (int i = 0; i < 3; ++i) ud->setIntegerForKey("A", 30 + i);
    EXPECT_EQ(told.size(), 2u) << "a new run of failures is told again";
}
