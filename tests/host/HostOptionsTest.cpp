// The command line: every flag is read into its option; a malformed line is refused with a reason
// instead of starting the game with a half-read setup.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/HostOptions.h"

namespace {

// Splits the line at whitespace only: quotes are not understood, so a value with a space in it
// cannot be given here.
std::optional<HostOptions> parse(const std::string& line, std::string& error) {
    std::vector<std::string> words{"quorvex"};
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    // The pointers lead into the strings of `words`, so they are taken only after the last
    // push_back; a later one could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return parseHostOptions((int)argv.size(), argv.data(), error);
}

TEST(HostOptions, EveryFlagIsRead) {
    std::string error;
    auto o = parse(
        "--assets A --data D --headless --frames 600 --realtime --seed 7 --input I --dump-state S "
        "--screenshot P --cloud http://127.0.0.1:8080/ --uid 42 --start-fight 2 5 --log L --lang en",
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assets, "A");
    EXPECT_EQ(o->data, "D");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 600);
    EXPECT_TRUE(o->realtime);
    EXPECT_EQ(o->seed, 7);
    EXPECT_EQ(o->input, "I");
    EXPECT_EQ(o->dumpState, "S");
    EXPECT_EQ(o->screenshot, "P");
    EXPECT_EQ(o->cloud, "http://127.0.0.1:8080/");
    EXPECT_EQ(o->uid, 42);
    // The one flag with two values: the first word is the scene, the second the task.
    EXPECT_EQ(o->startScene, 2);
    EXPECT_EQ(o->startTask, 5);
    EXPECT_EQ(o->logFile, "L");
    EXPECT_EQ(o->language, "en");
}

TEST(HostOptions, MalformedLinesAreRefused) {
    // Besides missing and unknown words, this covers numbers with a tail (1x), negative ones, and
    // bounds: task 5 is read above, task 6 is refused. Languages must match exactly, so EN fails.
    const char* lines[] = {
        "--bogus",  "--frames",        "--frames abc",       "--frames -3",       "--seed 1x",
        "--uid",    "--start-fight 1", "--start-fight 99 0", "--start-fight 0 6", "--start-fight -1 3",
        "--assets", "--lang",          "--lang fr",          "--lang EN",         "--lang ../en",
    };
    for (const char* line : lines) {
        std::string error;
        EXPECT_FALSE(parse(line, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

}  // namespace
