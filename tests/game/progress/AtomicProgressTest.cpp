// Multi-key progress changes land whole: a child is killed at every file-system step of the change
// in turn, and the store it leaves shows the progress before or after, never a mix.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "ProgressFixture.h"
#include "base/Log.h"
#include "progress/GameData.h"

namespace {

// Everything the changes below touch, as one text.
std::string fingerprint() {
    // The text is built from the store, and a missing key reads as -1, so a store that lost its
    // uid differs from one that still holds 42.
    qv::UserDefault* ud = qv::UserDefault::getInstance();
    return GameData(GameData::Source::Store).toJson() +
           " uid=" + std::to_string(ud->getIntegerForKey("uid", -1)) +
           " moto=" + std::to_string(ud->getIntegerForKey("MOTO_TYPE", -1));
}

// A folder holding only the old progress.
void oldProgress(const std::string& dir) {
    // Both files go, so nothing a killed child left under either name reaches the next round.
    std::filesystem::remove(dir + "/prefs.json");
    std::filesystem::remove(dir + "/prefs.json.bak");
    qv::UserDefault::setDataDirectory(dir);
    qv::UserDefaultBatch batch;
    qv::UserDefault* ud = qv::UserDefault::getInstance();
    // These values differ from the cloud record's, 500 gold against 77777 and level 3 against 8,
    // so a store holding some of each matches neither fingerprint.
    ud->setIntegerForKey("uid", 42);
    ud->setIntegerForKey("HEROJINBI", 500);
    ud->setIntegerForKey("HEROLV", 3);
    ud->setIntegerForKey("PASSED_LEVEL", 4);
    ud->setIntegerForKey("MOTO_TYPE", 1);
    ud->setIntegerForKey("MOTO2_JIHUO", 1);
    ud->setIntegerForKey("FANPAI2", 1);
    ud->setStringForKey("LOGINDATE", "20261201");
}

const char* const kCloudRecord =
    R"({"bloodBottle":9,"fanpai":[0,1,5],"gold":77777,"guide":0,"heroExp":12,"heroLv":8,"loginDate":"20261224",)"
    R"("loginDays":3,"moto1Lv":4,"moto2Lv":2,"moto3Lv":1,"passedLevel":11,"skill2Lv":5,"weapon1Lv":6,)"
    R"("weapon2Lv":2,"weapon3Lv":1,"hasMoto2":1,"hasMoto3":1,"hasWeapon2":1,"hasWeapon3":0})";

int gStepsLeft = 0;
// Counts down before it compares, so 1 dies at the first step. SIGKILL cannot be caught: no
// destructor or flush tidies up afterwards.
void killAtStep(const char*) {
    if (--gStepsLeft == 0) ::kill(::getpid(), SIGKILL);
}

// Runs `change` in a child that is killed at file-system step `killAt` (0: never). True when the
// child finished.
bool runChild(const std::string& dir, const std::function<void()>& change, int killAt) {
    pid_t pid = ::fork();
    if (pid == 0) {
        qv::setLogToStderr(false);
        qv::UserDefault::setDataDirectory(dir);
        DataManager::loadingLocalData();
        loginUid = qv::UserDefault::getInstance()->getIntegerForKey("uid", 0);
        gStepsLeft = killAt;
        // Installed after loading, so the count starts with the change itself and not with the
        // reads that prepare it.
        if (killAt > 0) qv::UserDefault::setFaultHook(&killAtStep);
        change();
        // Leaves without running exit handlers or static destructors, which belong to the test
        // process this child was forked from.
        _exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct AtomicCase {
    const char* name;
    std::function<void()> change;
};

class AtomicProgress : public ProgressTest {};

}  // namespace

TEST_F(AtomicProgress, KilledAtEveryStepTheStoreShowsTheOldOrTheNewProgress) {
    const AtomicCase cases[] = {
        {"cloud record", [] { DataManager::onGetDataComplete(REQUEST_SUCCESS, kCloudRecord); }},
        {"account clearing", [] { DataManager::loginOut(); }},
    };
    for (const AtomicCase& c : cases) {
        SCOPED_TRACE(c.name);
        oldProgress(dir_);
        const std::string before = fingerprint();
        ASSERT_TRUE(runChild(dir_, c.change, 0));
        // The child wrote the files in its own process, so the parent has to read them again.
        qv::UserDefault::reload();
        const std::string after = fingerprint();
        // If the change did nothing, old and new would be equal and the checks below would prove
        // nothing.
        ASSERT_NE(before, after);

        int kills = 0, sawOld = 0, sawNew = 0, mixed = 0;
        // The number of steps is not known in advance. With six steps, runs 1 to 6 are killed, run
        // 7 finishes and ends the loop; 1000 is just a bound.
        for (int killAt = 1; killAt < 1000; ++killAt) {
            oldProgress(dir_);
            const bool finished = runChild(dir_, c.change, killAt);
            qv::UserDefault::reload();
            const std::string now = fingerprint();
            if (finished) {
                EXPECT_EQ(now, after);
                break;
            }
            ++kills;
            if (now == before)
                ++sawOld;
            else if (now == after)
                ++sawNew;
            else
                ++mixed;
            EXPECT_TRUE(now == before || now == after) << "killed at step " << killAt << ": " << now;
        }
        std::printf("%s: %d kills, %d old, %d new, %d mixed\n", c.name, kills, sawOld, sawNew, mixed);
        // Without a single kill the loop would end at once and the mixed count of 0 would mean
        // nothing.
        EXPECT_GT(kills, 0);
        EXPECT_EQ(mixed, 0);
    }
}
