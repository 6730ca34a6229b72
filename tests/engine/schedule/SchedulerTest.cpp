#include <gtest/gtest.h>

#include <vector>

#include "director/Director.h"
#include "scene/Scene.h"
#include "schedule/Scheduler.h"

using namespace qv;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::reset(); }
    // Frame numbers (1-based) on which `fired` grew, over `frames` frames.
    std::vector<int> run(int frames, const int& fired) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            int before = fired;
            Director::getInstance()->tick();
            // A frame is listed once for each firing, so a callback that runs twice in one frame
            // shows up as a repeated number.
            for (int k = before; k < fired; ++k) at.push_back(f);
        }
        return at;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTest, IntervalsDoNotDriftOver600Frames) {
    // Every firing lands exactly on the frame its multiple of the interval is reached.
    for (float interval : {0.1f, 0.6f, 8.0f}) {
        SCOPED_TRACE(interval);
        // A new director, scene and node for each interval, so no earlier timer is left to write
        // to the previous pass's counter.
        SetUp();
        int fired = 0;
        node->schedule([&](float) { ++fired; }, interval, "t");
        std::vector<int> at = run(600, fired);
        // Rounded because 0.1f and 0.6f are not exact. The steps are 6, 36 and 480 frames, which
        // gives 100, 16 and 1 firings.
        int step = (int)std::lround(interval * 60);
        ASSERT_EQ((int)at.size(), 600 / step);
        for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], step * (int)(i + 1));
    }
}

TEST_F(SchedulerTest, RepeatDelayAndOnce) {
    struct Case {
        const char* what;
        float interval;
        // Counts the runs after the first, so 2 means three calls.
        unsigned repeat;
        // A delay above zero replaces the first interval: 0.5 s gives frame 30, then steps of 0.1
        // s give 36 and 42.
        float delay;
        std::vector<int> frames;
    } cases[] = {
        {"repeat 2 after 0.5 s", 0.1f, 2, 0.5f, {30, 36, 42}},
        {"repeat 0 is once", 0.1f, 0, 0, {6}},
        {"interval 0 every frame, 3 times", 0, 2, 0, {1, 2, 3}},
        {"once after 1 s", 0, 0, 1.0f, {60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "t");
        EXPECT_EQ(run(120, fired), c.frames);
        // A timer that has used up its repeats must also free its key.
        EXPECT_FALSE(node->isScheduled("t"));
    }
    SetUp();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.25f, "once");
    EXPECT_EQ(run(60, fired), std::vector<int>{15});
}

TEST_F(SchedulerTest, UnscheduleInsideTheCallBackAndRescheduleByKey) {
    int fired = 0;
    node->schedule(
        [&](float) {
            if (++fired == 2) node->unschedule("t");
        },
        0, "t");
    EXPECT_EQ(run(10, fired), (std::vector<int>{1, 2}));

    // A one-shot that schedules itself again runs once per delay.
    int again = 0;
    // The callback refers to itself by reference, so this variable must live as long as the timer
    // can fire.
    std::function<void(float)> cb = [&](float) {
        ++again;
        node->scheduleOnce(cb, 0.1f, "again");
    };
    node->scheduleOnce(cb, 0.1f, "again");
    run(36, again);
    // A delay of 6 frames fits six times into 36. Five is accepted too, as when each new delay
    // starts a frame late: 6, 13, 20, 27, 34.
    EXPECT_GE(again, 5);
    EXPECT_LE(again, 6);
}

TEST_F(SchedulerTest, PausedAndRemovedTargetsDoNotFire) {
    int fired = 0, updates = 0;
    node->schedule([&](float) { ++fired; }, 0, "t");
    node->pause();
    run(5, fired);
    EXPECT_EQ(fired, 0);
    node->resume();
    run(1, fired);
    EXPECT_EQ(fired, 1);
    // Leaving the scene without cleanup must silence the timer as well.
    node->removeFromParentAndCleanup(false);
    run(5, fired);
    EXPECT_EQ(fired, 1);
    (void)updates;
}

// A clear forgets every pause and every timer: a node paused before it runs what it schedules
// after, and a node that scheduled before it is unscheduled without harm.
TEST_F(SchedulerTest, AClearForgetsPausesAndOwners) {
    Scheduler* s = Director::getInstance()->getScheduler();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0, "old");
    node->pause();
    ASSERT_TRUE(s->isTargetPaused(node));
    s->clear();
    EXPECT_FALSE(s->isTargetPaused(node));
    EXPECT_EQ(s->timerCount(), 0u);
    node->schedule([&](float) { ++fired; }, 0, "new");
    run(2, fired);
    EXPECT_EQ(fired, 2);
    node->unscheduleAllCallbacks();
    run(2, fired);
    EXPECT_EQ(fired, 2);
    // Global timers keep their own books.
    s->scheduleGlobal([&](float) { ++fired; }, 0, "g");
    s->pauseTarget(nullptr);
    EXPECT_TRUE(s->isTargetPaused(nullptr));
    s->clear();
    EXPECT_FALSE(s->isTargetPaused(nullptr));
}

namespace {
// Writes its name into a shared list on each update.
class Updater : public Node {
public:
    static Updater* make(std::vector<char>* log, char name) {
        auto* u = new Updater();
        u->autorelease();
        u->log_ = log;
        u->name_ = name;
        return u;
    }
    void update(float) override { log_->push_back(name_); }

private:
    std::vector<char>* log_ = nullptr;
    char name_ = 0;
};
}  // namespace

// Updates run by priority, then in scheduling order, however they arrive: some before the first
// frame, some between frames, one moved to another priority.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    std::vector<char> log;
    struct Case {
        char name;
        int priority;
    };
    auto add = [&](const Case& c) {
        Updater* u = Updater::make(&log, c.name);
        scene->addChild(u);
        u->scheduleUpdateWithPriority(c.priority);
        return u;
    };
    for (const Case& c : {Case{'a', 0}, Case{'b', -1}, Case{'c', 5}, Case{'d', 0}}) add(c);
    Director::getInstance()->tick();
    EXPECT_EQ(std::string(log.begin(), log.end()), "badc");
    log.clear();
    Updater* e = add({'e', -1});
    for (const Case& c : {Case{'f', 5}, Case{'g', -2}}) add(c);
    e->scheduleUpdateWithPriority(6);
    Director::getInstance()->tick();
    EXPECT_EQ(std::string(log.begin(), log.end()), "gbadcfe");
}
