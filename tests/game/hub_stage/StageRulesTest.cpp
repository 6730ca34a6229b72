// The plain rules of the stage selection and the reward screens: which task is shown and open,
// what the start button starts, the login cycle and its stored values, the card prizes and the
// capped gold additions.
#include <gtest/gtest.h>

#include <climits>

#include "game/hub_stage/StageFixture.h"
#include "screenkit/BitmapLabelNumberChange.h"
#include "hub/reward/BulletinBoardLayer.h"
#include "hub/reward/FanPaiLayer.h"
#include "hub/reward/FreeBoxLayer.h"
#include "screenkit/LabelNumberChange.h"
#include "hub/stage/MapLayer.h"
#include "hub/reward/RewardGrant.h"
#include "progress/DataManager.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// The scene and task count from 0, and -1 means not chosen yet. passed is the number of tasks
// cleared over all scenes, six to a scene.
struct DisplayCase {
    const char* what;
    int passed, scene, task;  // before
    int wantScene, wantTask;
};

// With no choice made, the progress splits by six: 7 cleared gives scene 7 / 6 = 1 and task 7 % 6
// = 1. At 36 the division would give scene 6, past the last index 5, so the last scene's first
// task is wanted. A task of 6 is one past a scene's last index and stands for moving on after a
// win, wrapping to scene 0 after scene 5.
TEST(StageRules, FirstDisplayAndTheChoiceAfterAFight) {
    const DisplayCase cases[] = {
        {"fresh progress: scene 1, task 1", 0, -1, -1, 0, 0},
        {"seven cleared: scene 2, task 2", 7, -1, -1, 1, 1},
        {"all cleared: scene 6, task 1", 36, -1, -1, 5, 0},
        {"won task 6 of scene 1: next scene's first", 6, 0, 6, 1, 0},
        {"won the last task: back to scene 1", 36, 5, 6, 0, 0},
        {"a kept choice stays", 20, 2, 3, 2, 3},
        {"negative stored progress reads as none", -5, -1, -1, 0, 0},
        {"huge stored progress reads as all", 99, -1, -1, 5, 0},
        {"half of the pair unset never indexes -1", 3, -1, 2, 0, 2},
    };
    for (const DisplayCase& c : cases) {
        // firstDisplay takes the pair by reference and changes it in place, so each row works on
        // copies.
        int s = c.scene, t = c.task;
        MapLayer::firstDisplay(c.passed, s, t);
        EXPECT_EQ(s, c.wantScene) << c.what;
        EXPECT_EQ(t, c.wantTask) << c.what;
    }
}

// The result is an index within the scene: 7 cleared leaves 7 - 6 = 1 for scene 1, while scene 0
// stops at its last index, 5. A scene opens as soon as the one before is complete, so 6 cleared
// gives 0 for scene 1. Negative progress still leaves the very first task open.
TEST(StageRules, OpenTasksOfAScene) {
    const struct {
        int passed, scene, highest;  // -1: the scene is locked
    } cases[] = {
        {0, 0, 0},  {0, 1, -1}, {5, 0, 5},  {6, 0, 5},   {6, 1, 0},   {7, 1, 1},
        {7, 2, -1}, {36, 5, 5}, {-3, 0, 0}, {-3, 1, -1}, {100, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLayer::highestOpenTask(c.passed, c.scene), c.highest)
            << "passed " << c.passed << " scene " << c.scene;
}

// The locked row 7, 3, 2 falls back to both the scene and the task of the highest open one, 1 and
// 1; the task shown on the locked scene is dropped.
TEST(StageRules, StartOnALockedSceneStartsTheHighestOpenTask) {
    const struct {
        int passed, scene, task, wantScene, wantTask;
    } cases[] = {
        {7, 1, 1, 1, 1},    // open: as shown
        {7, 0, 4, 0, 4},    // an earlier scene: as shown
        {7, 3, 2, 1, 1},    // locked: the highest open task
        {0, 5, 5, 0, 0},    // fresh progress
        {36, 5, 5, 5, 5},   // everything cleared
        {-4, 2, 3, 0, 0},   // a negative stored value starts the first task
        {500, 4, 2, 4, 2},  // a huge one opens everything, nothing past the last scene
    };
    for (const auto& c : cases) {
        int s = c.scene, t = c.task;
        MapLayer::fightTarget(c.passed, s, t);
        EXPECT_EQ(s, c.wantScene) << "passed " << c.passed << " shown " << c.scene << "-" << c.task;
        EXPECT_EQ(t, c.wantTask) << "passed " << c.passed << " shown " << c.scene << "-" << c.task;
    }
}

// The margin is chosen by the widget's name alone, with no screen built. The values are small
// whole numbers, which a float holds exactly, so plain equality is enough.
TEST(StageRules, FocusFrameMargins) {
    const struct {
        const char* name;
        float w, h;
    } cases[] = {{"Button_Che1", 8, 10},
                 {"Button_Che3", 8, 10},
                 {"Button_Kaishi", 30, 21},
                 {"Image_Biaoti", 15, 15},
                 {"Button_Guanka4", 15, 15}};
    for (const auto& c : cases) {
        const qv::Size m = MapLayer::marginFor(c.name);
        EXPECT_EQ(m.width, c.w) << c.name;
        EXPECT_EQ(m.height, c.h) << c.name;
    }
}

// Steps 0 to 6 each give one kind of reward, and the other field stays 0. The steps just outside,
// 7 and -1, must give nothing at all.
TEST(RewardRules, LoginCycle) {
    const struct {
        int step, xueping, jinbi;
    } cases[] = {{0, 1, 0},     {1, 0, 10000}, {2, 2, 0}, {3, 0, 15000}, {4, 3, 0},
                 {5, 0, 20000}, {6, 0, 30000}, {7, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        const FreeBoxLayer::Reward r = FreeBoxLayer::rewardOf(c.step);
        EXPECT_EQ(r.xueping, c.xueping) << "step " << c.step;
        EXPECT_EQ(r.jinbi, c.jinbi) << "step " << c.step;
    }
}

// Both dates must have the eight-digit form before they are compared. The stored "2026122" shows
// why: it is smaller than today both as text and as a number, yet must not count as an earlier
// day. A date set back by a day gives no new day either.
TEST(RewardRules, OnlyALaterDayIsANewDay) {
    const struct {
        const char* today;
        const char* stored;
        bool later;
    } cases[] = {
        {"20261224", "19000101", true},   {"20261225", "20261224", true},  {"20270101", "20261231", true},
        {"20261224", "20261224", false},  {"20261223", "20261224", false}, {"20261224", "2026122", false},
        {"2026-12-2", "20261224", false}, {"", "19000101", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreeBoxLayer::isLaterDay(c.today, c.stored), c.later) << c.today << " after " << c.stored;
}

TEST(RewardRules, CardPrizeBands) {
    // The rows sit on both sides of each border: 39 and 40, 69 and 70. The last band has no upper
    // end here, so 100 still gives prize 3.
    const struct { int e, prize; } cases[] = {{0, 1}, {39, 1}, {40, 2}, {69, 2}, {70, 3}, {99, 3}, {100, 3}};
    for (const auto& c : cases) EXPECT_EQ(FanPaiLayer::prizeOf(c.e), c.prize) << "e = " << c.e;
}

TEST(RewardRules, FreeMotorbikeThreshold) {
    // Either condition is enough: level 50 with nothing cleared, or 24 cleared tasks at level 49.
    // One short of both, 49 and 23, earns nothing.
    const struct {
        int lv, passed;
        bool earns;
    } cases[] = {{49, 24, true}, {49, 23, false}, {50, 0, true}, {1, 0, false}, {80, 36, true}};
    for (const auto& c : cases)
        EXPECT_EQ(BulletinBoardLayer::earnsFreeMoto(c.lv, c.passed), c.earns) << c.lv << " / " << c.passed;
}

// A plain int sum such as INT_MAX - 10 + 2000 would overflow, which is undefined in C++. INT_MAX -
// 2000 + 2000 lands exactly on the limit. A negative addition leaves the amount as it was, but a
// negative amount is added to as it stands: -100 + 30000 = 29900.
TEST(RewardRules, GoldStopsAtTheLargestInteger) {
    const struct {
        int have, add, want;
    } cases[] = {{0, 2000, 2000},
                 {INT_MAX - 10, 2000, INT_MAX},
                 {INT_MAX, 1, INT_MAX},
                 {INT_MAX - 2000, 2000, INT_MAX},
                 {5, -3, 5},
                 {-100, 30000, 29900}};
    for (const auto& c : cases)
        EXPECT_EQ(RewardGrant::addCapped(c.have, c.add), c.want) << c.have << " + " << c.add;
}

TEST(RewardRules, CountUpLabelStaysWithinTheIntRange) {
    // The float of INT_MAX is 2^31, which has no int: the label must not show a wrapped number.
    EXPECT_EQ(LabelNumberChange::valueAt(0, INT_MAX, 1.0f), INT_MAX);
    // The fraction nearest to 0.9999999 as a float is 1 - 2^-23, which leaves the value about 256
    // below the end. The bound is loose enough for that, but still catches a wrapped negative
    // number.
    EXPECT_GT(LabelNumberChange::valueAt(0, INT_MAX, 0.9999999f), 2147483000);
    EXPECT_GT(LabelNumberChange::valueAt(0, INT_MAX, 0.5f), 1000000000);
    EXPECT_EQ(LabelNumberChange::valueAt(INT_MAX, INT_MIN, 1.0f), INT_MIN);
    EXPECT_LT(LabelNumberChange::valueAt(0, INT_MIN, 0.9999999f), -2000000000);
    // The difference of the two ends overflows an int; the middle is about 0, not garbage.
    const int mid = LabelNumberChange::valueAt(INT_MIN, INT_MAX, 0.5f);
    // Floats near 2^31 lie 128 or 256 apart, so the middle may miss 0 by one such step.
    EXPECT_GE(mid, -256);
    EXPECT_LE(mid, 256);
    // A large end value shows exactly, not its float neighbour.
    EXPECT_EQ(LabelNumberChange::valueAt(0, 2000000001, 1.0f), 2000000001);
}

}  // namespace

// Stored values outside their range, read through the real preference store.
using StoredRewardValues = StageFixture;

// A value outside 0 to 6 restarts the cycle at step 0, so what is read here is a step for which
// rewardOf has a reward.
TEST_F(StoredRewardValues, LoginDaysOutsideTheCycleReadAsZero) {
    const struct {
        int stored, read;
    } cases[] = {{0, 0}, {3, 3}, {6, 6}, {7, 0}, {-1, 0}, {1000, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        store("LOGINDAYS", c.stored);
        EXPECT_EQ(FreeBoxLayer::readLoginDays(), c.read) << "stored " << c.stored;
    }
}

// Length and content both count: "9999999x" has eight characters but is still refused. The default
// 19000101 is itself eight digits, so isLaterDay accepts it and a damaged date lets the next valid
// day count as new.
TEST_F(StoredRewardValues, LoginDateNotEightDigitsReadsAsTheDefault) {
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {{"20261224", "20261224"}, {"", "19000101"},          {"2026-12-24", "19000101"},
                 {"1234567", "19000101"},  {"123456789", "19000101"}, {"9999999x", "19000101"}};
    for (const auto& c : cases) {
        store("LOGINDATE", std::string(c.stored));
        EXPECT_EQ(FreeBoxLayer::readLoginDate(), c.read) << "stored \"" << c.stored << "\"";
    }
}

TEST_F(StoredRewardValues, PrizesAddUpAndStopAtTheLargestInteger) {
    // Only 100 below the limit, so prize 3 has to be cut off at INT_MAX.
    DataManager::setHeroJinbi(INT_MAX - 100);
    FanPaiLayer::grantPrize(3);
    EXPECT_EQ(DataManager::getHeroJinbi(), INT_MAX);
    // The capped amount must reach the preference store as well, not just the value held by
    // DataManager.
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0), INT_MAX);
    DataManager::setHeroXueping(3);
    FanPaiLayer::grantPrize(1);
    EXPECT_EQ(DataManager::getHeroXueping(), 4);
    // A low start lets the exact size of prize 2 show: 10 + 2000 = 2010.
    DataManager::setHeroJinbi(10);
    FanPaiLayer::grantPrize(2);
    EXPECT_EQ(DataManager::getHeroJinbi(), 2010);
}

// Both kinds of count on their own labels: from the number shown (a count under way included)
// to the new one, nothing when it is already shown, and the number at once over a label that
// shows none.
TEST_F(StoredRewardValues, CountsRunFromTheNumberShown) {
    // from matters only in rows where counts is true; elsewhere its 0 is a filler and is not
    // checked.
    const struct {
        bool bitmap;
        const char* shown;
        int to;
        bool counts;
        int from;
    } cases[] = {
        {false, "500", 2500, true, 500}, {false, "2500", 2500, false, 0}, {false, "", 700, false, 0},
        {false, "12x", 700, false, 0},   {true, "-40", 60, true, -40},    {true, "60", 60, false, 0},
        {true, "abc", 9, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bitmap ? "bitmap " : "text ") + "\"" + c.shown + "\" to " +
                     std::to_string(c.to));
        // The two label classes are different types, so both branches are cast to their common
        // base for the conditional to compile. The bitmap flag then decides each cast back.
        qv::ui::Widget* label = c.bitmap ? static_cast<qv::ui::Widget*>(qv::ui::TextBMFont::create())
                                         : static_cast<qv::ui::Widget*>(qv::ui::Text::create());
        scene->addChild(label);
        if (c.bitmap)
            static_cast<qv::ui::TextBMFont*>(label)->setString(c.shown);
        else
            static_cast<qv::ui::Text*>(label)->setString(c.shown);
        auto text = [&] {
            return c.bitmap ? static_cast<qv::ui::TextBMFont*>(label)->getString()
                            : static_cast<qv::ui::Text*>(label)->getString();
        };
        int from = 0;
        bool counting = false;
        // countTo returns null when no count is started, either because the number is already
        // shown or because the label holds no number to start from.
        if (c.bitmap) {
            auto* a = BitmapLabelNumberChange::countTo(label, 1.2f, c.to);
            counting = a != nullptr;
            if (a) from = a->getFrom();
        } else {
            auto* a = LabelNumberChange::countTo(label, 1.2f, c.to);
            counting = a != nullptr;
            if (a) from = a->getFrom();
        }
        EXPECT_EQ(counting, c.counts);
        if (c.counts) {
            EXPECT_EQ(from, c.from);
        }
        // The 80 ticks have to outlast the 1.2 second count. Rows without a count pass through
        // here too, so "12x" must also end up as 700.
        frames(80);
        EXPECT_EQ(text(), std::to_string(c.to));
    }
    // A new count over one under way starts where the first one had got to.
    auto* label = qv::ui::Text::create();
    scene->addChild(label);
    label->setString("0");
    LabelNumberChange::countTo(label, 1.2f, 1000);
    // Long enough for the count to move, short enough not to finish. The two assertions on shown
    // below stop the test if that no longer holds, since a start of 0 or 1000 would prove nothing.
    frames(36);
    int shown = 0;
    ASSERT_TRUE(LabelNumberChange::shownValue(label, shown));
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 1000);
    auto* again = LabelNumberChange::countTo(label, 1.2f, 5000);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFrom(), shown);
    // The new count must replace the old one. Two running together would both write to the label,
    // one heading for 1000 and the other for 5000.
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
}
