// Batches: many changes, one write. A child process is killed at every file-system step of a batch
// in turn; the store it leaves must hold the whole old state or the whole new one.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/storage/TempFolder.h"
#include "storage/UserDefault.h"

using qv::UserDefault;

namespace {

// Twenty keys like a cloud record, plus one that the new state deletes and one it adds.
std::map<std::string, std::string> stateOf(int generation) {
    std::map<std::string, std::string> m;
    for (int i = 0; i < 20; ++i) m["KEY" + std::to_string(i)] = std::to_string(generation * 1000 + i);
    m[generation == 0 ? "ONLY_OLD" : "ONLY_NEW"] = "x" + std::to_string(generation);
    return m;
}

void applyState(int generation, bool batched) {
    UserDefault* ud = UserDefault::getInstance();
    if (batched) ud->beginBatch();
    for (const auto& [key, value] : stateOf(generation)) ud->setStringForKey(key, value);
    ud->deleteValueForKey(generation == 0 ? "ONLY_NEW" : "ONLY_OLD");
    if (batched) ud->commitBatch();
}

// 0 or 1 when the store shows that state exactly, -1 for a mix.
int stateShown() {
    UserDefault* ud = UserDefault::getInstance();
    for (int g = 0; g <= 1; ++g) {
        bool same = !ud->hasKey(g == 0 ? "ONLY_NEW" : "ONLY_OLD");
        for (const auto& [key, value] : stateOf(g))
            same = same && ud->getStringForKey(key, "<none>") == value;
        if (same) return g;
    }
    return -1;
}

int gStepsLeft = 0;
void killAtStep(const char*) {
    if (--gStepsLeft == 0) ::kill(::getpid(), SIGKILL);
}

struct KillFigures {
    int kills = 0;
    int oldState = 0;
    int newState = 0;
    int mixed = 0;
    int steps = 0;  // file-system steps of one complete change
};

// Kills a child at step 1, 2, ... of changing the old state into the new one, until a child
// finishes without reaching the step.
KillFigures killAtEveryStep(const std::string& dir, bool batched) {
    KillFigures f;
    for (int killAt = 1; killAt < 10000; ++killAt) {
        UserDefault::setDataDirectory(dir);
        applyState(0, true);
        pid_t pid = ::fork();
        if (pid == 0) {
            qv::setLogToStderr(false);
            UserDefault::setDataDirectory(dir);
            gStepsLeft = killAt;
            UserDefault::setFaultHook(&killAtStep);
            applyState(1, batched);
            _exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        UserDefault::reload();
        if (WIFEXITED(status)) {
            f.steps = killAt - 1;
            EXPECT_EQ(stateShown(), 1) << "a finished change must be on disk";
            break;
        }
        f.kills += 1;
        switch (stateShown()) {
            case 0:
                f.oldState += 1;
                break;
            case 1:
                f.newState += 1;
                break;
            default:
                f.mixed += 1;
        }
    }
    return f;
}

class PrefsBatch : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::setDataDirectory(folder.path()); }
    void TearDown() override { UserDefault::setDataDirectory(""); }
    // Changes whenever prefs.json is replaced.
    std::string fileStamp() const {
        struct stat st {};
        if (::stat(folder.file("prefs.json").c_str(), &st) != 0) return "none";
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_nsec) + ":" +
               std::to_string(st.st_size);
    }
    TempFolder folder;
};

}  // namespace

TEST_F(PrefsBatch, KilledAtAnyStepLeavesTheOldOrTheNewStateNeverAMix) {
    KillFigures f = killAtEveryStep(folder.path(), true);
    std::printf("batched change: %d steps, %d kills: %d old, %d new, %d mixed\n", f.steps, f.kills,
                f.oldState, f.newState, f.mixed);
    EXPECT_EQ(f.mixed, 0);
    EXPECT_EQ(f.kills, f.steps);
    EXPECT_GT(f.oldState, 0);
    EXPECT_GT(f.newState, 0);  // killed after the rename: the change had landed
    // One save: a single temporary file and rename, whatever the number of keys.
    EXPECT_LE(f.steps, 8);

    // The same change without a batch is many saves; the harness must see the mixes it leaves.
    KillFigures unbatched = killAtEveryStep(folder.path(), false);
    std::printf("unbatched change: %d steps, %d kills: %d old, %d new, %d mixed\n", unbatched.steps,
                unbatched.kills, unbatched.oldState, unbatched.newState, unbatched.mixed);
    EXPECT_GT(unbatched.mixed, 0);
}

TEST_F(PrefsBatch, NestedBatchesWriteOnceAtTheOutermostCommitAndReadTheirOwnValues) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("GOLD", 1);
    ud->setIntegerForKey("GONE", 7);
    const std::string before = fileStamp();

    ud->beginBatch();
    ud->setIntegerForKey("GOLD", 2);
    ud->beginBatch();
    ud->setStringForKey("DATE", "20261224");
    ud->deleteValueForKey("GONE");
    ud->commitBatch();
    EXPECT_TRUE(ud->inBatch());
    EXPECT_EQ(fileStamp(), before) << "an inner commit must not write";
    EXPECT_EQ(ud->getIntegerForKey("GOLD"), 2);
    EXPECT_EQ(ud->getStringForKey("DATE"), "20261224");
    EXPECT_FALSE(ud->hasKey("GONE"));
    ud->commitBatch();
    EXPECT_FALSE(ud->inBatch());
    EXPECT_NE(fileStamp(), before);

    UserDefault::reload();
    EXPECT_EQ(ud->getIntegerForKey("GOLD"), 2);
    EXPECT_EQ(ud->getStringForKey("DATE"), "20261224");
    EXPECT_FALSE(ud->hasKey("GONE"));

    // A stray commit changes nothing and a batch without changes writes nothing.
    const std::string after = fileStamp();
    ud->commitBatch();
    {
        qv::UserDefaultBatch batch;
        EXPECT_EQ(ud->getIntegerForKey("GOLD"), 2);
    }
    EXPECT_EQ(fileStamp(), after);
    ud->setIntegerForKey("GOLD", 3);  // outside a batch, written at once again
    EXPECT_NE(fileStamp(), after);
}
