// Without a display the desktop program says so and stops, instead of running unseen; what needs
// no window still runs, and an offscreen window asked for by name opens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramOutput.h"
#include "support/TestSupport.h"

TEST(NoDisplay, TheWindowIsRefusedUnlessOffscreenIsAskedForAndWindowlessFlagsRun) {
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // The offscreen driver's GL stack leaks from a library it has unloaded by the exit, which no
    // suppression can name; in the sanitizer build these rows check the exit status alone.
    const std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0";
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        std::vector<std::string> said;  // each must appear in the output
    };
    const Row rows[] = {
        {"a window with no display",
         {"--frames", "30"},
         {},
         1,
         {"no display", "--headless", "SDL_VIDEODRIVER"}},
        {"the offscreen driver asked for",
         {"--frames", "30"},
         {"SDL_VIDEODRIVER=offscreen", noLeakCheck},
         0,
         {}},
        {"the offscreen driver among others",
         {"--frames", "30"},
         {"SDL_VIDEODRIVER=x11,offscreen", noLeakCheck},
         0,
         {}},
        {"headless", {"--headless", "--frames", "30"}, {}, 0, {}},
        {"the asset check", {"--check-assets"}, {}, 0, {}},
        {"the configuration dump", {"--dump-config"}, {}, 0, {"\"HeroData\""}},
        {"the usage", {"--help"}, {}, 0, {"--headless"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::TempDir tmp;
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--data", tmp.path() + "/data"});
        const programoutput::Result res = programoutput::run(args, {noDisplay, r.env});
        EXPECT_EQ(res.status, r.status) << res.output;
        for (const std::string& s : r.said) EXPECT_NE(res.output.find(s), std::string::npos) << res.output;
    }
}
