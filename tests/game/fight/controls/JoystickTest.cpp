// The steering stick on its own and with the controls layer and a rider but no fight around
// them: knob positions for keys and touches, the rim, the direction, and the way a key press
// travels one way from the layer to the rider.
#include "event/Event.h"
#include "fight/ControlLayer.h"
#include "fight/Joystick.h"
#include "game/fight/actors/ActorFixture.h"

namespace {
Joystick stickAt(const qv::Vec2& c, float r) {
    Joystick s;
    s.setGeometry(c, r);
    return s;
}
}  // namespace

TEST(Joystick, DirectionKeysPutTheKnobOneRadiusOut) {
    using namespace qv::KeyCode;
    const Joystick s = stickAt({100, 80}, 40);
    struct Case {
        int key;
        qv::Vec2 knob;
    };
    const Case cases[] = {
        {LEFT_ARROW, {60, 80}}, {DPAD_LEFT, {60, 80}}, {RIGHT_ARROW, {140, 80}}, {DPAD_RIGHT, {140, 80}},
        {UP_ARROW, {100, 120}}, {DPAD_UP, {100, 120}}, {DOWN_ARROW, {100, 40}},  {DPAD_DOWN, {100, 40}},
        {ENTER, {100, 80}},     {BACK, {100, 80}},
    };
    for (const Case& c : cases) EXPECT_EQ(s.knobForKey(c.key), c.knob) << c.key;
}

TEST(Joystick, KnobStaysInsideTheRimAndAnyOffsetSteersAtFullSpeed) {
    Joystick s = stickAt({0, 0}, 50);
    EXPECT_EQ(s.knob, qv::Vec2(0, 0));
    EXPECT_EQ(s.direction(), qv::Vec2(0, 0));
    struct Case {
        qv::Vec2 touch, knob, direction;
        bool inside;
    };
    const Case cases[] = {
        {{30, 40}, {30, 40}, {0.6f, 0.8f}, true},      // on the rim exactly
        {{300, 400}, {30, 40}, {0.6f, 0.8f}, false},   // far out: on the rim
        {{0, -2}, {0, -2}, {0, -1}, true},             // a small offset is full speed
        {{0.00005f, 0}, {0.00005f, 0}, {0, 0}, true},  // within the threshold: no direction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.contains(c.touch), c.inside) << c.touch.x;
        s.moveKnob(s.clampToRim(c.touch));
        EXPECT_NEAR(s.knob.x, c.knob.x, 1e-4) << c.touch.x;
        EXPECT_NEAR(s.knob.y, c.knob.y, 1e-4) << c.touch.x;
        EXPECT_NEAR(s.direction().x, c.direction.x, 1e-4) << c.touch.x;
        EXPECT_NEAR(s.direction().y, c.direction.y, 1e-4) << c.touch.x;
    }
}

class JoystickControls : public ActorFixture {};

// No fight scene: the layer, the stick and the rider are enough to steer.
TEST_F(JoystickControls, KeyPressSteersTheRiderWithoutAFight) {
    Joystick stick = stickAt({100, 80}, 40);
    ControlLayer* controls = ControlLayer::create(stick);
    ASSERT_NE(controls, nullptr);
    scene->addChild(controls);
    Hero* rider = makeHero();
    rider->followJoystick(stick);
    controls->setRider(rider);
    int steerStarts = 0;
    controls->onSteerStart = [&] { ++steerStarts; };

    controls->pressedKeyCode(qv::KeyCode::DPAD_UP);
    EXPECT_TRUE(stick.held);
    EXPECT_EQ(rider->direction, qv::Vec2(0, 1));
    EXPECT_TRUE(rider->canHeroMove());
    // A second key while the first is held is ignored.
    controls->pressedKeyCode(qv::KeyCode::LEFT_ARROW);
    EXPECT_EQ(stick.knob, qv::Vec2(100, 120));
    EXPECT_EQ(steerStarts, 1);

    controls->releaseKeyCode(qv::KeyCode::LEFT_ARROW);
    EXPECT_FALSE(stick.held);
    EXPECT_EQ(stick.knob, stick.centre);
    EXPECT_FALSE(rider->canHeroMove());

    // Once detached (its fight is going) the layer no longer touches the stick or the rider.
    controls->detach();
    controls->pressedKeyCode(qv::KeyCode::RIGHT_ARROW);
    EXPECT_FALSE(stick.held);
    EXPECT_EQ(stick.knob, stick.centre);
}
