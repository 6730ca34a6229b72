// No dead ends at start-up, on the real program with the desktop host: a stored account whose
// cloud fetch fails, and one with no cloud address at all, both reach a playable scene.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramOutput.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

struct StartCase {
    const char* name;
    std::vector<std::string> flags;
    bool toast;         // the failure toast is shown
    bool uidForgotten;  // the stored account is forgotten
};

}  // namespace

TEST(StartupDeadEnds, AStoredAccountAlwaysReachesAPlayableScene) {
    const StartCase cases[] = {
        {"the cloud fetch fails", {"--cloud", "http://127.0.0.1:1/"}, true, true},
        {"no cloud address", {}, false, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tmp;
        tmp.write("data/prefs.json", R"({"uid":42,"HEROJINBI":321})");
        const std::string dump = tmp.path() + "/state.json";
        const std::string log = tmp.path() + "/run.log";
        std::vector<std::string> args = {"--headless",         "--realtime",   "--frames", "150",   "--data",
                                         tmp.path() + "/data", "--dump-state", dump,       "--log", log};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const programoutput::Result r = programoutput::run(args);
        ASSERT_EQ(r.status, 0) << r.output;
        const auto state = nlohmann::json::parse(testsupport::readFile(dump), nullptr, false);
        ASSERT_FALSE(state.is_discarded());
        EXPECT_NE(state.value("scene", ""), "SplashScene") << "the loading scene waits for ever";
        const std::string text = testsupport::readFile(log);
        EXPECT_EQ(testsupport::countLines(text, "toast: 获取游戏数据失败，请检查网络后重试"),
                  c.toast ? 1u : 0u)
            << text;
        const auto prefs =
            nlohmann::json::parse(testsupport::readFile(tmp.path() + "/data/prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object());
        EXPECT_EQ(prefs.value("HEROJINBI", 0), 321) << "the local progress is kept";
        if (c.uidForgotten)
            EXPECT_NE(prefs.value("uid", -1), 42) << prefs.dump();
        else
            EXPECT_EQ(prefs.value("uid", -1), 42) << prefs.dump();
    }
}
