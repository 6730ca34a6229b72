// End to end: the real quorvex program, headless, in a fresh data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramOutput.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

using testsupport::countLines;
using testsupport::ProgramRun;
using testsupport::readFile;
using testsupport::runQuorvex;

// Compares the whole text, not a part of it. A widget without a text counts as having an empty
// one.
bool hasWidgetText(const nlohmann::json& widgets, const std::string& text) {
    for (const auto& w : widgets)
        if (w.value("text", std::string()) == text) return true;
    return false;
}

TEST(QuorvexBinary, HeadlessRunLogsInAsGuestAndReachesTheTutorial) {
    testsupport::TempDir tmp;
    const std::string dump = tmp.path() + "/state.json";
    const ProgramRun r =
        runQuorvex("--headless --frames 600 --dump-state '" + dump + "' --data '" + tmp.path() + "/data'");
    ASSERT_EQ(r.status, 0);
    // With exceptions turned off, a missing or broken dump gives a discarded value, which the next
    // line reports as a plain test failure.
    const auto state = nlohmann::json::parse(readFile(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << "the state dump is no JSON";
    EXPECT_EQ(state.value("scene", ""), "GuideScene");
    ASSERT_TRUE(state["widgets"].is_array());
    ASSERT_TRUE(state.contains("guide") && state["guide"].is_object()) << "the guide section is missing";
    // The default of -1 keeps a missing stage from passing as stage 0.
    EXPECT_EQ(state["guide"].value("stage", -1), 0);
    EXPECT_EQ(state["guide"].value("waitingFor", ""), "talk");
    // The first talk's panel is up, with its button to go on.
    EXPECT_TRUE(hasWidgetText(state["widgets"], "继续")) << state["widgets"].dump();
    EXPECT_TRUE(state.contains("progress") && state["progress"].is_object())
        << "the progress section is missing";
}

TEST(QuorvexBinary, StartFightOpensTheRequestedFightAndDumpsIt) {
    testsupport::TempDir tmp;
    const std::string dump = tmp.path() + "/state.json";
    const ProgramRun r = runQuorvex("--headless --seed 1 --frames 600 --start-fight 1 2 --dump-state '" +
                                    dump + "' --data '" + tmp.path() + "/data'");
    ASSERT_EQ(r.status, 0);
    const auto state = nlohmann::json::parse(readFile(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state.value("scene", ""), "FightScene");
    ASSERT_TRUE(state.contains("fight") && state["fight"].is_object()) << "the fight section is missing";
    const auto& fight = state["fight"];
    EXPECT_EQ(fight.value("sceneid", -1), 1);
    EXPECT_EQ(fight.value("taskid", -1), 2);
    // 600 frames are run, so a count above 500 leaves fewer than 100 for everything that comes
    // before the fight.
    EXPECT_GT(fight.value("frameCount", 0), 500);
    ASSERT_TRUE(fight.contains("hero") && fight["hero"].is_object());
    // The default of 0 makes a hero without hp fail just as a dead one does.
    EXPECT_GT(fight["hero"].value("hp", 0), 0);
    ASSERT_TRUE(fight.contains("enemies") && fight["enemies"].is_array());
}

// The fight of a scene exists when the content has the scene: the seventh of a seven-scene pack
// opens, the shipped pack's six refuse it with a word on standard error and exit code 2.
TEST(QuorvexBinary, StartFightOfASeventhSceneOpensWhenTheContentHasIt) {
    testsupport::TempDir tmp;
    const std::string dump = tmp.path() + "/state.json";
    // Scenes are counted from 0, so the seventh is scene 6.
    const ProgramRun r = runQuorvex("--headless --seed 1 --frames 300 --start-fight 6 0 --assets '" +
                                    testsupport::sevenSceneAssets() + "' --dump-state '" + dump +
                                    "' --data '" + tmp.path() + "/data'");
    ASSERT_EQ(r.status, 0);
    const auto state = nlohmann::json::parse(readFile(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state.value("scene", ""), "FightScene");
    ASSERT_TRUE(state.contains("fight") && state["fight"].is_object());
    EXPECT_EQ(state["fight"].value("sceneid", -1), 6);
    EXPECT_EQ(state["fight"].value("taskid", -1), 0);

    // Run through programoutput because the wording of the refusal is checked as well as the exit
    // code. The separate folder data2 keeps the progress of the run above out of this one. No
    // --assets is given, so the program falls back on its default content.
    const programoutput::Result refused = programoutput::run(
        {"--headless", "--frames", "30", "--start-fight", "6", "0", "--data", tmp.path() + "/data2"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("scene 6 is not in the campaign (scenes 0 to 5)"), std::string::npos)
        << refused.output;
}

TEST(QuorvexBinary, LoadingDumpShowsTheBarBeforeTheGate) {
    testsupport::TempDir tmp;
    const std::string dump = tmp.path() + "/state.json";
    // Three frames end well before the ninth, on which the gate first runs, so the splash scene
    // must still be showing.
    const ProgramRun r =
        runQuorvex("--headless --frames 3 --dump-state '" + dump + "' --data '" + tmp.path() + "/data'");
    ASSERT_EQ(r.status, 0);
    const auto state = nlohmann::json::parse(readFile(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state.value("scene", ""), "SplashScene");
    // Without this flag a dump that lacks the bar would pass, since the check inside the loop
    // would simply never run.
    bool bar = false;
    for (const auto& w : state["widgets"])
        if (w.value("name", "") == "ProgressBar_Loading") {
            bar = true;
            EXPECT_EQ(w.value("percent", -1.0), 49.0);
        }
    EXPECT_TRUE(bar) << state["widgets"].dump();
}

TEST(QuorvexBinary, TheGateFirstRunsOnTheNinthFrame) {
    // The three runs stand on either side of the gate's first frame: 8 frames must log no update,
    // 9 frames one and 10 frames two, which is frames - 8.
    for (int frames : {8, 9, 10}) {
        // A new folder for each run, so that neither the log nor the stored progress of one run
        // reaches the next.
        testsupport::TempDir tmp;
        const std::string log = tmp.path() + "/run.log";
        const ProgramRun r = runQuorvex("--headless --frames " + std::to_string(frames) + " --log '" + log +
                                        "' --data '" + tmp.path() + "/data'");
        ASSERT_EQ(r.status, 0);
        const std::string text = readFile(log);
        EXPECT_EQ(countLines(text, "SplashScene update"), static_cast<size_t>(frames - 8))
            << "with " << frames << " frames";
        if (frames >= 9) {
            // Still one after ten frames: the second update of the gate must not start another
            // login.
            EXPECT_EQ(countLines(text, "JavaCall::startLoginActivity"), 1u);
            EXPECT_EQ(countLines(text, "host: login as guest"), 1u);
        }
    }
}

// Each line of the script holds a frame number, an event and its values. Key 6 is the Back key,
// pressed and released on frame 2; the touch on the box follows on frame 3. The program has then
// been told to end, but it may do so only when the loading bar is full.
TEST(QuorvexBinary, BackThenOKEndsTheProgramOnceTheBarIsFull) {
    testsupport::TempDir tmp;
    // Back, then the box's "Button_OK" (at 320, 170) by touch: the box opens on cancel and answers
    // keys only after 0.4 s, a touch at once.
    const std::string script =
        tmp.write("input.txt", "2 key-down 6\n2 key-up 6\n3 touch-begin 320 170\n3 touch-end 320 170\n");
    const std::string dump = tmp.path() + "/state.json";
    // 600 is only an upper limit here. Were the answer to the box lost, the run would go on far
    // beyond the nine frames expected below.
    const ProgramRun r = runQuorvex("--headless --frames 600 --input '" + script + "' --dump-state '" + dump +
                                    "' --data '" + tmp.path() + "/data'");
    ASSERT_EQ(r.status, 0);
    const auto state = nlohmann::json::parse(readFile(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    // The OK is given on frame 3, yet nine frames are counted: the request is kept for six more
    // frames and carried out on the first one the gate runs.
    EXPECT_EQ(state.value("frames", -1), 9) << "the exit waits for the ninth frame";
    EXPECT_EQ(state.value("scene", ""), "SplashScene");
}

TEST(QuorvexBinary, DumpConfigPrintsEveryTable) {
    const ProgramRun r = runQuorvex("--dump-config");
    ASSERT_EQ(r.status, 0);
    // The whole of the output is parsed, so a stray line printed next to the tables would make
    // this fail.
    const auto cfg = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(cfg.is_discarded()) << "--dump-config printed no JSON";
    // EXPECT goes on after a failure, so one run names all the tables that are missing.
    for (const char* table :
         {"HeroData", "WeaponData", "SkillData", "MotoData", "NpcData", "BossData", "TaskData", "TalkData",
          "GuideData", "desStrData", "msgData", "enemyThink", "enemyHitInterval", "bonusData"})
        EXPECT_TRUE(cfg.contains(table)) << table;
    ASSERT_TRUE(cfg["TaskData"].is_array());
    // Six scenes (0 to 5) with six tasks each (0 to 5) make 36 rows. The talks below have the same
    // number of rows, while the bosses and bonuses have six. Content that adds or removes a scene
    // changes these numbers.
    EXPECT_EQ(cfg["TaskData"].size(), 36u);
    EXPECT_EQ(cfg["TalkData"].size(), 36u);
    EXPECT_EQ(cfg["WeaponData"].size(), 3u);
    EXPECT_EQ(cfg["BossData"].size(), 6u);
    EXPECT_EQ(cfg["bonusData"].size(), 6u);
    EXPECT_EQ(cfg["msgData"].size(), 2u);
    EXPECT_TRUE(cfg["HeroData"].is_object());
    EXPECT_TRUE(cfg["GuideData"]["talks"].is_array());
}

}  // namespace
