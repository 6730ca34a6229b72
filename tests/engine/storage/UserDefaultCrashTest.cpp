// A writer process is killed at random instants while it saves; whatever is on disk afterwards must be
// exactly one of the states it saved (the last one it reported, or the one it was busy with).
#include "storage/UserDefault.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/storage/TempFolder.h"

using qv::UserDefault;

namespace {

// The text saved with state i; its length varies so a torn file cannot pass for another state.
std::string blobFor(int i) {
    std::string s = "state " + std::to_string(i) + ":";
    s.append(1500 + (i % 13) * 97, (char)('a' + i % 26));
    return s;
}

// Saves number w are numbered from 1: odd saves set N = (w + 1) / 2, even saves set BLOB = blobFor(w / 2).
void applySave(int w) {
    if (w % 2 == 1)
        UserDefault::getInstance()->setIntegerForKey("N", (w + 1) / 2);
    else
        UserDefault::getInstance()->setStringForKey("BLOB", blobFor(w / 2));
}

// Number of the save the store shows, or -1 when it matches none (a mix).
int saveShown() {
    UserDefault* ud = UserDefault::getInstance();
    if (!ud->hasKey("N")) return ud->hasKey("BLOB") ? -1 : 0;
    int n = ud->getIntegerForKey("N");
    if (n < 1) return -1;
    if (!ud->hasKey("BLOB")) return n == 1 ? 1 : -1;
    std::string blob = ud->getStringForKey("BLOB");
    if (blob == blobFor(n)) return 2 * n;
    if (blob == blobFor(n - 1)) return 2 * n - 1;
    return -1;
}

[[noreturn]] void runWriter(const std::string& dir, int reportFd) {
    qv::setLogToStderr(false);
    UserDefault::setDataDirectory(dir);
    int w = saveShown();
    if (w < 0) _exit(3);
    int ready = -1;
    if (::write(reportFd, &ready, sizeof ready) != sizeof ready) _exit(4);
    for (;;) {
        applySave(++w);
        if (::write(reportFd, &w, sizeof w) != sizeof w) _exit(4);
    }
}

// Kills the writer when a check fails early, so no process is left saving forever.
struct WriterGuard {
    pid_t pid;
    ~WriterGuard() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

TEST(PrefsCrashSafety, KilledWriterLeavesTheOldOrTheNewState) {
    TempFolder folder;
    UserDefault::setDataDirectory(folder.path());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, 3000);

    std::uniform_int_distribution<int> savesDist(0, 3);

    int shown = 0;
    int minimumSaves = 0;
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            runWriter(folder.path(), fds[1]);
        }
        ::close(fds[1]);
        WriterGuard guard{pid};

        // Let the writer load and finish a random number of saves, then kill it a random moment later,
        // usually in the middle of the next save.
        const int savesBeforeKill = savesDist(rng);
        int reported = shown;
        for (int seen = -1; seen < savesBeforeKill; ++seen) {
            int value = 0;
            pollfd p{fds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, 10000), 1) << "writer stalled";
            ASSERT_EQ(::read(fds[0], &value, sizeof value), (ssize_t)sizeof value);
            if (seen == -1)
                ASSERT_EQ(value, -1);
            else
                reported = value;
        }
        minimumSaves += savesBeforeKill;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;

        int lastReported = reported;
        int value = 0;
        while (::read(fds[0], &value, sizeof value) == (ssize_t)sizeof value) lastReported = value;
        ::close(fds[0]);

        UserDefault::reload();
        int now = saveShown();
        ASSERT_NE(now, -1) << "round " << round << ": the store holds a mix of states";
        ASSERT_TRUE(now == lastReported || now == lastReported + 1)
            << "round " << round << ": store shows save " << now << ", writer reported " << lastReported;
        ASSERT_FALSE(std::filesystem::exists(folder.file("prefs.json.corrupt")))
            << "round " << round << ": a torn file was found";
        shown = now;
    }
    // Every save a writer reported must have stayed.
    EXPECT_GE(shown, minimumSaves);
    UserDefault::setDataDirectory("");
}
