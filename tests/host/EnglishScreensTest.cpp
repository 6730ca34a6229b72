// The real program with --lang en, headless, through the control channel: on every screen a
// player meets (loading, the tutorial, the hub's tabs and pop-ups, the title screen and its exit
// box, a fight with its talk, the pause panel, a defeat) no visible text holds a Chinese
// character or mark; the dump names the language. And with no flag and a Chinese or no locale,
// the same screens are Chinese.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;

// Sessions are scripted as JSON command lines, played through the real program, and judged by the
// texts each dump reports. A Visit joins stored progress and start flags to a Commands script;
// play runs it in a fresh folder, collects the states with dumps and hands each to the caller's
// check. State, label and mark are matched by position alone, so the number and order of dump
// answers must equal those of the script.
constexpr int OK = 164, BACK = 6, RIGHT = 27;

// The Chinese script and its marks, as UTF-8 lead bytes (U+3000-U+9FFF, U+FF00-U+FFEF).
bool hasChinese(const std::string& s) {
    // One matching byte is enough. Continuation bytes lie in 80-BF and cannot match: "é" (C3 A9)
    // passes, while "你" (E4 BD A0) is caught by its first byte.
    return s.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF") != std::string::npos;
}

struct Commands {
    std::string text;
    std::vector<std::string> shots;  // what each dump shows, in order
    std::vector<std::string> marks;  // a text each must show in English (the screen reached)
    Commands& step(int frames) {
        text += "{\"cmd\":\"step\",\"frames\":" + std::to_string(frames) + "}\n";
        return *this;
    }
    // The step between down and up keeps press and release out of the same frame; the 30 frames
    // after it let the screen react before a dump.
    Commands& key(int code) {
        text += "{\"cmd\":\"key-down\",\"code\":" + std::to_string(code) + "}\n{\"cmd\":\"step\"}\n";
        text += "{\"cmd\":\"key-up\",\"code\":" + std::to_string(code) + "}\n";
        return step(30);
    }
    Commands& touch(int x, int y) {
        const std::string at = ",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}\n";
        text +=
            "{\"cmd\":\"touch-begin\"" + at + "{\"cmd\":\"step\",\"frames\":3}\n{\"cmd\":\"touch-end\"" + at;
        return step(40);
    }
    // Adds to shots, marks and text together; adding a dump command to text directly would break
    // the pairing by index in play.
    Commands& dump(const std::string& what, const std::string& mark) {
        shots.push_back(what);
        marks.push_back(mark);
        text += "{\"cmd\":\"dump\"}\n";
        return *this;
    }
};

struct Visit {
    const char* name;
    const char* prefs;  // the data folder's prefs.json ("" none)
    std::string flags;
    Commands commands;
};

// LOGINDATE equals the --today given to the runs that use this store, so the real date does not
// enter into them.
const char* const kHub =
    R"({"GUIDE_OR_NOT": 0, "HEROJINBI": 20000, "PASSED_LEVEL": 12, "HEROLV": 12, "LOGINDATE": "20270102", "LOGINDAYS": 1})";
const char* const kStrong =
    R"({"GUIDE_OR_NOT": 0, "HEROLV": 60, "WEAPON1_LV": 30, "HEROXUEPING": 9, "LOGINDATE": "20270102", "LOGINDAYS": 1})";
const char* const kWeak = R"({"GUIDE_OR_NOT": 0, "HEROLV": 1, "HEROXUEPING": 0})";

// The hub visit must stay first, because the locale test takes it with front().
std::vector<Visit> runs() {
    std::vector<Visit> out;
    {
        Commands c;
        c.step(4)
            .dump("loading", "Loading, please wait...")
            .step(300)
            .dump("hub, bulletin on entry", "News")
            .key(BACK)
            .step(30);
        // The bulletin that opens on entry has been closed by BACK, so the stage selection beneath
        // it is what gets dumped.
        c.dump("hub, stage selection", "Yellow Lightning");
        const char* tabs[] = {"hero", "skills", "weapons", "garage", "store"};
        const char* marks[] = {"Life", "Damage", "Critical", "Gun", "Bike Pack"};
        // The tabs are 128 apart, and i + 1 skips the one at x 80, since the hub opens on stage
        // selection: the touches fall at x 208, 336, 464, 592 and 720.
        for (int i = 0; i < 5; ++i)
            c.touch(80 + 128 * (i + 1), 440).step(20).dump(std::string("hub, ") + tabs[i], marks[i]);
        c.touch(104, 32).dump("hub, daily login", "Day 7").key(BACK);
        c.touch(168, 32).dump("hub, bulletin again", "News").key(BACK);
        c.touch(360, 32)
            .step(200)
            .dump("title", "Press OK or touch the screen to start")
            .key(BACK)
            .dump("title, exit box", "Quit the game?");
        out.push_back({"hub and title", kHub, "--today 20270102", c});
    }
    {
        Commands c;
        c.step(150).key(OK).step(100).dump("fight, talk", "Next");
        for (int i = 0; i < 6; ++i) c.key(OK);
        c.step(60).dump("fight", "Lv.").key(BACK).step(30).dump("fight, pause panel", "Resume");
        out.push_back({"fight", kStrong, "--today 20270102 --start-fight 0 5", c});
    }
    {
        Commands c;
        c.step(150);
        for (int i = 0; i < 14; ++i) c.key(OK);
        // After the talk no more keys are sent; the level 1 hero is left to lose within these 2400
        // frames.
        c.step(2400).dump("defeat", "Defeated");
        out.push_back({"defeat", kWeak, "--start-fight 5 5", c});
    }
    {
        Commands c;
        c.step(60).dump("tutorial, talk", "Rage Rider");
        for (int i = 0; i < 4; ++i) c.key(OK);
        c.key(RIGHT).step(120).dump("tutorial", "Lv.");
        out.push_back({"tutorial", "", "--today 20270102", c});
    }
    return out;
}

std::vector<json> dumps(const std::string& out) {
    std::vector<json> list;
    std::istringstream in(out);
    // Parsing without exceptions turns a line that is not JSON into a discarded value; such lines,
    // and answers without a state, are passed over.
    for (std::string line; std::getline(in, line);) {
        json a = json::parse(line, nullptr, false);
        if (!a.is_discarded() && a.contains("state")) list.push_back(a["state"]);
    }
    return list;
}

// Plays a run and checks each dump with `check` (what it shows, its state).
template <typename Check>
void play(const Visit& r, const std::string& language, Check check) {
    SCOPED_TRACE(r.name);
    testsupport::TempDir tmp;
    // An empty string writes no file, so the program starts without stored progress, as the
    // tutorial visit needs.
    if (*r.prefs) tmp.write("data/prefs.json", r.prefs);
    Commands c = r.commands;
    c.text += "{\"cmd\":\"quit\"}\n";
    const std::string cmds = tmp.write("cmds.txt", c.text);
    // The pieces are joined as they stand, so a language flag must end in a space or it would run
    // into r.flags.
    const testsupport::ProgramRun p =
        testsupport::runQuorvex("--headless --control --seed 7 " + language + r.flags + " --data '" +
                                tmp.path() + "/data' < '" + cmds + "'");
    // A failed ASSERT leaves only play, not the calling test, so the remaining visits still run.
    ASSERT_EQ(p.status, 0);
    const std::vector<json> states = dumps(p.out);
    // The loop below indexes shots and marks by state, so the counts must agree first.
    ASSERT_EQ(states.size(), c.shots.size());
    for (size_t i = 0; i < states.size(); ++i) check(c.shots[i], c.marks[i], states[i]);
}

TEST(EnglishScreens, NoScreenShowsChineseInEnglish) {
    for (const Visit& r : runs())
        play(r, "--lang en ", [](const std::string& what, const std::string& mark, const json& state) {
            EXPECT_EQ(state.value("language", ""), "en") << what;
            ASSERT_TRUE(state.contains("texts")) << what;
            // An empty list would go through the loop below without a single check for Chinese.
            EXPECT_FALSE(state["texts"].empty())
                << what << ": no text at all (" << state.value("scene", "") << ")";
            bool reached = false;
            for (const auto& t : state["texts"]) {
                EXPECT_FALSE(hasChinese(t.get<std::string>()))
                    << what << ": \"" << t.get<std::string>() << "\"";
                // The mark must equal a whole text; a longer text that merely contains it does not
                // count.
                reached = reached || t.get<std::string>() == mark;
            }
            EXPECT_TRUE(reached) << what << ": \"" << mark << "\" not shown: " << state["texts"].dump();
        });
}

TEST(EnglishScreens, WithoutTheFlagAChineseOrNoLocaleKeepsTheGameChinese) {
    const Visit hub = runs().front();
    const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(names[i]);
        // Kept apart from the value, so that a variable that was set but empty is not confused
        // with one that was unset when restoring.
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        ::unsetenv(names[i]);
    }
    // The empty case must come first: LANG is already unset for it, and nothing unsets it again
    // after the second case.
    for (const char* lang : {"", "zh_CN.UTF-8"}) {
        SCOPED_TRACE(std::string("LANG=") + lang);
        if (*lang) ::setenv("LANG", lang, 1);
        int chinese = 0;
        play(hub, "", [&](const std::string& what, const std::string&, const json& state) {
            EXPECT_EQ(state.value("language", ""), "zh") << what;
            for (const auto& t : state["texts"]) chinese += hasChinese(t.get<std::string>());
        });
        // The count runs over all the dumps of the visit together, not per screen.
        EXPECT_GT(chinese, 10);
    }
    // Later tests in this process, and the programs they start, inherit the environment, so it is
    // put back as found.
    for (int i = 0; i < 4; ++i)
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
}

}  // namespace

namespace {

// The stored choice (the language switch's key) beats the system's language, the flag beats both.
TEST(EnglishScreens, TheStoredChoiceIsKeptAcrossStartsAndTheFlagWinsOverIt) {
    struct Case {
        const char* prefs;
        const char* flag;
        const char* language;
    };
    // The last row stores a value that is neither language and expects the game to come up in
    // Chinese.
    const Case cases[] = {
        {R"({"GUIDE_OR_NOT": 0, "LANGUAGE": "en"})", "", "en"},
        {R"({"GUIDE_OR_NOT": 0, "LANGUAGE": "zh"})", "", "zh"},
        {R"({"GUIDE_OR_NOT": 0, "LANGUAGE": "en"})", "--lang zh ", "zh"},
        {R"({"GUIDE_OR_NOT": 0, "LANGUAGE": "../fr"})", "", "zh"},
    };
    for (const Case& c : cases) {
        Commands cmds;
        // The mark stays empty because this check looks only at the language, which the loading
        // screen's dump already names.
        cmds.step(4).dump("loading", "");
        const Visit v{"start", c.prefs, "", cmds};
        play(v, c.flag, [&](const std::string& what, const std::string&, const json& state) {
            EXPECT_EQ(state.value("language", ""), c.language) << c.prefs << " " << c.flag << what;
        });
    }
}

}  // namespace
