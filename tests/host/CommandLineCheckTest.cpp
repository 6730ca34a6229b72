// The command line says what is wrong before anything starts: each bad flag or --input line stops
// the program with a message naming it and exit code 2, without hanging on a FIFO or a device.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramOutput.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

TEST(CommandLineCheck, EachBadFlagStopsWithExitCodeTwoAndANamedMessage) {
    testsupport::TempDir tmp;
    const std::string t = tmp.path();
    tmp.write("folder/keep.txt", "x");
    // Opening a FIFO to read blocks until something opens it for writing, so the program has to
    // look at the kind of file before opening it.
    const std::string fifo = t + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string junk = tmp.write("junk.txt", "10 key-down 164\n12 key-up 164 extra\n");
    const std::string good = tmp.write("good.txt", "10 key-down 164\n12 key-up 164\n");
    const std::string noDay = tmp.write("no-day.txt", "# seed 7\n# today 99999999\n10 key-down 164\n");

    struct Row {
        const char* name;
        std::vector<std::string> args;
        // Each piece is searched for separately, which leaves the wording between them free.
        std::vector<std::string> said;  // each must appear in the message
    };
    const Row rows[] = {
        {"a --log in a missing folder", {"--log", t + "/no/such/dir/run.log"}, {"--log", "no/such/dir"}},
        {"a --log that is a folder", {"--log", t + "/folder"}, {"--log", "is a folder"}},
        {"an empty --data", {"--data", ""}, {"--data", "empty"}},
        {"a missing --assets folder", {"--assets", t + "/no-assets"}, {"--assets", "no-assets"}},
        {"an --assets that is a file", {"--assets", good}, {"--assets", "not a folder"}},
        {"an --input that is a folder", {"--input", t + "/folder"}, {"--input", "is a folder"}},
        {"an --input that is missing", {"--input", t + "/none.txt"}, {"--input", "none.txt"}},
        {"an --input that is a FIFO", {"--input", fifo}, {"--input", "not a regular file"}},
        {"/dev/zero as --input", {"--input", "/dev/zero"}, {"--input", "not a regular file"}},
        {"trailing junk on an --input line", {"--input", junk}, {"--input", "line 2", "'extra'"}},
        {"an --input whose date is no day", {"--input", noDay}, {"--input", "line 2", "99999999"}},
        {"a --record that is a FIFO", {"--record", fifo}, {"--record", "not a regular file"}},
        {"/dev/null as --record", {"--record", "/dev/null"}, {"--record", "not a regular file"}},
        {"a --dump-state into a missing folder",
         {"--dump-state", t + "/nowhere/s.json"},
         {"--dump-state", "nowhere"}},
        {"a --screenshot that is a folder", {"--screenshot", t + "/folder"}, {"--screenshot", "is a folder"}},
        {"an unknown flag", {"--frobnicate"}, {"--frobnicate"}},
        {"a --frames without a number", {"--frames", "many"}, {"--frames", "many"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The row's flags come after these, so a row with --data or --frames gives that flag a
        // second time, and its bad value must be refused although a good one came first.
        std::vector<std::string> args = {"--headless", "--frames", "5", "--data", t + "/data"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const programoutput::Result res = programoutput::run(args);
        EXPECT_EQ(res.status, 2) << res.output;
        for (const std::string& s : r.said) EXPECT_NE(res.output.find(s), std::string::npos) << res.output;
        // The rows share one data folder, so this also proves that no earlier row wrote there. It
        // has to stay ahead of the valid run below, which uses the same folder.
        EXPECT_FALSE(fs::exists(t + "/data/prefs.json")) << "nothing may be written before the check";
    }
    // The same flags done right run.
    const programoutput::Result ok = programoutput::run(
        {"--headless", "--frames", "20", "--data", t + "/data", "--input", good, "--log", t + "/run.log"});
    // Shows that the refusals come from the bad values: --input and --log are accepted when they
    // point to a regular file and an existing folder.
    EXPECT_EQ(ok.status, 0) << ok.output;
}

TEST(CommandLineCheck, ASpecialFileInPlaceOfTheStoreIsRefusedAndTheGameRuns) {
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // path as an argument.
        void (*make)(const std::string& path);
    };
    const Row rows[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new folder for each row, because both kinds of file are created under the same name.
        testsupport::TempDir tmp;
        // Neither mkfifo nor create_symlink makes missing parent folders, so the data folder must
        // exist first.
        fs::create_directories(tmp.path() + "/data");
        r.make(tmp.path() + "/data/prefs.json");
        const std::string log = tmp.path() + "/run.log";
        const programoutput::Result res = programoutput::run(
            {"--headless", "--frames", "30", "--data", tmp.path() + "/data", "--log", log});
        // Unlike a bad flag, a bad store does not stop the program: it runs its 30 frames and
        // exits with 0. Reading the FIFO would block and /dev/zero never ends, so finishing at all
        // shows that neither was read as a store.
        EXPECT_EQ(res.status, 0) << res.output;
        // The refusal is looked for in the --log file, not in the captured output.
        EXPECT_NE(testsupport::readFile(log).find("not a regular file; refused"), std::string::npos)
            << testsupport::readFile(log);
    }
}
