// The tutorial as a player meets it: from an empty data folder, by keys alone and by touch alone,
// each stage ending on its own control, deaths advancing only at a group's end, whole-character
// typing, the exit box and the flags stored at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "screenkit/MsgboxGlobals.h"
#include "screenkit/MsgboxLayer.h"
#include "config/ConfigData.h"
#include "event/Event.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/Enemy.h"
#include "fight/Hero.h"
#include "fight/TalkTyping.h"
#include "game/guide/GuideFixture.h"
#include "hub/HubDump.h"
#include "progress/ProgressData.h"
#include "scene/Label.h"
#include "storage/UserDefault.h"
#include "support/TalkLayout.h"
#include "ui/Button.h"
#include "ui/Widget.h"

namespace {
const std::vector<int> kStagesInOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 25, 27, 28};
const std::vector<int> kTouchStages = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 15, 16, 17, 18, 25, 27, 28};
const char* const kLogLines[] = {
    "case ATTACK_GUIDE_TALK",   "case ATTACK_GUIDE_1",          "case ATTACK_GUIDE_2",
    "case ATTACK_FIGHT",        "case CHANGEWEAPON_GUIDE_TALK", "case CHANGEWEAPON_GUIDE1",
    "case CHANGEWEAPON_GUIDE2", "case CHANGEWEAPON_FIGHT",      "case SHOULIJIAN_GUIDE_TALK",
    "case SHOULIJIAN_GUIDE",    "case SHOULIJIAN_FIGHT",        "case JIUWEI_GUIDE_TALK"};
}  // namespace

class GuideTest : public GuideFixture {
protected:
    void expectFinished() {
        EXPECT_EQ(guide(), nullptr);
        EXPECT_NE(sceneName(), "GuideScene");
        EXPECT_EQ(guide_or_not, 0);
        EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("GUIDE_OR_NOT", 1), 0);
        EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("UI_GUIDESTAGE", 3), 0);
        // The lent blade went back before the hub was built.
        EXPECT_EQ(weapon, 0);
    }
    void expectLogLinesOnceInOrder() {
        int last = 0;
        for (const char* line : kLogLines) {
            std::vector<int> at;
            for (const auto& [f, text] : logLines)
                if (text == line) at.push_back(f);
            ASSERT_EQ(at.size(), 1u) << line;
            EXPECT_GE(at[0], last) << line;
            last = at[0];
        }
    }
};

TEST_F(GuideTest, KeysAloneFromAnEmptyDataFolderEndInTheHubWithBothFlagsStored) {
    bootIntoGuide();
    EXPECT_EQ(sceneName(), "GuideScene");
    EXPECT_EQ(playThrough(Way::Keys), kStagesInOrder);
    expectFinished();
    expectLogLinesOnceInOrder();
    EXPECT_EQ(hubBuilds, 1);
}

TEST_F(GuideTest, TouchAloneFromAnEmptyDataFolderEndsInTheHub) {
    bootIntoGuide();
    // The weapon button leads straight to the weapon buttons: the panel stage is skipped.
    EXPECT_EQ(playThrough(Way::Touch), kTouchStages);
    expectFinished();
    expectLogLinesOnceInOrder();
}

TEST_F(GuideTest, TheNextStartGoesStraightToTheHub) {
    bootIntoGuide();
    playThrough(Way::Keys);
    ASSERT_EQ(guide(), nullptr);
    restart();
    bootAsGuest();
    ASSERT_TRUE(runUntil([&] { return sceneName() != "SplashScene" && !sceneName().empty(); }, 600));
    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(sceneName(), "MapScene");
    // The hub's own tour for new players begins, from its first stage.
    frame();
    EXPECT_EQ(hubToJson()["guideStage"], 0);
}

// Each waiting stage: a wrong key leaves it, its own key ends it (keys as a remote sends them).
TEST_F(GuideTest, EachStageEndsOnItsOwnControlOnly) {
    struct Row {
        int stage;
        const char* waitingFor;
        int wrongKey;
        int rightKey;
        int next;
    };
    const Row rows[] = {
        {0, "talk", qv::KeyCode::DPAD_RIGHT, -1, 1},
        {1, "right", qv::KeyCode::ENTER, qv::KeyCode::RIGHT_ARROW, 2},
        {2, "time", qv::KeyCode::ENTER, -1, 3},
        {3, "ok", qv::KeyCode::DPAD_RIGHT, qv::KeyCode::DPAD_CENTER, 4},
        {4, "kill", qv::KeyCode::ENTER, -1, 5},
        {5, "talk", qv::KeyCode::DPAD_LEFT, -1, 6},
        {6, "back", qv::KeyCode::DPAD_RIGHT, qv::KeyCode::BACK, 7},
        {7, "right", qv::KeyCode::ENTER, qv::KeyCode::DPAD_RIGHT, 8},
        {8, "weapon", qv::KeyCode::DPAD_RIGHT, qv::KeyCode::ENTER, 9},
        {9, "ok", qv::KeyCode::DPAD_LEFT, qv::KeyCode::ENTER, 10},
        {10, "kill", qv::KeyCode::ENTER, -1, 15},
        {15, "talk", qv::KeyCode::DPAD_RIGHT, -1, 16},
        {16, "skill", qv::KeyCode::DPAD_RIGHT, qv::KeyCode::ENTER, 17},
        {17, "time", qv::KeyCode::ENTER, -1, 18},
        {18, "kill", qv::KeyCode::ENTER, -1, 25},
        {25, "talk", qv::KeyCode::DPAD_RIGHT, -1, 27},
        {27, "gun", qv::KeyCode::ENTER, -1, 28},
    };
    bootIntoGuide();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        ASSERT_TRUE(runUntil([&] { return stage() == r.stage && guide()->stageEntered; }, 60 * 20));
        EXPECT_EQ(dump()["waitingFor"], r.waitingFor);
        EXPECT_EQ(dump()["stage"], r.stage);
        const bool selfEnding = std::string(r.waitingFor) == "time" || std::string(r.waitingFor) == "kill" ||
                                std::string(r.waitingFor) == "gun";
        if (!selfEnding) {
            press(r.wrongKey);
            for (int i = 0; i < 3; ++i) frame();
            EXPECT_EQ(stage(), r.stage) << "a wrong key ended the stage";
        }
        if (r.rightKey >= 0) {
            press(r.rightKey);
            frame();
            EXPECT_EQ(stage(), r.next);
        } else if (std::string(r.waitingFor) == "talk") {
            ASSERT_TRUE(runUntil(
                [&] {
                    if (stage() != r.stage) return true;
                    if (guide()->isTalkPanelVisible()) press(qv::KeyCode::ENTER);
                    return false;
                },
                600));
            EXPECT_EQ(stage(), r.next);
        } else {
            ASSERT_TRUE(runUntil([&] { return stage() != r.stage; }, 60 * 20));
            EXPECT_EQ(stage(), r.next);
        }
    }
}

TEST_F(GuideTest, TheWalkStageLastsFortyEightFrames) {
    bootIntoGuide();
    ASSERT_TRUE(runUntil(
        [&] {
            if (guide()->isTalkPanelVisible()) press(qv::KeyCode::ENTER);
            return stage() == 1 && guide()->stageEntered;
        },
        60 * 20));
    press(qv::KeyCode::RIGHT_ARROW);
    ASSERT_TRUE(runUntil([&] { return stage() == 2 && guide()->stageEntered; }, 5));
    int frames = 1;  // the frame that entered it
    while (stage() == 2 && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 48);
    EXPECT_FALSE(guide()->stageEntered);
    frame();
    EXPECT_TRUE(guide()->hints[HINT_ATTACK]->isVisible());
}

// A finished death moves on from the fight stages only, and only with the group's last enemy.
TEST_F(GuideTest, OnlyTheLastDeathOfAGroupAdvances) {
    // Two enemies in the last group: the first death must not start the ride-off.
    bootIntoGuide();
    GuideData.ENEMYCOUNT6 = 2;
    std::vector<int> countsSeenIn18, countsSeenIn27;
    bool rodeWhileTwoLeft = false;
    ASSERT_TRUE(runUntil(
        [&] {
            GuideScene* g = guide();
            if (!g) return true;
            if (g->stage == SHOULIJIAN_FIGHT) countsSeenIn18.push_back(g->enemyCount());
            if (g->stage == FINAL_FIGHT) {
                countsSeenIn27.push_back(g->enemyCount());
                if (g->enemyCount() > 0 && g->rider->getNumberOfRunningActions() > 0) rodeWhileTwoLeft = true;
            }
            if (frameNo % 8 == 0) answer(Way::Keys);
            return false;
        },
        60 * 120));
    // Group 4 dies together: the stage waited through every finished death.
    ASSERT_FALSE(countsSeenIn18.empty());
    EXPECT_EQ(countsSeenIn18.front(), GuideData.ENEMYCOUNT4);
    EXPECT_GT(countsSeenIn18.back(), 0);
    ASSERT_FALSE(countsSeenIn27.empty());
    EXPECT_EQ(countsSeenIn27.front(), 2);
    EXPECT_FALSE(rodeWhileTwoLeft);
    expectFinished();
}

// Settings without the enemies of a fight stage: that stage passes instead of waiting for ever.
TEST_F(GuideTest, AFightWithoutEnemiesPassesOnItsOwn) {
    bootIntoGuide();
    GuideData.ENEMYCOUNT2 = 0;
    GuideData.ENEMYCOUNT6 = 0;
    // The fight of stage 10 ends in the frame it begins.
    std::vector<int> want = kStagesInOrder;
    want.erase(std::find(want.begin(), want.end(), 10));
    EXPECT_EQ(playThrough(Way::Keys), want);
    EXPECT_EQ(framesLogging("case CHANGEWEAPON_FIGHT").size(), 1u);
    expectFinished();
}

TEST_F(GuideTest, TalkTypesWholeCharactersAndATouchCompletesTheLineFirst) {
    bootIntoGuide();
    const std::string line = GuideData.talk(0).TEXT1;
    ASSERT_GT(TalkTyping::charCount(line), 3);
    GuideScene* g = guide();
    ASSERT_TRUE(g->isTalkPanelVisible());
    std::vector<int> counts;
    while (g->typing && counts.size() < 200) {
        const std::string shown = g->talkLabel->getString();
        const int n = TalkTyping::charCount(shown);
        EXPECT_EQ(shown, TalkTyping::firstChars(line, n)) << "cut inside a character";
        counts.push_back(n);
        if (counts.size() == 12) break;
        frame();
    }
    ASSERT_GE(counts.size(), 12u);
    EXPECT_LT(counts.back(), TalkTyping::charCount(line));
    EXPECT_GT(counts.back(), counts.front());
    // A touch while typing shows the whole line and stays on it.
    touch(500, 300);
    frame();
    EXPECT_FALSE(g->typing);
    EXPECT_EQ(g->talkLabel->getString(), line);
    EXPECT_EQ(g->talkLine, 0);
    touch(500, 300);
    frame();
    EXPECT_EQ(g->talkLine, 1);
    EXPECT_TRUE(g->typing);
}

// The tutorial's talk types into the whole line's wrapping too: a mark typed last leaves the
// character before it where it was.
TEST_F(GuideTest, NoTypedCharacterMovesAsTheTalkTypes) {
    bootIntoGuide();
    const std::string line = testsupport::talkLineEndingInAMark();
    GuideData.talk(0).TEXT2 = line;
    GuideScene* g = guide();
    // Line 0 shown whole, then line 1.
    touch(500, 300);
    frame();
    touch(500, 300);
    frame();
    ASSERT_EQ(g->talkLine, 1);
    ASSERT_TRUE(g->typing);
    std::vector<std::vector<std::string>> typed;
    ASSERT_TRUE(runUntil(
        [&] {
            typed.push_back(g->talkLabel->getLines());
            return !g->typing;
        },
        600));
    EXPECT_EQ(g->talkLabel->getString(), line);
    const std::vector<std::string> whole = g->talkLabel->getLines();
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[1], "字！");
    for (size_t i = 0; i < typed.size(); ++i) ASSERT_TRUE(testsupport::typedInPlace(typed[i], whole)) << i;
}

TEST(TalkTypingTest, CutsAtWholeCharactersOfEveryWidth) {
    struct Row {
        std::string text;
        int n;
        std::string first;
    };
    const Row rows[] = {
        {"abc", 2, "ab"},
        {"汉字", 1, "汉"},
        {"a汉b", 2, "a汉"},
        {"é汉", 1, "é"},
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"汉", 5, "汉"},
        {"", 3, ""},
        // A line cut short inside a character never reads past its end.
        {"a\xE6\xB1", 2, "a\xE6\xB1"},
        {"\x80\x80", 1, "\x80"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(TalkTyping::firstChars(r.text, r.n), r.first);
    }
    EXPECT_EQ(TalkTyping::charCount("a汉\xF0\x9F\x98\x80"), 3);
    EXPECT_TRUE(TalkTyping::typedOut("汉字", 2));
    EXPECT_FALSE(TalkTyping::typedOut("汉字", 1));
}

// Typed into the whole line's wrapping, no character moves: not when a closing mark typed last
// may not start a line and takes the character before it down, nor when a Latin word grows past
// the edge, nor across a line's own breaks.
TEST(TalkTypingTest, EveryTypedCharacterStaysOnTheLineTheWholeLinePutsItOn) {
    const int perLine = testsupport::talkCharsPerLine();
    ASSERT_GT(perLine, 4);
    std::string fill;
    for (int i = 0; i < perLine; ++i) fill += "字";
    const std::string mark = testsupport::talkLineEndingInAMark();
    const std::string lines[] = {
        mark,
        fill + "。后面还有",
        "第一行\n" + mark,
        "Ride down the road and strike every rider who blocks the way, then ride on!",
        "  " + mark,
    };
    qv::Label label;
    label.setSystemFontSize(testsupport::kTalkFontSize);
    label.setDimensions(testsupport::kTalkBoxWidth, testsupport::kTalkBoxHeight);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string wrapped = TalkTyping::wrapped(label, line);
        const std::vector<std::string> whole = label.getLines();
        ASSERT_GE(whole.size(), 2u);
        const int count = TalkTyping::charCount(line);
        for (int n = 1; n <= count; ++n) {
            label.setString(TalkTyping::firstCharsWrapped(line, wrapped, n));
            ASSERT_TRUE(testsupport::typedInPlace(label.getLines(), whole)) << n << " typed";
        }
        EXPECT_EQ(TalkTyping::firstCharsWrapped(line, wrapped, count), line);
        EXPECT_EQ(label.getLines(), whole);
    }
    // Laid out as typed so far, the character before the mark sits on the first line until the
    // mark comes and then drops: what the typing must not do.
    label.setString(TalkTyping::firstChars(mark, perLine));
    EXPECT_EQ(label.getLines().size(), 1u);
    label.setString(mark);
    ASSERT_EQ(label.getLines().size(), 2u);
    EXPECT_EQ(label.getLines()[1], "字！");
}

// The walk keeps what the wrapped form keeps, in its lines, whatever the line drops.
TEST(TalkTypingTest, TypedTextFollowsTheWrappedForm) {
    struct Row {
        std::string line, wrapped;
        int n;
        std::string typed;
    };
    const Row rows[] = {
        {"ab cd", "ab\ncd", 2, "ab"},
        // The space where the line breaks is dropped; the break shows with the next character.
        {"ab cd", "ab\ncd", 3, "ab"},
        {"ab cd", "ab\ncd", 4, "ab\nc"},
        {"汉字！", "汉\n字！", 2, "汉\n字"},
        // The line's own break is kept; a bare one before it (an overflowing last space) too.
        {"ab \ncd", "ab\n\ncd", 5, "ab\n\nc"},
        // Bytes the label drops count as typed but show nothing.
        {"a\x80"
         "b",
         "ab", 2, "a"},
        {"a\x80"
         "bc",
         "ab", 3, "ab"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line + " / " + std::to_string(r.n));
        EXPECT_EQ(TalkTyping::firstCharsWrapped(r.line, r.wrapped, r.n), r.typed);
    }
}

// Back in every stage but the weapon one opens the exit box; the tutorial holds still under it.
TEST_F(GuideTest, BackOpensOneExitBoxAndTheTutorialWaitsUnderIt) {
    bootIntoGuide();
    ASSERT_TRUE(runUntil(
        [&] {
            if (guide()->isTalkPanelVisible()) press(qv::KeyCode::ENTER);
            if (stage() == 1 && guide()->stageEntered) press(qv::KeyCode::RIGHT_ARROW);
            return stage() == 2 && guide()->stageEntered;
        },
        60 * 20));
    press(qv::KeyCode::BACK);
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    // Under the box nothing moves: the walk, its timer, the rider.
    const int timer = guide()->walkTimer;
    const float xUnderBox = guide()->rider->getPositionX();
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_EQ(stage(), 2);
    EXPECT_EQ(guide()->walkTimer, timer);
    EXPECT_EQ(guide()->rider->getPositionX(), xUnderBox);
    // Back again is the box's: it declines, and a single box ever showed.
    press(qv::KeyCode::BACK);
    frame();
    EXPECT_LE(boxes().size(), 1u);
    frame();
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(guide()->frozen);
    ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 60));
    // Open it again and confirm: the application ends.
    press(qv::KeyCode::BACK);
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    // Confirmed (a touch on "Button_OK"; the box opens on cancel): the application ends.
    touch(boxes()[0]->getButtonOK()->getWorldPosition().x, boxes()[0]->getButtonOK()->getWorldPosition().y);
    bool ended = false;
    for (int i = 0; i < 5 && !ended; ++i) ended = !frame();
    EXPECT_TRUE(ended);
}

// The weapon stage's hint says "press OK": OK opens the locked panel as Back does, and the Right
// the panel stage asks for lands on the fire blade, the one the next OK equips.
TEST_F(GuideTest, BackOrOkInTheWeaponStageOpenTheLockedPanelAndRightFocusesTheFireBlade) {
    for (int key : {(int)qv::KeyCode::BACK, (int)qv::KeyCode::ENTER, (int)qv::KeyCode::DPAD_CENTER}) {
        SCOPED_TRACE(key);
        restart();
        bootIntoGuide();
        ASSERT_TRUE(runUntil(
            [&] {
                if (stage() == 6 && guide()->stageEntered) return true;
                if (frameNo % 8 == 0) answer(Way::Keys);
                return false;
            },
            60 * 60));
        press(key);
        frame();
        EXPECT_TRUE(boxes().empty());
        ASSERT_NE(guide()->weaponPanel, nullptr);
        EXPECT_TRUE(guide()->weaponPanel->keysLocked);
        EXPECT_EQ(stage(), 7);
        frame();
        press(qv::KeyCode::DPAD_RIGHT);
        frame();
        EXPECT_EQ(stage(), 8);
        ChangeWeaponLayer* panel = guide()->weaponPanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getFocused(), (qv::ui::Widget*)panel->getWeaponButton(2));
        press(qv::KeyCode::ENTER);
        frame();
        EXPECT_EQ(stage(), 9);
        EXPECT_EQ(guide()->weaponPanel, nullptr);
        EXPECT_EQ(weapon, 2) << "the blade equipped is the one the focus was on";
    }
}

TEST_F(GuideTest, TheAttackButtonShowsWhileItIsTheControlToUse) {
    bootIntoGuide();
    std::vector<std::pair<int, bool>> shown;
    ASSERT_TRUE(runUntil(
        [&] {
            GuideScene* g = guide();
            if (!g) return true;
            if (g->stageEntered) shown.emplace_back((int)g->stage, g->attackButton->isVisible());
            if (frameNo % 8 == 0) answer(Way::Touch);
            return g->stage == 15;
        },
        60 * 60));
    for (auto [s, visible] : shown) EXPECT_EQ(visible, s == 3 || s == 9) << "stage " << s;
}

TEST_F(GuideTest, TwoOksInOneFrameChangeTheSceneOnce) {
    bootIntoGuide();
    ASSERT_TRUE(runUntil(
        [&] {
            if (stage() == 28 && guide()->stageEntered) return true;
            if (frameNo % 8 == 0) answer(Way::Keys);
            return false;
        },
        60 * 120));
    // To the last line, typed out.
    ASSERT_TRUE(runUntil(
        [&] {
            if (guide()->typing)
                press(qv::KeyCode::ENTER);
            else if (guide()->talkLine == 0)
                press(qv::KeyCode::ENTER);
            return guide()->talkLine == 1 && !guide()->typing;
        },
        300));
    press(qv::KeyCode::ENTER);
    press(qv::KeyCode::DPAD_CENTER);
    frame();
    frame();
    EXPECT_EQ(hubBuilds, 1);
    expectFinished();
}

TEST_F(GuideTest, AStoredTutorialFlagOtherThanOneCountsAsDone) {
    for (int stored : {0, -1}) {
        SCOPED_TRACE(stored);
        restart();
        qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", stored);
        bootAsGuest();
        ASSERT_TRUE(runUntil([&] { return sceneName() != "SplashScene" && !sceneName().empty(); }, 600));
        EXPECT_NE(sceneName(), "GuideScene");
    }
}
