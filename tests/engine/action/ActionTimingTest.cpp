// Frame-exact timing of intervals, sequences, spawns and repeats at 60 frames a second.
#include <cmath>
#include <vector>

#include "ActionFixture.h"

using namespace qv;

namespace {

using ActionTiming = ActionFixture;

// A delay of d seconds followed by a call-back: the call-back runs on the frame that reaches d,
// including long delays where 1/60 s steps accumulate rounding.
TEST_F(ActionTiming, CallFuncAfterDelayRunsOnTheFrameThatReachesTheDelay) {
    struct Case {
        float delay;
        int frame;
    } cases[] = {{0.1f, 6},  {0.25f, 15}, {0.3f, 18},   {0.7f, 42},
                 {1.0f, 60}, {1.2f, 72},  {10.0f, 600}, {40.0f, 2400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        int firedOn = -1, frame = 0;
        node->runAction(
            Sequence::create({DelayTime::create(c.delay), CallFunc::create([&] { firedOn = frame; })}));
        while (frame < c.frame + 5 && firedOn < 0) {
            ++frame;
            tick();
        }
        EXPECT_EQ(firedOn, c.frame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, IntervalFinishesOnTheFrameThatReachesItsDuration) {
    struct Case {
        float duration;
        int frames;
    } cases[] = {{0.3f, 18}, {0.35f, 21}, {0.5f, 30}, {0.06f, 4}, {1.0f / 60, 1}, {0.0f, 1}, {2.6f, 156}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        node->setPosition(0, 0);
        node->runAction(MoveTo::create(c.duration, Vec2(100, 0)));
        EXPECT_EQ(framesUntilIdle(node), c.frames);
        EXPECT_EQ(node->getPositionX(), 100.0f);
    }
}

// The time that overflows the first member in a frame goes to the second in the same frame.
TEST_F(ActionTiming, SequenceHandsOverflowToTheNextMemberInTheSameFrame) {
    node->runAction(
        Sequence::create({MoveBy::create(0.51f, Vec2(60, 0)), MoveBy::create(0.51f, Vec2(0, 51))}));
    for (int f = 1; f <= 30; ++f) {
        tick();
        ASSERT_NEAR(node->getPositionX(), 60.0 * (f / 60.0) / 0.51, 1e-3) << "frame " << f;
        ASSERT_EQ(node->getPositionY(), 0.0f) << "frame " << f;
    }
    tick();  // frame 31: 0.51667 s, 0.00667 s into the second move
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_NEAR(node->getPositionY(), 51.0 * (31 / 60.0 - 0.51) / 0.51, 1e-3);
    EXPECT_EQ(framesUntilIdle(node), 62 - 31);  // 1.02 s
    EXPECT_EQ(node->getPosition(), Vec2(60, 51));
}

TEST_F(ActionTiming, InstantMembersRunAtTheirExactPoint) {
    std::vector<int> fired;
    int frame = 0;
    auto mark = [&](int id) {
        return CallFunc::create([&fired, &frame, id] { fired.push_back(id * 1000 + frame); });
    };
    // Nested the way game code builds chains: the inner sequence ends exactly where the outer's
    // second delay starts.
    node->runAction(
        Sequence::create({mark(1), Sequence::create({DelayTime::create(0.1f), mark(2)}),
                          DelayTime::create(0.1f), mark(3), mark(4), DelayTime::create(0.05f), mark(5)}));
    while (node->getNumberOfRunningActions() > 0 && frame < 100) {
        ++frame;
        tick();
    }
    EXPECT_EQ(fired, (std::vector<int>{1001, 2006, 3012, 4012, 5015}));
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestMember) {
    int calls = 0;
    node->runAction(Spawn::create({MoveBy::create(0.5f, Vec2(30, 0)), ScaleTo::create(1.0f, 2.0f),
                                   CallFunc::create([&] { ++calls; })}));
    tick();
    EXPECT_EQ(calls, 1);
    tick(29);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);
    EXPECT_EQ(calls, 1);
}

// Each pass of a repeat ends on its end value before the next one starts, the inner action
// runs exactly `times` times, also when a pass is shorter than a frame.
TEST_F(ActionTiming, RepeatRunsExactlyTimesPassesEachEndingOnItsEndValue) {
    std::vector<float> ends;
    auto record = CallFuncN::create([&](Node* n) { ends.push_back(n->getPositionX()); });
    node->runAction(Repeat::create(Sequence::create({MoveTo::create(0.23f, Vec2(100, 0)), record,
                                                     MoveTo::create(0.23f, Vec2(0, 0)), record->clone()}),
                                   3));
    EXPECT_EQ(framesUntilIdle(node), 83);  // 1.38 s
    EXPECT_EQ(ends, (std::vector<float>{100, 0, 100, 0, 100, 0}));

    struct Case {
        float passSeconds;
        unsigned times;
        int frames;
    } cases[] = {{0.004f, 10, 3}, {0.1f, 5, 30}, {0.0f, 4, 1}, {1.0f / 60, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passSeconds);
        int count = 0;
        node->setPosition(0, 0);
        node->runAction(Repeat::create(
            Sequence::create({MoveBy::create(c.passSeconds, Vec2(1, 0)), CallFunc::create([&] { ++count; })}),
            c.times));
        EXPECT_EQ(framesUntilIdle(node), c.frames);
        EXPECT_EQ(count, (int)c.times);
        EXPECT_EQ(node->getPositionX(), (float)c.times);
    }
}

// The start button's pulse: fade in over 2 s, fade out over 0.6 s, for ever.
TEST_F(ActionTiming, RepeatForeverRestartsOnTheFrameAPassEnds) {
    int passes = 0;
    node->setOpacity(0);
    node->runAction(RepeatForever::create(Sequence::create(
        {FadeIn::create(2.0f), FadeOut::create(0.6f), CallFunc::create([&] { ++passes; })})));
    tick(120);
    EXPECT_EQ(node->getOpacity(), 255);
    tick(36);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(passes, 1);
    tick(156 * 9);
    EXPECT_EQ(passes, 10);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, SpeedScalesTheFrameTime) {
    node->runAction(Speed::create(MoveBy::create(1.0f, Vec2(60, 0)), 2.0f));
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

// Game code derives its own timed actions; they see progress from just above 0 up to exactly 1.
class ProgressRecorder : public ActionInterval {
public:
    static ProgressRecorder* create(float d, std::vector<float>* out) {
        auto* a = new ProgressRecorder();
        a->initWithDuration(d);
        a->out_ = out;
        a->autorelease();
        return a;
    }
    void update(float t) override { out_->push_back(t); }
    ProgressRecorder* clone() const override { return create(duration_, out_); }

private:
    std::vector<float>* out_ = nullptr;
};

TEST_F(ActionTiming, DerivedIntervalSeesEveryFrameAndEndsAtOne) {
    std::vector<float> seen;
    node->runAction(ProgressRecorder::create(0.1f, &seen));
    tick(10);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen.front(), 1.0f / 6, 1e-4);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 1.0f);
}

}  // namespace
