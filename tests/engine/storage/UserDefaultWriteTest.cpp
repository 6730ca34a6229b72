// When the store writes: only for a real change, never a file its own reader would refuse, and
// with the change flag of a watched group of keys in the same write.
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/TempFolder.h"
#include "storage/UserDefault.h"

using qv::UserDefault;

namespace {

int gWrites = 0;
// Installed as the fault hook, it is given the name of a save step. Counting just "rename" makes
// one save add one, so the two sets at the start of the first test give gWrites == 2.
void countWrites(const char* step) {
    if (std::string(step) == "rename") ++gWrites;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The store is one instance for the whole process, so a directory, hook, change flag or failure
// handler set by one test would reach the next. TearDown puts them back.
class UserDefaultWrites : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::setDataDirectory(dir.path());
        gWrites = 0;
        UserDefault::setFaultHook(&countWrites);
    }
    void TearDown() override {
        UserDefault::setFaultHook(nullptr);
        UserDefault::setChangeFlag(nullptr, "");
        // The limit test installs a handler that captures a local vector by reference. That vector
        // is gone by now, so the handler is dropped before the directory changes.
        UserDefault::setSaveFailureHandler(nullptr);
        UserDefault::setDataDirectory("");
    }
    static UserDefault* ud() { return UserDefault::getInstance(); }

    TempFolder dir;
};

TEST_F(UserDefaultWrites, AChangeThatLeavesEverythingAsItWasWritesNothing) {
    ud()->setIntegerForKey("GOLD", 5);
    ud()->setStringForKey("DATE", "20270102");
    ASSERT_EQ(gWrites, 2);

    struct Case {
        const char* name;
        void (*change)();
        int writes;
    };
    // The cases share one store and build on each other: GOLD ends the first five as 5, becomes
    // the text "5" in the sixth and 7 in the last, which the reload after the loop expects.
    const Case cases[] = {
        {"the same integer", [] { ud()->setIntegerForKey("GOLD", 5); }, 0},
        {"the same text", [] { ud()->setStringForKey("DATE", "20270102"); }, 0},
        {"deleting a key that is not there", [] { ud()->deleteValueForKey("NONE"); }, 0},
        {"a batch of unchanged values",
         [] {
             qv::UserDefaultBatch batch;
             ud()->setIntegerForKey("GOLD", 5);
             ud()->setStringForKey("DATE", "20270102");
         },
         0},
        {"a batch that changes and changes back",
         [] {
             // GOLD goes 5, 6, 5 inside one batch. Zero writes means the result of the whole batch
             // counts, not the single setter calls; the batch object ends with the lambda, before
             // the count is checked.
             qv::UserDefaultBatch batch;
             ud()->setIntegerForKey("GOLD", 6);
             ud()->setIntegerForKey("GOLD", 5);
         },
         0},
        {"the number as text instead of an integer", [] { ud()->setStringForKey("GOLD", "5"); }, 1},
        {"a new value", [] { ud()->setIntegerForKey("GOLD", 7); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWrites = 0;
        c.change();
        EXPECT_EQ(gWrites, c.writes);
    }
    UserDefault::reload();
    EXPECT_EQ(ud()->getIntegerForKey("GOLD", 0), 7);
}

TEST_F(UserDefaultWrites, AWatchedKeyThatChangesSetsTheFlagInTheSameWrite) {
    // rfind with position 0 tests for a prefix: "CLOUD_A" gives 0 and is not watched, "GOLD" gives
    // npos and is. "CHANGED" passes this test too, yet setting it to 0 has to leave it at 0.
    UserDefault::setChangeFlag(
        [](const std::string& key) { return key.rfind("CLOUD_", 0) != 0 && key != "SOUND"; }, "CHANGED");
    ud()->setIntegerForKey("GOLD", 5);
    EXPECT_EQ(gWrites, 1) << "the flag goes with the change, not in a write of its own";
    UserDefault::reload();
    EXPECT_EQ(ud()->getIntegerForKey("CHANGED", 0), 1);

    ud()->setIntegerForKey("CHANGED", 0);
    const struct {
        const char* name;
        void (*change)();
        int flag;
    } cases[] = {
        {"a key that is not watched", [] { ud()->setIntegerForKey("SOUND", 0); }, 0},
        {"a watched key set to what it holds", [] { ud()->setIntegerForKey("GOLD", 5); }, 0},
        {"a watched key deleted", [] { ud()->deleteValueForKey("GOLD"); }, 1},
        {"a watched text changed", [] { ud()->setStringForKey("DATE", "20270103"); }, 1},
        {"the flag cleared after the change in one batch",
         [] {
             qv::UserDefaultBatch batch;
             ud()->setIntegerForKey("GOLD", 9);
             ud()->setIntegerForKey("CHANGED", 0);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that a 1 left by the case before cannot pass for this one's.
        ud()->setIntegerForKey("CHANGED", 0);
        c.change();
        UserDefault::reload();
        // The default of -1 tells a flag that is absent from one stored as 0.
        EXPECT_EQ(ud()->getIntegerForKey("CHANGED", -1), c.flag);
    }
}

TEST_F(UserDefaultWrites, ASavePastTheReadersLimitIsRefusedAndTheOldFileKept) {
    std::vector<std::string> told;
    UserDefault::setSaveFailureHandler([&](const std::string& d) { told.push_back(d); });
    ud()->setIntegerForKey("GOLD", 5);
    const std::string before = fileText(dir.file("prefs.json"));

    // Just past the 4 MiB the reader accepts, with the key, quotes and braces.
    ud()->setStringForKey("BIG", std::string((size_t(4) << 20) - 8, 'a'));
    // The text has 4194296 bytes and its key, quotes and braces add 10, which makes 4194306: two
    // past the limit even before GOLD's entry is counted.
    EXPECT_EQ(told, std::vector<std::string>{dir.path()}) << "told at once, not after a second try";
    EXPECT_EQ(fileText(dir.file("prefs.json")), before);
    EXPECT_EQ(ud()->getStringForKey("BIG", "").size(), (size_t(4) << 20) - 8) << "kept in memory";

    // Back under the limit: saved again, and the next start reads the file itself.
    ud()->deleteValueForKey("BIG");
    ud()->setIntegerForKey("GOLD", 6);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("prefs.json").c_str(), &st), 0);
    EXPECT_LE((size_t)st.st_size, size_t(4) << 20);
    UserDefault::reload();
    EXPECT_EQ(ud()->getIntegerForKey("GOLD", 0), 6);
    EXPECT_FALSE(ud()->hasKey("BIG"));
}

TEST_F(UserDefaultWrites, AFileExactlyAtTheLimitIsWrittenAndReadBack) {
    // {"BIG":"…"} is 10 bytes around the text.
    ud()->setStringForKey("BIG", std::string((size_t(4) << 20) - 10, 'b'));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("prefs.json").c_str(), &st), 0);
    // 4194294 bytes of text plus 10 make 4194304, so the limit itself is still allowed.
    EXPECT_EQ((size_t)st.st_size, size_t(4) << 20);
    UserDefault::reload();
    EXPECT_EQ(ud()->getStringForKey("BIG", "").size(), (size_t(4) << 20) - 10);
}

}  // namespace
