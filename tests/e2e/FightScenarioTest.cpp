// End to end: whole fights played by the real quorvex program, headless, seeded, with a scripted
// remote (keys and touches) in a fresh data folder; the outcome is read from --dump-state.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;

// Key codes of the scripted remote.
constexpr int kBack = 6;
constexpr int kLeft = 26;
constexpr int kRight = 27;
constexpr int kDown = 29;
constexpr int kEnter = 164;

using testsupport::countLines;
using testsupport::ProgramRun;
using testsupport::readFile;
using testsupport::runQuorvex;

// The scripted input: one event a line, frame numbers from 1.
class Script {
public:
    // A key pressed on `frame` and released on the next.
    Script& press(int frame, int code) {
        line(frame, "key-down", code);
        line(frame + 1, "key-up", code);
        return *this;
    }
    Script& hold(int frame, int code, int frames) {
        line(frame, "key-down", code);
        line(frame + frames, "key-up", code);
        return *this;
    }
    Script& touch(int frame, const char* kind, int x, int y) {
        text_ +=
            std::to_string(frame) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    void line(int frame, const char* kind, int code) {
        text_ += std::to_string(frame) + " " + kind + " " + std::to_string(code) + "\n";
    }
    std::string text_;
};

// Every configuration table, read once.
const json& config() {
    static const json cfg = [] {
        const ProgramRun r = runQuorvex("--dump-config");
        return json::parse(r.out, nullptr, false);
    }();
    return cfg;
}

int talkLines(int scene, int task) { return config()["TalkData"][scene * 6 + task].value("MAX", 0); }

int enemiesOfTask(int scene, int task) {
    int n = 0;
    for (const auto& wave : config()["TaskData"][scene * 6 + task]["waveEnemyCount"])
        for (const auto& group : wave) n += group.get<int>();
    return n;
}

// The loading gate opens the fight on the ninth frame; the talk is answered a little later.
constexpr int kTalkFirstKey = 12;

// Closes the task's talk with the remote: each line needs one OK to finish its typing and one
// to go on. The keys come every 4 frames, well inside the typing of even a short line, so no
// spare OK reaches the skill button.
void closeTalk(Script& s, int scene, int task) {
    for (int i = 0; i < 2 * talkLines(scene, task); ++i) s.press(kTalkFirstKey + 4 * i, kEnter);
}

// One fight run of the program in the fixture's data folder.
class FightRun : public ::testing::Test {
protected:
    // Puts `prefs` (keys to integers) into the preference store before the first run.
    void preparePrefs(const json& prefs) { tmp_.write("data/prefs.json", prefs.dump()); }

    json run(const Script& script, int frames, int scene, int task, int seed = 1) {
        const std::string input = tmp_.write("input.txt", script.text());
        const std::string dump = tmp_.path() + "/state.json";
        const std::string log = tmp_.path() + "/run.log";
        std::remove(dump.c_str());
        std::remove(log.c_str());
        const ProgramRun r = runQuorvex(
            "--headless --seed " + std::to_string(seed) + " --data '" + dataDir() + "' --start-fight " +
            std::to_string(scene) + " " + std::to_string(task) + " --input '" + input + "' --frames " +
            std::to_string(frames) + " --dump-state '" + dump + "' --log '" + log + "'");
        EXPECT_EQ(r.status, 0) << "quorvex failed";
        lastDumpText_ = readFile(dump);
        lastLog_ = readFile(log);
        const json state = json::parse(lastDumpText_, nullptr, false);
        EXPECT_FALSE(state.is_discarded()) << "the state dump is no JSON";
        return state.is_discarded() ? json::object() : state;
    }

    std::string dataDir() const { return tmp_.path() + "/data"; }
    json storedPrefs() const { return json::parse(readFile(dataDir() + "/prefs.json"), nullptr, false); }

    testsupport::TempDir tmp_;
    std::string lastDumpText_;
    std::string lastLog_;
};

const json& widget(const json& state, const std::string& name) {
    static const json none;
    for (const auto& w : state["widgets"])
        if (w.value("name", "") == name) return w;
    return none;
}

bool samePlace(const json& a, const json& b) {
    return !a.is_null() && !b.is_null() && a["x"] == b["x"] && a["y"] == b["y"];
}

std::string panelOf(const json& state) {
    return state.contains("fight") && state["fight"].is_object() ? state["fight"].value("panel", "?")
                                                                 : "no fight";
}

// The program frame on which the running fight was created (its frameCount counts from there).
int fightStartFrame(const json& state) {
    return state.value("frames", 0) - state["fight"].value("frameCount", 0);
}

// The victory panel's time text for a fight time in frames at speed factor 1.
std::string timeText(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", frames / 60 / 60, (frames / 60) % 60);
    return text;
}

// ---- 1. a fresh rider wins task 1 of scene 1 ------------------------------------------------------

// Weaves left and right across the road: the rider strikes on its own every 0.6 s.
Script firstTaskScript() {
    Script s;
    closeTalk(s, 0, 0);
    for (int k = 0; k < 20; ++k) s.hold(60 + 120 * k, k % 2 == 0 ? kRight : kLeft, 40);
    return s;
}

TEST_F(FightRun, FreshRiderWinsTheFirstTaskAndTheVictoryPanelLeadsToTheHub) {
    // The talk holds the fight until it is answered.
    const json talking = run(Script(), 60, 0, 0);
    ASSERT_EQ(talking.value("scene", ""), "FightScene");
    EXPECT_EQ(panelOf(talking), "talk");
    EXPECT_TRUE(talking["fight"].value("talking", false));
    EXPECT_EQ(talking["fight"].value("killCount", -1), 0);

    Script script = firstTaskScript();
    const json won = run(script, 2400, 0, 0);
    ASSERT_EQ(won.value("scene", ""), "FightScene");
    const json& f = won["fight"];
    ASSERT_EQ(panelOf(won), "BonusLayer") << f.dump();
    EXPECT_EQ(f.value("outcome", -1), 1);
    EXPECT_FALSE(f.value("talking", true));
    EXPECT_EQ(f.value("aliveCount", -1), 0);
    const int all = enemiesOfTask(0, 0);
    EXPECT_EQ(f.value("killCount", -1), all);
    EXPECT_EQ(f.value("guankaKillCount", -1), all);
    EXPECT_FALSE(f["hero"].value("dead", true));
    EXPECT_GT(f.value("guankaExp", 0), 0);
    EXPECT_EQ(won["progress"].value("passedLevel", -1), 0) << "nothing is granted before the panel closes";

    // The panel shows this fight's statistics, stars and the confirm button.
    EXPECT_EQ(widget(won, "BitmapLabel_Shadi").value("text", ""),
              std::to_string(f.value("guankaKillCount", -1)));
    EXPECT_EQ(widget(won, "BitmapLabel_Lianji").value("text", ""),
              std::to_string(f.value("guankaMaxHitCount", -1)));
    EXPECT_EQ(widget(won, "BitmapLabel_Shichang").value("text", ""), timeText(f.value("guankaPassTime", 0)));
    EXPECT_EQ(widget(won, "BitmapLabel_Jingyan").value("text", ""), std::to_string(f.value("guankaExp", -1)))
        << "the experience has finished counting up";
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(widget(won, "Image_Star" + std::to_string(i)).is_null()) << "star " << i;
    EXPECT_FALSE(widget(won, "btn_shengli_queding").is_null());

    // The panel opens on the frame after the fight time stops; an OK while the stars still fly
    // is ignored.
    const int opened = fightStartFrame(won) + f.value("guankaPassTime", 0) + 1;
    Script early = script;
    early.press(opened + 4, kEnter);
    const json stillOpen = run(early, opened + 30, 0, 0);
    EXPECT_EQ(panelOf(stillOpen), "BonusLayer") << "closed before the last star landed";

    // OK once the stars are done closes it: the task is cleared, the hub follows.
    script.press(2400, kEnter);
    const json after = run(script, 2500, 0, 0);
    EXPECT_EQ(after.value("scene", ""), "MapScene");
    EXPECT_TRUE(!after.contains("fight") || after["fight"].is_null()) << "the fight outlived its scene";
    EXPECT_EQ(after["progress"].value("passedLevel", -1), 1);
    // After a won fight the hub hands the focus to the stage selection.
    EXPECT_EQ(after["hub"].value("focusArea", -1), 1) << after["hub"].dump();
    EXPECT_EQ(countLines(lastLog_, "checkBonusLayer8, 0,5"), 1u);
    const json prefs = storedPrefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("PASSED_LEVEL", -1), 1);
    EXPECT_EQ(prefs.value("FANPAI0", -1), 1) << "the first clear earns the card flip";
}

// ---- 2. losing: the bottle declined or missing, then replay or quit -------------------------------

// A late task the fresh rider standing still cannot survive; by this frame the lethal hit has come.
constexpr int kScene = 5, kTask = 5, kDoomed = 1200;

Script doomedScript() {
    Script s;
    closeTalk(s, kScene, kTask);
    return s;
}

struct DefeatCase {
    const char* name;
    int bottles;  // stored before the run
    bool replay;  // replay (focus stays) or quit (right, then OK)
};

class Defeat : public FightRun, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(Defeat, TheDefeatPanelReplaysTheTaskOrReturnsToTheHub) {
    const DefeatCase& c = GetParam();
    preparePrefs({{"HEROXUEPING", c.bottles}});
    Script script = doomedScript();
    int at = kDoomed;
    json state = run(script, at, kScene, kTask);
    if (c.bottles > 0) {
        ASSERT_EQ(panelOf(state), "xueping") << "the lethal hit should offer a bottle first";
        EXPECT_FALSE(state["fight"]["hero"].value("dead", true));
        script.press(at, kRight).press(at + 4, kEnter);  // to "cancel", and press it
        at += 10;
        state = run(script, at, kScene, kTask);
        EXPECT_EQ(state["progress"].value("heroXueping", -1), c.bottles) << "declining drinks nothing";
        EXPECT_EQ(state["fight"].value("bottlesUsed", -1), 0);
    }
    ASSERT_EQ(panelOf(state), "FightFailureLayer");
    EXPECT_TRUE(state["fight"]["hero"].value("dead", false));
    at += 25;  // a panel answers keys after its first 0.4 s
    EXPECT_TRUE(samePlace(widget(state, "Image_focus_button"), widget(state, "Button_Replay")))
        << "the focus starts on replay";
    const int oldFightStart = fightStartFrame(state);

    if (c.replay) {
        script.press(at, kEnter);
    } else {
        script.press(at, kRight);
        const json moved = run(script, at + 4, kScene, kTask);
        EXPECT_TRUE(samePlace(widget(moved, "Image_focus_button"), widget(moved, "Button_Quit")));
        EXPECT_EQ(panelOf(moved), "FightFailureLayer") << "moving the focus closes nothing";
        script.press(at + 6, kEnter);
    }
    const json after = run(script, at + 60, kScene, kTask);
    if (!c.replay) {
        EXPECT_EQ(after.value("scene", ""), "MapScene");
        return;
    }
    ASSERT_EQ(after.value("scene", ""), "FightScene");
    const json& f = after["fight"];
    EXPECT_EQ(f.value("sceneid", -1), kScene);
    EXPECT_EQ(f.value("taskid", -1), kTask);
    EXPECT_GT(fightStartFrame(after), oldFightStart) << "no new fight was created";
    EXPECT_LT(f.value("frameCount", 1 << 30), 60);
    EXPECT_EQ(f.value("killCount", -1), 0);
    EXPECT_EQ(f.value("bottlesUsed", -1), 0);
    EXPECT_FALSE(f["hero"].value("dead", true));
    EXPECT_EQ(f["hero"].value("hp", 0), f["hero"].value("hpMax", -1));
    EXPECT_EQ(panelOf(after), talkLines(kScene, kTask) > 0 ? "talk" : "");
    EXPECT_EQ(countLines(lastLog_, "load armature ok"), 2u) << "the fight should have been built twice";
}

INSTANTIATE_TEST_SUITE_P(Fight, Defeat,
                         ::testing::Values(DefeatCase{"BottleDeclinedThenReplay", 3, true},
                                           DefeatCase{"NoBottleThenQuit", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 3. the blood bottle --------------------------------------------------------------------------

TEST_F(FightRun, TheBottlePanelUsedWithOKSavesTheDyingRider) {
    preparePrefs({{"HEROXUEPING", 2}});
    Script script = doomedScript();
    const json offered = run(script, kDoomed, kScene, kTask);
    ASSERT_EQ(panelOf(offered), "xueping");
    EXPECT_TRUE(samePlace(widget(offered, "img_xueping_focus"), widget(offered, "btn_zhandou_shiyong")))
        << "the focus starts on the use button";
    EXPECT_EQ(widget(offered, "BpLabel_xuepingshu").value("text", ""), "2");
    // Enemies hold still while the panel waits.
    const json& enemiesBefore = offered["fight"]["enemies"];

    script.press(kDoomed, kRight);
    json state = run(script, kDoomed + 3, kScene, kTask);
    EXPECT_TRUE(samePlace(widget(state, "img_xueping_focus"), widget(state, "btn_xueping_cancel")));
    script.press(kDoomed + 4, kLeft);
    state = run(script, kDoomed + 7, kScene, kTask);
    EXPECT_TRUE(samePlace(widget(state, "img_xueping_focus"), widget(state, "btn_zhandou_shiyong")));
    EXPECT_EQ(state["fight"]["enemies"], enemiesBefore) << "enemies moved while the bottle panel was open";

    script.press(kDoomed + 8, kEnter);
    const json drunk = run(script, kDoomed + 12, kScene, kTask);
    ASSERT_EQ(drunk.value("scene", ""), "FightScene");
    const json& f = drunk["fight"];
    EXPECT_EQ(panelOf(drunk), "");
    EXPECT_EQ(f.value("bottlesUsed", -1), 1);
    EXPECT_EQ(drunk["progress"].value("heroXueping", -1), 1);
    EXPECT_FALSE(f["hero"].value("dead", true));
    EXPECT_EQ(f["hero"].value("hp", 0), f["hero"].value("hpMax", -1));
    EXPECT_TRUE(f["hero"].value("invincible", false)) << "a bottle gives 3 s of invincibility";
    EXPECT_EQ(widget(drunk, "BitmapLabel_Xueping").value("text", ""), "1");
    EXPECT_EQ(widget(drunk, "RedBar").value("percent", -1.0), 100.0);
    const json prefs = storedPrefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("HEROXUEPING", -1), 1) << "the bottle drunk is kept";

    // The fight goes on with the saved rider.
    const json later = run(script, kDoomed + 400, kScene, kTask);
    ASSERT_EQ(later.value("scene", ""), "FightScene");
    EXPECT_GT(later["fight"].value("frameCount", 0), f.value("frameCount", 0) + 300);
    EXPECT_EQ(later["fight"].value("bottlesUsed", -1), 1);
}

// ---- 4. the pause panel ---------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    json prefs;            // stored before the run
    int key;               // moves the focus from DAO1
    const char* focused;   // where it lands
    int closeKey;          // presses the focused button (OK) or closes the panel (Back)
    const char* equipped;  // the weapon button the marker sits under when the panel reopens
    int activated;         // weapon2_jihuo and weapon3_jihuo afterwards
};

class PausePanel : public FightRun, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausePanel, BackPausesTheFightAndTheChoiceIsApplied) {
    const PauseCase& c = GetParam();
    if (!c.prefs.empty()) preparePrefs(c.prefs);
    const int gold = c.prefs.value("HEROJINBI", 0);
    Script script;
    closeTalk(script, 0, 0);
    script.press(100, kBack);
    const json open = run(script, 110, 0, 0);
    ASSERT_EQ(panelOf(open), "ChangeWeaponLayer");
    EXPECT_TRUE(samePlace(widget(open, "Image_Focus"), widget(open, "Button_DAO1")))
        << "focus starts on DAO1";
    const json& marker = widget(open, "Lab_Yizhuangbei");
    const json& dao1 = widget(open, "Button_DAO1");
    ASSERT_FALSE(marker.is_null());
    EXPECT_EQ(marker["x"], dao1["x"]);
    EXPECT_LT(marker.value("y", 0.0), dao1.value("y", 0.0)) << "the marker sits below weapon 1";

    script.press(130, c.key);  // a panel answers keys after its first 0.4 s
    const json focused = run(script, 135, 0, 0);
    EXPECT_EQ(panelOf(focused), "ChangeWeaponLayer");
    EXPECT_TRUE(samePlace(widget(focused, "Image_Focus"), widget(focused, c.focused)));
    EXPECT_EQ(focused["fight"]["enemies"], open["fight"]["enemies"]) << "the enemies moved in a paused fight";

    script.press(140, c.closeKey);
    const json resumed = run(script, 200, 0, 0);
    ASSERT_EQ(resumed.value("scene", ""), "FightScene");
    EXPECT_EQ(panelOf(resumed), "");
    EXPECT_NE(resumed["fight"]["enemies"], focused["fight"]["enemies"]) << "the fight did not resume";
    EXPECT_EQ(resumed["progress"].value("weapon2_jihuo", -1), c.activated);
    EXPECT_EQ(resumed["progress"].value("weapon3_jihuo", -1), c.activated);
    EXPECT_EQ(resumed["progress"].value("heroJinbi", -1), gold) << "switching weapons costs nothing";

    // Reopened, the panel marks the weapon now in use and its focus is on it.
    script.press(200, kBack);
    const json again = run(script, 210, 0, 0);
    ASSERT_EQ(panelOf(again), "ChangeWeaponLayer");
    const json& marker2 = widget(again, "Lab_Yizhuangbei");
    const json& button = widget(again, c.equipped);
    ASSERT_FALSE(button.is_null());
    EXPECT_EQ(marker2["x"], button["x"]) << "marker not under " << c.equipped;
    EXPECT_EQ(marker2.value("y", 0.0) - button.value("y", 0.0), marker.value("y", 0.0) - dao1.value("y", 0.0))
        << "the marker keeps its place under the weapon";
    EXPECT_TRUE(samePlace(widget(again, "Image_Focus"), button)) << "the focus reopens on " << c.equipped;
    EXPECT_EQ(countLines(lastLog_, "FightScene::keyBackClicked"), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Fight, PausePanel,
    ::testing::Values(
        // A weapon not yet owned: choosing it activates weapons 2 and 3 at once.
        PauseCase{"Weapon2OnAFreshStart", json::object(), kRight, "Button_DAO2", kEnter, "Button_DAO2", 1},
        // Left on DAO1 wraps to DAO3; weapons already bought, gold untouched.
        PauseCase{"Weapon3ByWrappingLeft",
                  {{"WEAPON2_JIHUO", 1}, {"WEAPON3_JIHUO", 1}, {"HEROJINBI", 777}},
                  kLeft,
                  "Button_DAO3",
                  kEnter,
                  "Button_DAO3",
                  1},
        // Back just resumes: weapon 1 stays, nothing is activated.
        PauseCase{"BackOnlyResumes", json::object(), kRight, "Button_DAO2", kBack, "Button_DAO1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightRun, QuitFromThePausePanelSavesTheRiderAndGoesToTheHub) {
    preparePrefs({{"LOGINDATE", "99991231"}});  // no day's login reward in the hub: only the fight counts
    Script script;
    closeTalk(script, 0, 0);
    // Let the rider earn some experience first (the first kills come by frame 600).
    script.press(700, kBack).press(730, kDown).press(734, kRight);  // keys after the panel's first 0.4 s
    const json focused = run(script, 738, 0, 0);
    ASSERT_EQ(panelOf(focused), "ChangeWeaponLayer");
    EXPECT_TRUE(widget(focused, "Image_Focus").is_null()) << "the frame hides while OK or Quit has the focus";
    const int exp = focused["progress"].value("heroExp", -1);
    EXPECT_GT(exp, 0);

    script.press(740, kEnter);
    const json after = run(script, 780, 0, 0);
    EXPECT_EQ(after.value("scene", ""), "MapScene");
    EXPECT_EQ(after["progress"].value("passedLevel", -1), 0) << "quitting clears nothing";
    const json prefs = storedPrefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("HEROEXP", -1), exp) << "leaving through the pause panel saves the rider";
    EXPECT_EQ(prefs.value("HEROLV", -1), after["progress"].value("heroLv", -2));
    EXPECT_EQ(prefs.value("HEROXUEPING", -1), 3);
    EXPECT_EQ(prefs.value("HEROJINBI", -1), 0);
}

// ---- the skill and the gun ------------------------------------------------------------------------

bool touchOf(const json& state, const std::string& name) { return widget(state, name).value("touch", false); }

TEST_F(FightRun, OKStartsSkill2AndItsCoolDownIsNotRestartedByAnotherOK) {
    const int cd = config()["SkillData"][1].value("CD", 0);
    ASSERT_GT(cd, 0);
    Script script;
    closeTalk(script, 0, 0);
    const json ready = run(script, 59, 0, 0);
    ASSERT_EQ(panelOf(ready), "");
    EXPECT_TRUE(touchOf(ready, "Button_BigAttack2"));

    script.press(60, kEnter);
    EXPECT_FALSE(touchOf(run(script, 70, 0, 0), "Button_BigAttack2")) << "skill 2 did not start";
    // An OK while it cools down must not start it again (nor restart the sweep).
    script.press(60 + cd * 30, kEnter);
    EXPECT_FALSE(touchOf(run(script, 60 + cd * 30 + 10, 0, 0), "Button_BigAttack2"))
        << "the cool-down ended early";
    // The sweep lasts CD seconds from the end of the skill start animation (a few seconds at most).
    const json back = run(script, 60 + cd * 60 + 240, 0, 0);
    ASSERT_EQ(back.value("scene", ""), "FightScene");
    EXPECT_TRUE(touchOf(back, "Button_BigAttack2"))
        << "skill 2 never came back, or the second OK restarted it";
}

TEST_F(FightRun, TheGunOfTheStoredMotorbikeFiresAfterThreeSeconds) {
    preparePrefs({{"MOTO_TYPE", 1}, {"MOTO2_JIHUO", 1}});
    Script script;
    closeTalk(script, 0, 0);
    // The first automatic burst comes 3 s after the fight starts moving; it fires for 5 s.
    const json firing = run(script, 60 + 240, 0, 0);
    ASSERT_EQ(firing.value("scene", ""), "FightScene");
    ASSERT_EQ(firing["progress"].value("motoType", -1), 1) << "the fight must ride the stored motorbike";
    EXPECT_FALSE(touchOf(firing, "Button_Jiqianggongji")) << "the gun button should be cooling down";
    EXPECT_GT(firing["fight"].value("heroShots", 0), 0) << "no gun shots in flight";
}

// ---- 5. determinism -------------------------------------------------------------------------------

// Talk, steering by keys and by the joystick, a pause and a resume, then the fight to its end.
Script busyScript() {
    Script s = firstTaskScript();
    s.touch(130, "touch-begin", 110, 100)
        .touch(131, "touch-move", 130, 130)
        .touch(132, "touch-move", 160, 160);
    s.touch(170, "touch-end", 160, 160);
    s.press(400, kBack).press(430, kEnter);
    return s;
}

TEST_F(FightRun, TheSameSeededScriptGivesTheSameFightByteForByte) {
    const Script script = busyScript();
    const json first = run(script, 3000, 0, 0, 7);
    const std::string dump1 = lastDumpText_, log1 = lastLog_;
    ASSERT_EQ(first.value("scene", ""), "FightScene");
    EXPECT_GT(first["fight"].value("killCount", 0), 0) << "the scripted fight should have seen action";

    // A fresh data folder for each run, as the first one started from nothing.
    std::filesystem::remove_all(dataDir());
    run(script, 3000, 0, 0, 7);
    EXPECT_EQ(lastDumpText_, dump1) << "two runs with seed 7 differ";
    EXPECT_EQ(lastLog_, log1) << "the logs of two runs with seed 7 differ";

    // The seed is what fixes the run: another one plays differently.
    std::filesystem::remove_all(dataDir());
    run(script, 3000, 0, 0, 8);
    EXPECT_NE(lastDumpText_, dump1) << "the seed has no effect on the fight";
}

}  // namespace

namespace {

// ---- 6. keys that were meant for the moment before ------------------------------------------

// The OK that was down as the fight ended does not close the victory panel when it is let go; of
// two OKs in quick succession, the one that closes the panel does, the next turns no card of the
// card flip that opens then. A card is turned by an OK the player gives once the flip shows, and
// after the flip the first OK starts the next task.
TEST_F(FightRun, AnOKGivenBeforeAPanelShowedNeverAnswersIt) {
    // Every run from a fresh install (a run that clears the task stores its first clear).
    auto fresh = [this](const Script& s, int frames) {
        std::filesystem::remove_all(dataDir());
        return run(s, frames, 0, 0);
    };
    Script base = firstTaskScript();
    const json won = fresh(base, 2400);
    ASSERT_EQ(panelOf(won), "BonusLayer");
    const int opened = fightStartFrame(won) + won["fight"].value("guankaPassTime", 0) + 1;
    ASSERT_LT(opened, 2300);

    Script script = base;
    script.hold(opened - 1, kEnter, 2400 - (opened - 1));  // down in the fight's last frame, up at 2400
    const json stays = fresh(script, 2405);
    EXPECT_EQ(panelOf(stays), "BonusLayer") << "the OK held from the fight closed the victory panel";

    script.press(2410, kEnter);  // the OK that closes it
    const json flip = fresh(script, 2419);
    ASSERT_EQ(flip.value("scene", ""), "MapScene") << "the OK did not close the victory panel";
    ASSERT_EQ(flip["hub"]["popups"], json::array({"FanPaiLayer"})) << "the card flip opens at once";
    const int gold = flip["progress"].value("heroJinbi", -1),
              bottles = flip["progress"].value("heroXueping", -1);
    script.press(2420, kEnter);  // and the next one, a moment later
    const json unseen = fresh(script, 2440);
    ASSERT_EQ(unseen["hub"]["popups"], json::array({"FanPaiLayer"}));
    EXPECT_EQ(unseen["progress"].value("heroJinbi", -2), gold) << "the second OK turned a card unseen";
    EXPECT_EQ(unseen["progress"].value("heroXueping", -2), bottles) << "the second OK turned a card unseen";

    script.press(2470, kEnter);  // the player looks, and turns the focused card
    const json turned = fresh(script, 2480);
    EXPECT_GT(turned["progress"].value("heroJinbi", 0) + turned["progress"].value("heroXueping", 0),
              gold + bottles)
        << "an OK once the flip showed turned no card";

    script.press(2700, kBack).press(2720, kEnter);
    const json next = fresh(script, 2730);
    EXPECT_EQ(next.value("scene", ""), "FightScene")
        << "the first OK after the card flip did not start task 1-2";
    EXPECT_EQ(next["fight"].value("taskid", -1), 1);
}

}  // namespace
