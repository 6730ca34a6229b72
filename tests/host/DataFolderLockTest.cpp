// One writer per data folder: a second copy of the game on a folder in use says so and stops,
// leaving the store as it was; once the first copy ends the folder is free again.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "ProgramOutput.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

// True while another process holds the folder's lock.
bool lockedElsewhere(const std::string& dir) {
    const int fd = ::open((dir + "/quorvex.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

size_t filesIn(const std::string& dir) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

}  // namespace

TEST(DataFolderLock, ASecondCopyIsRefusedAndLeavesTheStoreUntouched) {
    testsupport::TempDir tmp;
    const std::string data = tmp.path() + "/data";
    const std::string prefs = tmp.write("data/prefs.json", R"({"HEROJINBI":4321,"HEROLV":7})");

    // This test process holds the lock, as a running game would.
    const int holder = ::open((data + "/quorvex.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const size_t before = filesIn(data);
    const programoutput::Result second = programoutput::run({"--headless", "--frames", "30", "--data", data});
    ::close(holder);

    EXPECT_NE(second.status, 0);
    EXPECT_NE(second.output.find("in use by another copy of the game"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(data), std::string::npos)
        << "the message names the folder: " << second.output;
    EXPECT_EQ(testsupport::readFile(prefs), R"({"HEROJINBI":4321,"HEROLV":7})");
    EXPECT_EQ(filesIn(data), before) << "no backup, temporary or moved-aside file may appear";
}

TEST(DataFolderLock, TwoGamesOnOneFolderTheSecondStopsAndTheFolderFreesWhenTheFirstEnds) {
    testsupport::TempDir tmp;
    const std::string data = tmp.path() + "/data";
    const pid_t first =
        programoutput::start({"--headless", "--realtime", "--frames", "6000", "--data", data});
    ASSERT_GT(first, 0);
    bool held = false;
    for (int i = 0; i < 400 && !held; ++i) {
        held = lockedElsewhere(data);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(held) << "the running game did not lock its data folder";

    const programoutput::Result second = programoutput::run({"--headless", "--frames", "30", "--data", data});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("in use by another copy of the game"), std::string::npos) << second.output;

    programoutput::stop(first);
    EXPECT_FALSE(lockedElsewhere(data)) << "the lock must end with the game";
    const programoutput::Result third = programoutput::run({"--headless", "--frames", "30", "--data", data});
    EXPECT_EQ(third.status, 0) << third.output;

    // The asset check reads no progress, so it runs beside a game.
    const int holder = ::open((data + "/quorvex.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const programoutput::Result check = programoutput::run({"--check-assets", "--data", data});
    ::close(holder);
    EXPECT_EQ(check.output.find("in use by another copy"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("check-assets:"), std::string::npos) << check.output;
}
