// --today: a real calendar day as eight digits, or the command line is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostOptions.h"
#include "common/InputScript.h"

namespace {

struct DateCase {
    const char* value;
    bool ok;
};
const DateCase kDates[] = {
    {"20250610", true},   {"20240229", true},  {"20000229", true},  {"19000101", true},  {"20230229", false},
    {"19000229", false},  {"20251301", false}, {"20250631", false}, {"20250600", false}, {"2025061", false},
    {"202506101", false}, {"2025-6-1", false}, {"18991231", false}, {"99999999", false}, {"00000000", false}};

TEST(TodayFlag, TakesOnlyARealDay) {
    for (const DateCase& c : kDates) {
        std::vector<std::string> words{"quorvex", "--today", c.value};
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        std::string error;
        const auto o = parseHostOptions((int)argv.size(), argv.data(), error);
        EXPECT_EQ(o.has_value(), c.ok) << c.value << ": " << error;
        if (o) {
            EXPECT_EQ(o->today, c.value);
        } else {
            EXPECT_NE(error.find("--today"), std::string::npos) << error;
        }
    }
}

// A script's date (recorded sessions carry one) is held to the same rule as the flag, since it
// becomes the day the game plays and may be stored as the login day.
TEST(TodayFlag, AScriptsDateLineTakesOnlyARealDayToo) {
    for (const DateCase& c : kDates) {
        InputScript script;
        std::string error;
        const bool ok =
            script.parse(std::string("# seed 5\n# today ") + c.value + "\n10 key-down 164\n", error);
        EXPECT_EQ(ok, c.ok) << c.value << ": " << error;
        if (ok) {
            EXPECT_EQ(script.today(), c.value);
        } else {
            EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        }
    }
}

TEST(TodayFlag, NeedsAValueAndDefaultsToTheClock) {
    std::vector<std::string> words{"quorvex", "--today"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::string error;
    EXPECT_FALSE(parseHostOptions((int)argv.size(), argv.data(), error));
    words = {"quorvex", "--headless"};
    // Assigning to words made the old pointers stale, so the list is emptied and built again.
    argv.clear();
    for (auto& w : words) argv.push_back(w.data());
    const auto o = parseHostOptions((int)argv.size(), argv.data(), error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->today.empty());
}

}  // namespace
