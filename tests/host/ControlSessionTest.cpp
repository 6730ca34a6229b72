// The control channel and recorded sessions with the real program, headless, in fresh data
// folders: standard output carries only the answers, the same commands and seed give the same
// answers, and a session played through the channel with --record replays to the same state.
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
using testsupport::readFile;
using testsupport::runQuorvex;

std::vector<json> answers(const std::string& out) {
    std::vector<json> list;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) list.push_back(json::parse(line, nullptr, false));
    return list;
}

// A short played session: past loading, OK on the first screen, steering, a touch, more frames.
std::string playedSession() {
    std::string s;
    auto cmd = [&](const std::string& c) { s += c + "\n"; };
    auto press = [&](int code) {
        cmd("{\"cmd\":\"key-down\",\"code\":" + std::to_string(code) + "}");
        cmd("{\"cmd\":\"step\"}");
        cmd("{\"cmd\":\"key-up\",\"code\":" + std::to_string(code) + "}");
        cmd("{\"cmd\":\"step\",\"frames\":20}");
    };
    cmd("{\"cmd\":\"step\",\"frames\":90}");
    press(164);
    cmd("{\"cmd\":\"step\",\"frames\":120}");
    for (int i = 0; i < 6; ++i) press(164);
    cmd("{\"cmd\":\"key-down\",\"code\":27}");
    cmd("{\"cmd\":\"step\",\"frames\":40}");
    cmd("{\"cmd\":\"key-up\",\"code\":27}");
    cmd("{\"cmd\":\"touch-begin\",\"x\":110.5,\"y\":95.25}");
    cmd("{\"cmd\":\"step\",\"frames\":3}");
    cmd("{\"cmd\":\"touch-move\",\"x\":160,\"y\":95.25}");
    cmd("{\"cmd\":\"step\",\"frames\":30}");
    cmd("{\"cmd\":\"touch-end\",\"x\":160,\"y\":95.25}");
    press(163);
    cmd("{\"cmd\":\"step\",\"frames\":400}");
    cmd("{\"cmd\":\"dump\"}");
    cmd("{\"cmd\":\"quit\"}");
    return s;
}

TEST(ControlSession, OnlyAnswersOnStandardOutputAndTheSameAnswersEveryTime) {
    testsupport::TempDir tmp;
    const std::string cmds = tmp.write("cmds.txt", playedSession() + "{\"cmd\":\"step\"}\n");
    std::vector<std::string> outs;
    for (const char* run : {"a", "b"}) {
        const testsupport::ProgramRun r = runQuorvex("--headless --control --seed 11 --data '" + tmp.path() +
                                                     "/" + run + "' < '" + cmds + "'");
        ASSERT_EQ(r.status, 0);
        outs.push_back(r.out);
    }
    const auto list = answers(outs[0]);
    const size_t commands = testsupport::countLines(readFile(cmds), "\"cmd\"") - 1;  // the step after quit
    ASSERT_EQ(list.size(), commands) << "one answer a command, none after quit";
    for (const json& a : list) {
        ASSERT_FALSE(a.is_discarded()) << "standard output holds something else than answers:\n" << outs[0];
        EXPECT_EQ(a.value("ok", false), true) << a.dump();
    }
    const json& dump = list[list.size() - 2];
    ASSERT_TRUE(dump.contains("state"));
    EXPECT_FALSE(dump["state"].value("scene", "").empty());
    EXPECT_TRUE(dump["state"].contains("progress"));
    EXPECT_EQ(outs[0], outs[1]) << "the same commands with the same seed must give the same answers";
}

TEST(ControlSession, ARecordedSessionReplaysToTheSameState) {
    struct Start {
        const char* name;
        std::string flags;  // given to the played session and to its replays alike
        bool fight;
    };
    // A fight, where chance decides hits and enemy moves; and a new player's first start,
    // whose date comes from --today when played and from the file when replayed.
    const std::vector<Start> starts = {
        {"fight", "--start-fight 0 1 ", true},
        {"first-start", "", false},
    };
    for (const Start& st : starts) {
        SCOPED_TRACE(st.name);
        testsupport::TempDir tmp;
        const std::string cmds = tmp.write("cmds.txt", playedSession());
        const std::string record = tmp.path() + "/session.txt";
        // No --seed: recording fixes one for the session and writes it down.
        const std::string today = st.fight ? "" : "--today 20270315 ";
        const testsupport::ProgramRun played =
            runQuorvex("--headless --control " + st.flags + today + "--record '" + record + "' --data '" +
                       tmp.path() + "/played' < '" + cmds + "'");
        ASSERT_EQ(played.status, 0);
        const auto list = answers(played.out);
        ASSERT_GE(list.size(), 2u);
        const json& last = list[list.size() - 2];
        ASSERT_TRUE(last.contains("state")) << played.out;
        const json playedState = last["state"];
        const long long frames = last.value("frame", 0LL);
        ASSERT_GT(frames, 0);
        if (st.fight) {
            ASSERT_TRUE(playedState.contains("fight") && playedState["fight"].is_object())
                << playedState.dump();
            EXPECT_GT(playedState["fight"].value("frameCount", 0), 500);
        }

        const std::string script = readFile(record);
        std::istringstream in(script);
        std::string seed;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("# seed ", 0) == 0) seed = line.substr(7);
        ASSERT_FALSE(seed.empty()) << "the session file names no seed:\n" << script;
        EXPECT_NE(script.find(st.fight ? "# today " : "# today 20270315"), std::string::npos) << script;
        EXPECT_NE(script.find(" key-down 27"), std::string::npos) << script;
        EXPECT_NE(script.find(" touch-move 160 95.25"), std::string::npos) << script;

        struct Replay {
            const char* name;
            std::string seedFlag;
        };
        // As documented (--seed S --input FILE), and with seed and date taken from the file.
        for (const Replay& r : {Replay{"with-seed", "--seed " + seed}, Replay{"from-file", ""}}) {
            const std::string dump = tmp.path() + "/" + r.name + ".json";
            const testsupport::ProgramRun replay =
                runQuorvex("--headless " + st.flags + r.seedFlag + " --input '" + record + "' --frames " +
                           std::to_string(frames) + " --dump-state '" + dump + "' --data '" + tmp.path() +
                           "/" + r.name + "'");
            ASSERT_EQ(replay.status, 0) << r.name;
            const json replayed = json::parse(readFile(dump), nullptr, false);
            ASSERT_FALSE(replayed.is_discarded()) << r.name;
            EXPECT_EQ(replayed, playedState)
                << r.name << "\nplayed:   " << playedState.dump() << "\nreplayed: " << replayed.dump();
        }
    }
}

// The window records what reached the game too: the events of a script come back in the file
// under the frames they were dispatched in, after the seed and the date.
TEST(ControlSession, TheDesktopRecordsTheEventsTheGameReceived) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the desktop window cannot open";
    testsupport::TempDir tmp;
    const std::string events =
        "40 key-down 164\n41 key-up 164\n60 touch-begin 100.5 90\n62 touch-move 120 90\n65 touch-end 120 "
        "90\n";
    const std::string input = tmp.write("in.txt", "# seed 5\n" + events);
    const std::string record = tmp.path() + "/session.txt";
    const testsupport::ProgramRun r =
        runQuorvex("--frames 80 --today 20270102 --input '" + input + "' --record '" + record + "' --data '" +
                   tmp.path() + "/data'");
    if (r.status == 1) GTEST_SKIP() << "the desktop window did not open on this display";
    ASSERT_EQ(r.status, 0);
    const std::string script = readFile(record);
    EXPECT_NE(script.find("# seed 5\n# today 20270102\n" + events), std::string::npos) << script;
}

}  // namespace
