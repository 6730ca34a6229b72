// The control channel against a stand-in game: every command does what it says, every command
// that cannot be understood is answered with an error and leaves the game untouched; and the
// script lines a recorded session is written in read back to the same events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ControlChannel.h"
#include "common/HostOptions.h"
#include "common/InputScript.h"

namespace {

using nlohmann::json;

// Counts what the channel asked of the game.
class FakeGame : public ControlTarget {
public:
    // Large by default, so that a test which does not set it never reaches the end of the game.
    long long framesLeft = 1000000;  // the game "ends" after this many frames
    long long frames = 0;
    std::vector<qv::InputEvent> queued;
    int dumps = 0;

    bool runFrame() override {
        // A refused frame leaves the counter alone, so frames holds the number of frames that
        // really ran.
        if (framesLeft == 0) return false;
        --framesLeft;
        ++frames;
        return true;
    }
    long long frame() const override { return frames; }
    void queue(const qv::InputEvent& e) override { queued.push_back(e); }
    nlohmann::ordered_json state() override {
        // Counting the calls lets a test prove that a refused command did not even ask for the
        // state.
        ++dumps;
        return {{"scene", "FakeScene"}, {"frames", frames}};
    }
};

json ask(ControlChannel& c, const std::string& line) {
    // Exceptions are turned off, so an answer that is no JSON gives a discarded value and a test
    // failure naming the command, not an abort of the test.
    const json a = json::parse(c.handle(line), nullptr, false);
    EXPECT_FALSE(a.is_discarded()) << "the answer to " << line << " is no JSON";
    return a;
}

TEST(ControlChannel, RefusesWhatItCannotUnderstandAndChangesNothing) {
    // The lines go from broken JSON, through JSON that is no object and unknown commands, to known
    // commands with a wrong member. The values cover sign, fraction, type and size:
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if it were
    // forced into a signed one.
    const std::vector<std::string> bad = {
        "",
        "step",
        "{\"cmd\":\"step\"",  // cut short
        "[1,2]",
        "42",
        "{}",
        "{\"cmd\":5}",
        "{\"cmd\":\"fly\"}",
        "{\"cmd\":\"STEP\"}",
        "{\"cmd\":\"step\",\"frames\":-1}",
        "{\"cmd\":\"step\",\"frames\":1.5}",
        "{\"cmd\":\"step\",\"frames\":\"10\"}",
        "{\"cmd\":\"step\",\"frames\":10000001}",
        "{\"cmd\":\"step\",\"frames\":18446744073709551615}",
        "{\"cmd\":\"step\",\"frame\":10}",  // a typo of a member is not silently ignored
        "{\"cmd\":\"key-down\"}",
        "{\"cmd\":\"key-down\",\"code\":-1}",
        "{\"cmd\":\"key-up\",\"code\":\"164\"}",
        "{\"cmd\":\"key-up\",\"code\":70000}",
        "{\"cmd\":\"key-up\",\"code\":164,\"x\":3}",
        "{\"cmd\":\"touch-begin\",\"x\":10}",
        "{\"cmd\":\"touch-move\",\"x\":10,\"y\":\"5\"}",
        "{\"cmd\":\"touch-end\",\"x\":1e300,\"y\":5}",
        "{\"cmd\":\"touch-end\",\"x\":10,\"y\":5,\"id\":{\"a\":1}}",
        "{\"cmd\":\"dump\",\"all\":true}",
        "{\"cmd\":\"quit\",\"now\":1}",
    };
    for (const std::string& line : bad) {
        // A fresh game and channel for each line keep the effect of one bad command from being
        // blamed on the next.
        FakeGame game;
        ControlChannel channel(game);
        const json a = ask(channel, line);
        // The default is the wrong answer on purpose, so an answer without "ok" fails as well. The
        // same holds for the defaults in the tests below.
        EXPECT_EQ(a.value("ok", true), false) << line;
        EXPECT_FALSE(a.value("error", std::string()).empty()) << line;
        EXPECT_EQ(game.frames, 0) << line;
        EXPECT_TRUE(game.queued.empty()) << line;
        EXPECT_EQ(game.dumps, 0) << line;
        // Matters most for the last line, where a quit with an unknown member must not end the
        // session.
        EXPECT_FALSE(channel.quitRequested()) << line;
    }
}

// One game is used throughout, so the expected frame numbers add up: 3 after the first step, 4
// after the default one, and still 4 after a step of zero.
TEST(ControlChannel, CommandsReachTheGame) {
    FakeGame game;
    ControlChannel channel(game);

    json a = ask(channel, R"({"cmd":"step","frames":3})");
    EXPECT_EQ(a.value("ok", false), true);
    EXPECT_EQ(a.value("frame", -1), 3);
    // The "ended" member is absent while the game goes on, not present as false.
    EXPECT_FALSE(a.contains("ended"));
    EXPECT_EQ(ask(channel, R"({"cmd":"step"})").value("frame", -1), 4) << "a step is one frame by default";
    EXPECT_EQ(ask(channel, R"({"cmd":"step","frames":0})").value("frame", -1), 4);

    struct Row {
        std::string line;
        qv::InputEvent::Kind kind;
        int code;
        float x, y;
    };
    // Key rows expect a location of 0, 0 and touch rows a key code of 0, so the fields a command
    // does not use must be left at zero. The points -3 and 900 show that negative and large
    // coordinates are passed on unchanged.
    const std::vector<Row> rows = {
        {R"({"cmd":"key-down","code":164})", qv::InputEvent::Kind::KeyDown, 164, 0, 0},
        {R"({"cmd":"key-up","code":6})", qv::InputEvent::Kind::KeyUp, 6, 0, 0},
        {R"({"cmd":"touch-begin","x":100,"y":80.5})", qv::InputEvent::Kind::TouchBegin, 0, 100, 80.5f},
        {R"({"cmd":"touch-move","x":-3,"y":900})", qv::InputEvent::Kind::TouchMove, 0, -3, 900},
        {R"({"cmd":"touch-end","x":0.25,"y":0})", qv::InputEvent::Kind::TouchEnd, 0, 0.25f, 0},
    };
    for (const Row& r : rows) {
        a = ask(channel, r.line);
        EXPECT_EQ(a.value("ok", false), true) << r.line;
        ASSERT_FALSE(game.queued.empty()) << r.line;
        const qv::InputEvent& e = game.queued.back();
        EXPECT_EQ(e.kind, r.kind) << r.line;
        EXPECT_EQ(e.keyCode, r.code) << r.line;
        EXPECT_FLOAT_EQ(e.location.x, r.x) << r.line;
        EXPECT_FLOAT_EQ(e.location.y, r.y) << r.line;
    }
    // Together with the check of the newest event in each round, this proves that a command queues
    // exactly one event.
    EXPECT_EQ(game.queued.size(), rows.size());
    EXPECT_EQ(game.frames, 4) << "queueing input runs no frame";

    // The id comes back in the answer with its type kept: a string here, a number for the quit
    // below.
    a = ask(channel, R"({"cmd":"dump","id":"d1"})");
    EXPECT_EQ(a.value("id", ""), "d1");
    EXPECT_EQ(a["state"].value("scene", ""), "FakeScene");
    EXPECT_EQ(a["state"].value("frames", -1), 4);

    a = ask(channel, R"({"cmd":"quit","id":9})");
    EXPECT_EQ(a.value("ok", false), true);
    EXPECT_EQ(a.value("id", 0), 9);
    EXPECT_TRUE(channel.quitRequested());
}

TEST(ControlChannel, AStepPastTheEndOfTheGameSaysSo) {
    FakeGame game;
    game.framesLeft = 5;
    ControlChannel channel(game);
    json a = ask(channel, R"({"cmd":"step","frames":100})");
    // Running out of frames is no error: of the 100 asked for, 5 run, and "ended" tells the caller
    // why the count stopped.
    EXPECT_EQ(a.value("ok", false), true);
    EXPECT_EQ(a.value("frame", -1), 5);
    EXPECT_EQ(a.value("ended", false), true);
    // The game is already over, so runFrame() refuses at once and the frame number stays at 5.
    a = ask(channel, R"({"cmd":"step"})");
    EXPECT_EQ(a.value("frame", -1), 5);
    EXPECT_EQ(a.value("ended", false), true);
    EXPECT_EQ(ask(channel, R"({"cmd":"dump"})")["state"].value("frames", -1), 5)
        << "the state stays readable";
}

// Runs `input` through serve() and returns the answer lines.
std::vector<std::string> serveText(ControlChannel& channel, const std::string& input) {
    // Temporary files stand in for the two pipes; they are removed when closed. The input must be
    // rewound before serve() reads it, and the output before the answers are read back.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    channel.serve(in, out);
    std::rewind(out);
    std::vector<std::string> lines;
    char buf[4096];
    std::string cur;
    while (std::fgets(buf, sizeof buf, out)) {
        // An answer longer than the buffer arrives in several pieces, which are joined until the
        // newline shows up. Text after the last newline is not returned, so an answer that lacks
        // its newline shows as a missing line.
        cur += buf;
        if (!cur.empty() && cur.back() == '\n') {
            cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        }
    }
    std::fclose(in);
    std::fclose(out);
    return lines;
}

TEST(ControlChannel, ServesOneAnswerALineAndStopsReadingAtQuit) {
    FakeGame game;
    ControlChannel channel(game);
    // The padding alone exceeds kMaxLine. The "pad" member is unknown too, which is why the test
    // below looks for "longer": it tells a refusal for length from one for the member.
    const std::string huge =
        "{\"cmd\":\"step\",\"pad\":\"" + std::string(ControlChannel::kMaxLine + 10, 'x') + "\"}";
    const auto lines = serveText(channel,
                                 "{\"cmd\":\"step\",\"frames\":2}\r\n"
                                 "\n   \n" +
                                     huge +
                                     "\n"
                                     "nonsense\n"
                                     "{\"cmd\":\"step\"}\n"
                                     "{\"cmd\":\"quit\"}\n"
                                     "{\"cmd\":\"step\",\"frames\":50}\n");
    // The five answers belong to the first step, the long line, the nonsense, the second step and
    // the quit.
    ASSERT_EQ(lines.size(), 5u) << "blank lines get no answer and nothing is read after quit";
    EXPECT_EQ(json::parse(lines[0]).value("frame", -1), 2) << "a CR before the newline is accepted";
    EXPECT_EQ(json::parse(lines[1]).value("ok", true), false) << "an over-long line is refused";
    EXPECT_NE(lines[1].find("longer"), std::string::npos);
    EXPECT_EQ(json::parse(lines[2]).value("ok", true), false);
    EXPECT_EQ(json::parse(lines[3]).value("frame", -1), 3) << "the channel goes on after errors";
    EXPECT_EQ(json::parse(lines[4]).value("ok", false), true);
    // 2 + 1 frames; had the step after the quit been read, there would be 53.
    EXPECT_EQ(game.frames, 3);
}

TEST(ControlChannel, ALastCommandWithoutItsNewlineIsAnswered) {
    FakeGame game;
    ControlChannel channel(game);
    const auto lines = serveText(channel, "{\"cmd\":\"step\",\"frames\":4}");
    // Input that ends without a newline still counts as a complete line, and its answer does end
    // in one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0]).value("frame", -1), 4);
}

TEST(ControlChannel, FlagsAreRead) {
    std::vector<std::string> words = {"quorvex", "--headless", "--control", "--record", "/tmp/s.txt"};
    std::vector<char*> argv;
    // The pointers lead into the strings' own buffers, so the words must stay alive and unchanged
    // until the parser is done.
    for (auto& w : words) argv.push_back(w.data());
    std::string error;
    auto o = parseHostOptions((int)argv.size(), argv.data(), error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->control);
    EXPECT_EQ(o->record, "/tmp/s.txt");

    std::vector<std::string> cut = {"quorvex", "--record"};
    std::vector<char*> argv2;
    for (auto& w : cut) argv2.push_back(w.data());
    EXPECT_FALSE(parseHostOptions((int)argv2.size(), argv2.data(), error)) << "--record needs a file";
}

// The lines a recorded session writes read back to the same events, seed and date.
TEST(SessionScript, RecordedLinesReadBack) {
    // Neither number has an exact binary form, so writing too few digits would bring back a
    // different float. The comparison below is therefore exact, not EXPECT_FLOAT_EQ.
    const qv::Vec2 odd(123.456789f, 0.1f);
    const std::string text = InputScript::seedLine(-77) + "\n" + InputScript::todayLine("20261224") + "\n" +
                             InputScript::keyLine(5, true, 164) + "\n" + InputScript::keyLine(6, false, 164) +
                             "\n" + InputScript::touchLine(6, qv::InputEvent::Kind::TouchBegin, odd) + "\n" +
                             InputScript::touchLine(7, qv::InputEvent::Kind::TouchMove, {1, 2}) + "\n" +
                             InputScript::touchLine(9, qv::InputEvent::Kind::TouchEnd, {799.5f, 479}) + "\n";
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.parse(text, error)) << error << "\n" << text;
    EXPECT_EQ(s.seed(), -77);
    EXPECT_EQ(s.today(), "20261224");
    // Two keys and three touches; the seed and date lines are not counted as events.
    EXPECT_EQ(s.size(), 5u);
    // Both events of frame 6 must come back in the order they were written, key first.
    ASSERT_EQ(s.eventsAt(6).size(), 2u);
    EXPECT_EQ(s.eventsAt(6)[0].kind, qv::InputEvent::Kind::KeyUp);
    EXPECT_EQ(s.eventsAt(6)[1].kind, qv::InputEvent::Kind::TouchBegin);
    EXPECT_EQ(s.eventsAt(6)[1].location.x, odd.x) << "a touch comes back bit for bit";
    EXPECT_EQ(s.eventsAt(6)[1].location.y, odd.y);
    ASSERT_EQ(s.eventsAt(9).size(), 1u);
    EXPECT_EQ(s.eventsAt(9)[0].kind, qv::InputEvent::Kind::TouchEnd);
}

// Seed and date are written as comments, so the parser has to tell them from free text. "# seed of
// the run" is accepted as plain text, while "# seed 4x" and a number too large to hold are errors.
// A date must be eight digits: dashes or a ninth digit are refused.
TEST(SessionScript, CommentLinesForSeedAndDate) {
    struct Row {
        const char* text;
        bool ok;
        // Empty means that the script sets no seed, which differs from a seed of 0.
        std::optional<long> seed;
        const char* today;
    };
    const std::vector<Row> rows = {
        {"# seed 42\n", true, 42, ""},
        {"#seed 42\n", true, 42, ""},
        {"  # today 20270101\n", true, std::nullopt, "20270101"},
        {"# seed of the run is noted below\n", true, std::nullopt, ""},  // free text stays a comment
        {"# a comment\n1 key-down 164\n", true, std::nullopt, ""},
        {"# seed 4x\n", false, std::nullopt, ""},
        {"# seed 99999999999999999999999\n", false, std::nullopt, ""},
        {"# today 2027-01-01\n", false, std::nullopt, ""},
        {"# today 202701011\n", false, std::nullopt, ""},
    };
    for (const Row& r : rows) {
        InputScript s;
        std::string error;
        EXPECT_EQ(s.parse(r.text, error), r.ok) << r.text << error;
        if (!r.ok) {
            EXPECT_NE(error.find("line 1"), std::string::npos) << r.text << error;
            // After a refusal the seed and date are not compared, so the values in those rows are
            // mere fillers.
            continue;
        }
        EXPECT_EQ(s.seed(), r.seed) << r.text;
        EXPECT_EQ(s.today(), r.today) << r.text;
    }
}

}  // namespace
