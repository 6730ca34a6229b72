// A data folder on a read-only medium: the game starts on the progress it finds there, keeps
// what is played in memory, takes no lock (nothing can be written to guard) and tells the
// player that the progress is not saved. The folder is a tmpfs mounted read-only in a mount
// namespace of the game's own, so the test needs a system that allows one (it skips otherwise).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The folder mounted as an empty tmpfs, `prefs` written into it, remounted read-only, then the
// game run on it; all inside a private mount namespace, gone when the game ends.
const char* const kScript =
    "mount -t tmpfs tmpfs \"$1\" && printf '%s' \"$2\" > \"$1/prefs.json\" && mount -o remount,ro \"$1\" && "
    "shift 2 && exec \"$@\"";

TEST(ReadOnlyData, TheGamePlaysOnAReadOnlyFolderAndSaysItKeepsNothing) {
    testsupport::TempDir tmp;
    const std::string data = tmp.path() + "/data";
    std::filesystem::create_directories(data);
    if (runProgram({"unshare", "-m", "sh", "-c", "mount -t tmpfs tmpfs \"$1\"", "sh", data}) != 0)
        GTEST_SKIP() << "no read-only tmpfs can be mounted here (needs mount namespaces)";

    const std::string dump = tmp.path() + "/state.json", log = tmp.path() + "/run.log";
    const int status = runProgram({"unshare",
                                   "-m",
                                   "sh",
                                   "-c",
                                   kScript,
                                   "sh",
                                   data,
                                   R"({"HEROJINBI":777,"GUIDE_OR_NOT":0,"UI_GUIDESTAGE":3})",
                                   std::string(QUORVEX_BINARY_DIR) + "/quorvex",
                                   "--headless",
                                   "--frames",
                                   "200",
                                   "--data",
                                   data,
                                   "--today",
                                   "20270102",
                                   "--dump-state",
                                   dump,
                                   "--log",
                                   log});
    ASSERT_EQ(status, 0) << testsupport::readFile(log);
    const auto state = nlohmann::json::parse(testsupport::readFile(dump), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state.value("scene", ""), "MapScene") << "the stored progress opened the hub";
    EXPECT_EQ(state["progress"].value("heroJinbi", 0), 777);
    // The day's login reward was granted in memory though nothing could be saved.
    EXPECT_EQ(state["progress"].value("heroXueping", 0), 4);
    const std::string text = testsupport::readFile(log);
    EXPECT_EQ(testsupport::countLines(text, "toast: 无法保存游戏进度，请检查存储空间"), 1u) << text;
    EXPECT_EQ(testsupport::countLines(text, "cannot be written; the progress is kept in memory only"), 1u)
        << text;
}

}  // namespace
