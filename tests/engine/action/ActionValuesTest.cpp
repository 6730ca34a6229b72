// End values, easing curves, splines, blinking, clone and reverse.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"

using namespace qv;

namespace {

using ActionValues = ActionFixture;

// Awkward starts and durations that are not whole frames: the last step must still land on
// the end value itself, not on start + delta * t rounded.
TEST_F(ActionValues, EveryActionLandsExactlyOnItsEndValue) {
    // The action comes from a factory, not a ready object, so it is created just before it runs.
    // Frames ticked for earlier cases drain the autorelease pool and could free an action made up
    // front.
    struct Case {
        std::string name;
        std::function<void(Node*)> prepare;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // The cases share one node and run in this order, so prepare sets the property its own check
    // depends on; other properties carry over from earlier cases. Two end values are not the plain
    // argument: RotateTo from 350 to 10 turns +20 and stops at 370, and TintBy on 100 gives 300
    // clamped to 255 for red and 100 - 50 = 50 for green.
    std::vector<Case> cases = {
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, -7.3f); },
         [] { return MoveTo::create(0.37f, Vec2(0.3f, 123.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 123.7f)); }},
        {"MoveBy", [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveBy::create(0.41f, Vec2(-30, 5)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-20, 25)); }},
        {"JumpTo", [](Node* n) { n->setPosition(0, 0); },
         [] { return JumpTo::create(0.5f, Vec2(80, 10), 40, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(80, 10)); }},
        {"ScaleTo", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleTo::create(0.33f, 1.1f, 2.3f); },
         [](Node* n) {
             // Exact comparison is the point here: 0.7f plus a scaled delta may miss 1.1f by a
             // rounding error, which a tolerance would hide.
             EXPECT_EQ(n->getScaleX(), 1.1f);
             EXPECT_EQ(n->getScaleY(), 2.3f);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return ScaleBy::create(0.2f, 2.0f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 3.0f); }},
        {"RotateTo short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(0.3f, 10); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370); }},
        {"RotateTo", [](Node* n) { n->setRotation(30); }, [] { return RotateTo::create(0.3f, 100); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 100.0f); }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(0.3f, -720); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -690.0f); }},
        {"FadeIn", [](Node* n) { n->setOpacity(3); }, [] { return FadeIn::create(0.55f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(0.55f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(0.05f, 77); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B(255, 255, 255)); },
         [] { return TintTo::create(0.3f, 12, 200, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(12, 200, 0)); }},
        {"TintBy clamps", [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] { return TintBy::create(0.3f, 200, -50, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 50, 100)); }},
        {"Place", [](Node* n) { n->setPosition(0, 0); }, [] { return Place::create(Vec2(5, 6)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 6)); }},
        {"Hide", [](Node* n) { n->setVisible(true); }, [] { return Hide::create(); },
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"ToggleVisibility", [](Node* n) { n->setVisible(false); }, [] { return ToggleVisibility::create(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"EaseBackInOut MoveTo", [](Node* n) { n->setPosition(0, 1152); },
         [] { return EaseBackInOut::create(MoveTo::create(0.06f, Vec2(0, 0))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
        {"EaseSineOut MoveTo", [](Node* n) { n->setPosition(13.3f, 2); },
         [] { return EaseSineOut::create(MoveTo::create(0.4f, Vec2(77.7f, 91.1f))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(77.7f, 91.1f)); }},
        {"EaseElasticOut ScaleTo", [](Node* n) { n->setScale(0); },
         [] { return EaseElasticOut::create(ScaleTo::create(0.5f, 1.3f)); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 1.3f); }},
        {"Sequence of eased moves", [](Node* n) { n->setPosition(0, 0); },
         [] {
             // The second move starts where the first one ended, so its x delta is 0 and x must
             // still read exactly 0.7f at the end.
             return Sequence::create({EaseSineIn::create(MoveTo::create(0.3f, Vec2(0.7f, 0))),
                                      EaseBackOut::create(MoveTo::create(0.21f, Vec2(0.7f, 0.9f)))});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.7f, 0.9f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(node);
        node->runAction(c.make());
        // Instant actions such as Place and Hide must also count at least one frame. ASSERT leaves
        // the whole test, because a check on an unfinished action would mean nothing.
        ASSERT_GT(framesUntilIdle(node, 1000), 0);
        c.check(node);
    }
}

TEST(Tween, CurvesKeepTheirFixedPointsAndShapes) {
    // Wrapping the curves as float(float) lets those with a second argument, such as easeIn and
    // elasticIn, share one loop with the plain ones.
    struct Curve {
        const char* name;
        std::function<float(float)> f;
    } curves[] = {
        {"easeIn 2", [](float t) { return tween::easeIn(t, 2); }},
        {"easeOut 3", [](float t) { return tween::easeOut(t, 3); }},
        {"easeInOut 2", [](float t) { return tween::easeInOut(t, 2); }},
        {"sineIn", tween::sineIn},
        {"sineOut", tween::sineOut},
        {"sineInOut", tween::sineInOut},
        {"backIn", tween::backIn},
        {"backOut", tween::backOut},
        {"backInOut", tween::backInOut},
        {"exponentialIn", tween::exponentialIn},
        {"exponentialOut", tween::exponentialOut},
        {"exponentialInOut", tween::exponentialInOut},
        {"elasticIn", [](float t) { return tween::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return tween::elasticOut(t, 0.3f); }},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        // An action relies on these two points: 0 at the start avoids a jump in the first frame,
        // and 1 at the end puts the target on its end value.
        EXPECT_NEAR(c.f(0), 0, 1e-6);
        EXPECT_NEAR(c.f(1), 1, 1e-6);
    }
    // Half-way values tell the curves apart, which the end points cannot: sineIn gives about
    // 0.293, sineOut about 0.707 and sineInOut 0.5.
    EXPECT_NEAR(tween::sineIn(0.5f), 1 - std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(tween::sineOut(0.5f), std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(tween::sineInOut(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(tween::easeInOut(0.5f, 3), 0.5f, 1e-6);
    EXPECT_NEAR(tween::easeIn(0.5f, 2), 0.25f, 1e-6);
    // Back curves pull back before they go (in) and overshoot before they settle (out).
    EXPECT_LT(tween::backIn(0.2f), 0);
    EXPECT_GT(tween::backOut(0.8f), 1);
    EXPECT_NEAR(tween::backInOut(0.5f), 0.5f, 1e-6);
    EXPECT_LT(tween::backInOut(0.1f), 0);
    EXPECT_GT(tween::backInOut(0.9f), 1);
    // The in-out overshoot (1.70158 × 1.525) pulls back about 10 % at its deepest.
    float lowest = 0;
    // Scanning t from 0 to 0.5 is enough, since the dip lies in the first half. Steps of 0.001 are
    // fine enough for the 2e-3 tolerance below.
    for (int i = 0; i <= 500; ++i) lowest = std::min(lowest, tween::backInOut(i / 1000.0f));
    EXPECT_NEAR(lowest, -0.0999f, 2e-3);
    // Symmetry of the in-out curves.
    for (float t : {0.1f, 0.3f, 0.45f}) {
        // The curve is point-symmetric about (0.5, 0.5), so a dip to -0.1 at t pairs with an
        // overshoot to 1.1 at 1 - t and the two add up to 1.
        EXPECT_NEAR(tween::backInOut(t) + tween::backInOut(1 - t), 1, 1e-5);
        EXPECT_NEAR(tween::sineInOut(t) + tween::sineInOut(1 - t), 1, 1e-5);
    }
}

// The eased move follows its curve frame by frame (the riding-off move of the tutorial).
TEST_F(ActionValues, EasedMoveFollowsItsCurveEachFrame) {
    // MoveTo starts from the node's current position, so the expected values below hold because
    // the node begins at x 0.
    node->runAction(EaseSineIn::create(MoveTo::create(0.5f, Vec2(100, 0))));
    // 0.5 s is 30 frames. The loop stops at 29 to leave the landing frame for the exact check; at
    // frame 15 the node is near 29.3, not 50.
    for (int f = 1; f < 30; ++f) {
        tick();
        ASSERT_NEAR(node->getPositionX(), 100 * tween::sineIn(f / 30.0f), 1e-3) << "frame " << f;
    }
    tick();
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

// Builds a fresh closed track: a, then eight points twice, then a again, 1 + 2 × 8 + 1 = 18 in
// all. Equal first and last points let a repeating spline wrap without a jump.
PointArray* track() {
    // The 18 does not add points by itself: after 18 calls to addControlPoint the count is 18, not
    // 36.
    PointArray* p = PointArray::create(18);
    const Vec2 a(640, 103), b(666.7f, 167), c(666.7f, 71), d(685.7f, 103);
    p->addControlPoint(a);
    for (int i = 0; i < 2; ++i)
        for (const Vec2& v : {b, a, c, a, b, d, c, d}) p->addControlPoint(v);
    p->addControlPoint(a);
    return p;
}

TEST_F(ActionValues, SplinesPassThroughEveryControlPoint) {
    // Tension bends the path between control points but must not move the points themselves, so
    // the same checks hold for all three values.
    for (float tension : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(tension);
        PointArray* points = track();
        ASSERT_EQ(points->count(), 18u);
        auto* spline = CardinalSplineTo::create(40, points, tension);
        // The spline is driven by hand with startWithTarget, update and stop instead of runAction,
        // so exact times can be sampled without ticking frames.
        spline->startWithTarget(node);
        const size_t n = points->count();
        for (size_t k = 0; k < n; ++k) {
            // Segments take equal shares of the time whatever their length: 18 points make 17
            // segments, so point 2 is due at 2 / 17.
            spline->update((float)k / (float)(n - 1));
            Vec2 want = points->getControlPointAtIndex((long)k);
            EXPECT_NEAR(node->getPositionX(), want.x, 2e-3) << "point " << k;
            EXPECT_NEAR(node->getPositionY(), want.y, 2e-3) << "point " << k;
        }
        spline->update(1.0f);
        EXPECT_EQ(node->getPosition(), points->getControlPointAtIndex((long)n - 1));
        // Ends this run before the next tension starts a new spline on the same node.
        spline->stop();
    }
}

TEST_F(ActionValues, SplineSegmentMidpointIsTheCatmullRomPoint) {
    PointArray* p = PointArray::create();
    for (Vec2 v : {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100), Vec2(0, 100)}) p->addControlPoint(v);
    // Four points make three segments, so time 0.5 is the middle of the second one. The duration
    // of 3 has no effect here, because update takes the normalised time.
    auto* spline = CatmullRomTo::create(3, p);
    spline->startWithTarget(node);
    // Middle of segment 1 → 2: 0.5 (p1 + p2) + s / 8 (p1 + p2 - p0 - p3), s = (1 - tension) / 2.
    spline->update(0.5f);
    // With tension 0.5, s is 0.25. In x that is 0.5 × 200 + 0.25 / 8 × (200 - 0) = 106.25; in y
    // the second term is 100 - 100 = 0, which leaves 50.
    EXPECT_NEAR(node->getPositionX(), 106.25f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3);
    spline->stop();
}

// The hovering enemy: a 40 s Catmull-Rom loop for ever; every loop ends where it started.
TEST_F(ActionValues, LoopingTrackReturnsToItsStartEveryPass) {
    PointArray* points = track();
    node->setPosition(points->getControlPointAtIndex(0));
    node->runAction(RepeatForever::create(CatmullRomTo::create(40, points)));
    // 1200 frames are 20 s, half a pass. That is 8.5 segments in, between d and b, well away from
    // the start at x 640.
    tick(1200);
    EXPECT_GT(node->getPosition().distance(points->getControlPointAtIndex(0)), 1.0f);
    tick(1200);
    EXPECT_NEAR(node->getPositionX(), 640, 1e-2);
    EXPECT_NEAR(node->getPositionY(), 103, 1e-2);
    // A second full pass shows that the wrap neither shifts the track nor adds up an error.
    tick(2400);
    EXPECT_NEAR(node->getPositionX(), 640, 1e-2);
    EXPECT_NEAR(node->getPositionY(), 103, 1e-2);
}

TEST_F(ActionValues, CatmullRomByRunsOffsetsFromTheStartAndReversesBack) {
    PointArray* p = PointArray::create();
    for (Vec2 v : {Vec2(0, 0), Vec2(50, 20), Vec2(100, 0)}) p->addControlPoint(v);
    node->setPosition(10, 10);
    // The points are offsets from where the node stands when the action starts. With a start of
    // (10, 10), the middle point (50, 20) is reached at (60, 30) after 15 of the 30 frames.
    auto* by = CatmullRomBy::create(0.5f, p);
    // The reverse is made before the forward run has started, so it cannot depend on a start
    // position recorded by it. It begins at (110, 10) and must return to (10, 10).
    node->runAction(Sequence::create({by, by->reverse()}));
    tick(15);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    tick(15);
    EXPECT_EQ(node->getPosition(), Vec2(110, 10));
    tick(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionValues, BlinkTogglesAndRestoresTheOriginalVisibility) {
    // The card flip: 5 blinks in 1 s.
    int changes = 0;
    // Matches the node's visibility before the action, so hiding it counts as the first change.
    bool last = true;
    node->runAction(Blink::create(1.0f, 5));
    for (int f = 0; f < 60; ++f) {
        tick();
        if (node->isVisible() != last) ++changes;
        last = node->isVisible();
    }
    // A blink takes 12 frames and changes visibility twice, once to hide and once to show, so five
    // blinks give 10.
    EXPECT_EQ(changes, 10);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Starting hidden separates restoring the original state from simply showing the node at the
    // end.
    node->setVisible(false);
    node->runAction(Blink::create(1.0f, 5));
    tick(60);
    EXPECT_FALSE(node->isVisible());

    // Stopped in a hidden phase: the original visibility comes back.
    node->setVisible(true);
    // A single blink lasts the full 60 frames, so frame 10 falls well inside its hidden phase.
    node->runAction(Blink::create(1.0f, 1));
    tick(10);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionValues, CloneRunsIndependentlyAndReverseUndoes) {
    auto* other = Node::create();
    scene->addChild(other);
    // The members last 0.3 + 0.2 + 0.1 + 0.1 = 0.7 s, or 42 frames, the figure behind the tick
    // counts below.
    auto* seq = Sequence::create({MoveBy::create(0.3f, Vec2(30, 0)), ScaleBy::create(0.2f, 2.0f),
                                  RotateBy::create(0.1f, 45), FadeOut::create(0.1f)});
    RefPtr<Sequence> rev(seq->reverse());  // kept past the frame's autorelease drain
    ASSERT_TRUE(rev);
    EXPECT_FLOAT_EQ(rev->getDuration(), seq->getDuration());
    node->runAction(seq);
    tick(10);
    // Cloned while the original is 10 frames into its move: the copy must start from the beginning
    // and not take over that progress.
    other->runAction(seq->clone());
    // 10 + 32 = 42 frames finish the original, while the clone has run 32 and needs the 10 ticked
    // further down.
    tick(32);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getRotation(), 45.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    tick(10);
    EXPECT_EQ(other->getPosition(), Vec2(30, 0));
    EXPECT_EQ(other->getScale(), 2.0f);
    EXPECT_EQ(other->getOpacity(), 0);

    // The reverse plays the inverted members from last to first, so it needs the end state left by
    // the forward run: opacity 0, rotation 45, scale 2 and x 30.
    node->runAction(rev.get());
    EXPECT_EQ(framesUntilIdle(node), 42);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getOpacity(), 255);

    // Shorter members of a reversed spawn end together with the longest one.
    node->runAction(
        Spawn::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))})->reverse());
    tick(24);
    // After 24 of 30 frames the long move is at -10 × 24 / 30 = -8. The short one lasts 6 frames
    // and has waited until now, so y is still exactly 0.
    EXPECT_NEAR(node->getPositionX(), -8, 1e-4);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    tick(6);
    EXPECT_EQ(node->getPosition(), Vec2(-10, -10));
}

// A move stacks with position changes made by others while it runs (a shake, a push).
TEST_F(ActionValues, MoveByStacksWithOutsideChanges) {
    node->runAction(MoveBy::create(0.5f, Vec2(60, 0)));
    tick(15);
    // Half-way through, x is kept and y is set from outside. A move that rewrote start + delta × t
    // from its first start would pull y back to 0; the end must be (60, 40).
    node->setPosition(node->getPositionX(), 40);
    tick(15);
    EXPECT_EQ(node->getPosition(), Vec2(60, 40));
}

}  // namespace
