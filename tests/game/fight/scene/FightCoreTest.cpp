// The fight's frame loop: road segments and scrolling, joystick and key steering, the automatic
// attack and gun, the pause panel from the Back key.
#include <cmath>

#include "game/fight/FightFixture.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/ControlLayer.h"
#include "screenkit/KeyCodeHelper.h"
#include "scene/Label.h"
#include "ui/Widget.h"

namespace {
// True once the fight has a first road segment with its map read. The tests that need real
// scrolling skip when it is false, since the road's movement cannot be judged without a map. The
// null checks come first because a fight may have no segment at all.
bool roadLoaded(const FightScene* f) { return f && f->roadMapA && f->roadMapA->isLoaded() && !f->roadBroken; }
}  // namespace

TEST_F(FightFixture, RoadSegmentsFollowTheRepeatGroups) {
    // The task is changed before startFight, so the fight is built from these road groups.
    TaskRecord& t = plainTask();
    t.roadMapNumber = {1, 2};
    t.roadMapRepeat = {3, 1};
    t.roadMapCount = 2;
    ASSERT_NE(startFight(), nullptr);
    if (!roadLoaded(fight)) GTEST_SKIP() << "road map map/scene1_4.tmx is not in the asset pack yet";
    // Eight segments are two full rounds of 3 + 1, so the return to the first group is checked
    // too.
    ASSERT_TRUE(runUntil([&] { return fight->roadSegmentLog.size() >= 8; }, 20000));
    // Copied out and cut to eight, as the log may already hold more.
    const std::vector<int> first8(fight->roadSegmentLog.begin(), fight->roadSegmentLog.begin() + 8);
    EXPECT_EQ(first8, (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 2}));
}

TEST_F(FightFixture, RoadSegmentIsBuiltNearTheRightEdgeAndDroppedPastTheLeft) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    if (!roadLoaded(fight)) GTEST_SKIP() << "road map map/scene1_4.tmx is not in the asset pack yet";
    const float W = fight->visibleSize.width;
    // Until the first segment's right edge comes within 1.1 W there is only one segment.
    while (fight->roadMapA &&
           fight->roadMapA->getPositionX() + fight->roadWidth - fight->roadSpeed >= 1.1f * W) {
        // The loop condition subtracts roadSpeed to look one frame ahead, so in here the second
        // segment must still be absent.
        EXPECT_EQ(fight->roadMapB, nullptr);
        frames(1);
    }
    // This is the frame that takes the right edge below the limit and must add the second segment.
    // With W = 800 the limit is 880.
    frames(1);
    ASSERT_NE(fight->roadMapB, nullptr);
    EXPECT_LT(fight->roadMapA->getPositionX() + fight->roadWidth, 1.1f * W);
    // The old segment leaves once its right edge is 0.1 W past the left edge.
    ASSERT_TRUE(runUntil([&] { return fight->roadMapA == nullptr; }, 5000));
    EXPECT_LT(fight->roadMapB->getPositionX(), 1.1f * W);
}

TEST_F(FightFixture, RoadSpeedZeroScrollsNothing) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    // Set after the start, so the maps are already in place and only their movement is stopped.
    fight->roadSpeed = 0;
    // A missing map gets a value far outside the screen, so a map that appears or vanishes also
    // shows up as a difference.
    const auto x = [](qv::Node* n) { return n ? n->getPositionX() : -12345.0f; };
    const float road = x(fight->roadMapA), far = x(fight->farMapA), remote = x(fight->remoteMapA),
                farB = x(fight->farMapB);
    const size_t segments = fight->roadSegmentLog.size();
    frames(300);
    EXPECT_EQ(x(fight->roadMapA), road);
    EXPECT_EQ(x(fight->farMapA), far);
    EXPECT_EQ(x(fight->farMapB), farB);
    EXPECT_EQ(x(fight->remoteMapA), remote);
    EXPECT_EQ(fight->roadMapB, nullptr);
    // No new entry either: segments are added by scrolling, not by time.
    EXPECT_EQ(fight->roadSegmentLog.size(), segments);
}

TEST_F(FightFixture, TaskWithoutRoadMapsStandsStill) {
    TaskRecord& t = plainTask();
    // Number, repeat and count describe the same groups and are emptied together.
    t.roadMapNumber.clear();
    t.roadMapRepeat.clear();
    t.roadMapCount = 0;
    ASSERT_NE(startFight(), nullptr);
    EXPECT_TRUE(fight->roadBroken);
    EXPECT_EQ(fight->roadMapA, nullptr);
    // The width must be positive even with no map to measure it from.
    EXPECT_GT(fight->roadWidth, 0);
    frames(120);
    EXPECT_EQ(fight->roadMapA, nullptr);
    // Exactly one line after the start and 120 frames, so the complaint is not repeated every
    // frame.
    EXPECT_EQ(countLog("has no road maps"), 1);
}

// The direction is the knob's offset from the centre scaled to length 1. For (3, 4) the length is
// 5, which gives (0.6, 0.8). Offsets of 0.00005 and 0.00009 count as no direction, so a tiny
// remainder does not steer or divide by almost zero, while 0.001 already gives a full (1, 0).
TEST_F(FightFixture, JoystickDirectionIsAUnitVectorOrZero) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    struct Case {
        qv::Vec2 offset, expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},      {{0.00005f, 0}, {0, 0}}, {{0, -0.00009f}, {0, 0}},
        {{0.001f, 0}, {1, 0}}, {{3, 4}, {0.6f, 0.8f}},  {{-40, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        fight->joystickKnobPos = fight->joystickCentre + c.offset;
        const qv::Vec2 d = fight->getJoyStickDirection();
        EXPECT_NEAR(d.x, c.expected.x, 1e-4) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4) << c.offset.x << "," << c.offset.y;
    }
}

// Two blocks of four codes count as directions, 26 to 29 and 159 to 162. The second list holds the
// neighbours on both sides of each block, so a range that is off by one fails.
TEST(KeyCodeHelper, DirectionKeys) {
    for (int k : {26, 27, 28, 29, 159, 160, 161, 162}) EXPECT_TRUE(KeyCodeHelper::isDirectionKeyCode(k)) << k;
    for (int k : {0, 6, 25, 30, 158, 163, 164}) EXPECT_FALSE(KeyCodeHelper::isDirectionKeyCode(k)) << k;
}

TEST_F(FightFixture, DirectionKeysSteerOneAtATime) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    frames(2);
    const qv::Vec2 c = fight->joystickCentre;
    const float r = fight->joystickRadius;
    // A radius of 0 would put every expected knob position on the centre and prove nothing.
    if (r <= 0) GTEST_SKIP() << "the fight layout has no joystick base image yet";
    struct Case {
        int code;
        qv::Vec2 knob;
    };
    // Each direction has two codes. A key pushes the knob a full radius from the centre, for
    // example 26 and 159 to c.x - r; 28 and 161 add to y, which grows upward.
    const Case cases[] = {{26, {c.x - r, c.y}},  {159, {c.x - r, c.y}}, {27, {c.x + r, c.y}},
                          {160, {c.x + r, c.y}}, {28, {c.x, c.y + r}},  {161, {c.x, c.y + r}},
                          {29, {c.x, c.y - r}},  {162, {c.x, c.y - r}}};
    for (const Case& k : cases) {
        key(k.code, true);
        frames(1);
        EXPECT_TRUE(fight->joystickHeld) << k.code;
        EXPECT_NEAR(fight->joystickKnobPos.x, k.knob.x, 1e-3) << k.code;
        EXPECT_NEAR(fight->joystickKnobPos.y, k.knob.y, 1e-3) << k.code;
        key(k.code, false);
        frames(1);
        EXPECT_FALSE(fight->joystickHeld) << k.code;
        // Compared exactly: release puts the knob back on the centre and not just near it.
        EXPECT_EQ(fight->joystickKnobPos, c) << k.code;
    }
    // A second key while one is held is ignored; releasing either stops the rider.
    key(27, true);
    frames(1);
    key(28, true);
    frames(1);
    EXPECT_NEAR(fight->joystickKnobPos.x, c.x + r, 1e-3);
    EXPECT_NEAR(fight->joystickKnobPos.y, c.y, 1e-3);
    // The knob alone is not enough; ten frames of held key must really move the rider.
    const float x0 = hero->getPositionX();
    frames(10);
    EXPECT_GT(hero->getPositionX(), x0);
    // Key 28 was ignored when pressed and 27 is still down, yet this release ends the steering.
    key(28, false);
    frames(1);
    EXPECT_FALSE(fight->joystickHeld);
    const float x1 = hero->getPositionX();
    frames(10);
    // Exact equality, so the rider stops at once without coasting.
    EXPECT_EQ(hero->getPositionX(), x1);
    key(27, false);
    frames(1);
}

TEST_F(FightFixture, TouchOutsideTheJoystickNeverSteers) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    frames(1);
    if (fight->joystickRadius <= 0) GTEST_SKIP() << "the fight layout has no joystick base image yet";
    ControlLayer* controls = fight->controlLayer;
    qv::Touch far, inside;
    // joystickCentre is in the base's parent space while touches are given in world space, so it
    // is converted first.
    const qv::Vec2 world = fight->joystickBase->getParent()->convertToWorldSpace(fight->joystickCentre);
    // Three radii to the side is clearly outside. The last argument is true for the start of a
    // touch and false for its later moves.
    far.setTouchInfo(1, world + qv::Vec2(fight->joystickRadius * 3, 0), true);
    controls->onTouchesBegan({&far});
    EXPECT_FALSE(fight->joystickHeld);
    // The same touch now moves onto the centre. Where it began decides, so it still must not take
    // hold of the joystick.
    far.setTouchInfo(1, world, false);
    controls->onTouchesMoved({&far});
    EXPECT_FALSE(fight->joystickHeld);
    EXPECT_EQ(fight->joystickKnobPos, fight->joystickCentre);
    // Dragging past the rim keeps the knob on the rim.
    inside.setTouchInfo(2, world + qv::Vec2(1, 0), true);
    controls->onTouchesBegan({&inside});
    EXPECT_TRUE(fight->joystickHeld);
    // Drags outward in quarter-radius steps to about twice the radius, crossing the rim on the
    // way.
    for (float dx = 1; dx <= fight->joystickRadius * 2; dx += fight->joystickRadius * 0.25f) {
        inside.setTouchInfo(2, world + qv::Vec2(dx, 0), false);
        controls->onTouchesMoved({&inside});
    }
    EXPECT_NEAR(fight->joystickKnobPos.distance(fight->joystickCentre), fight->joystickRadius, 1e-3);
    controls->onTouchesEnded({&inside});
    EXPECT_FALSE(fight->joystickHeld);
    EXPECT_EQ(fight->joystickKnobPos, fight->joystickCentre);
}

// Runs 12 s, or 720 frames at 60 a second, and notes the frame of every attack and gun burst. An
// attack each 0.6 s is 36 frames apart. The first burst is due at frame 180 and the next 480 later
// at 660; a third would fall at 1140, after the end, so exactly two are expected.
TEST_F(FightFixture, AutomaticAttackEverySixTenthsAndGunThreeSecondsInThenEveryEight) {
    plainTask();
    motoType = 1;
    ASSERT_NE(startFight(), nullptr);
    std::vector<int> attacks, bursts;
    float lastGun = fight->autoGunTimer;
    size_t seen = 0;
    for (int frame = 1; frame <= 60 * 12; ++frame) {
        frames(1);
        // seen carries on from the last frame, so each log line is looked at once and its attack
        // is booked to the frame that logged it.
        for (; seen < logLines.size(); ++seen)
            if (logLines[seen] == "Down1") attacks.push_back(frame);
        // The timer counts up and falls back when the gun fires, so a smaller value than last
        // frame marks a burst.
        if (fight->autoGunTimer < lastGun) bursts.push_back(frame);
        lastGun = fight->autoGunTimer;
    }
    // Fatal, because the checks below read attacks[0]; the same goes for the two bursts further
    // down.
    ASSERT_GE(attacks.size(), 10u);
    EXPECT_NEAR(attacks[0], 36, 1);
    for (size_t i = 1; i < attacks.size(); ++i) EXPECT_NEAR(attacks[i] - attacks[i - 1], 36, 1) << i;
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_NEAR(bursts[0], 180, 1);
    EXPECT_NEAR(bursts[1] - bursts[0], 480, 1);
    // The gun button went into its cool-down with the burst.
    if (fight->gunButton) {
        EXPECT_FALSE(fight->gunButton->isTouchEnabled());
    }
}

TEST_F(FightFixture, AutomaticAttackHoldsWhilePaused) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    fight->gamePause();
    // Long enough for three attacks at 36 frames each if the pause did not hold them.
    frames(120);
    EXPECT_EQ(countLog("Down1"), 0);
    EXPECT_TRUE(hero->gunSuppressed);
    fight->gameResume();
    // 40 frames hold one interval of 36 but not two, so the count must be 1 and the pause must not
    // have saved up attacks.
    frames(40);
    EXPECT_EQ(countLog("Down1"), 1);
    EXPECT_FALSE(hero->gunSuppressed);
}

TEST_F(FightFixture, BackKeyOpensThePausePanelOnce) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    frames(1);
    key(qv::KeyCode::BACK, true);
    key(qv::KeyCode::BACK, false);
    frames(1);
    ChangeWeaponLayer* panel = pMsgboxLayer;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(fight->fightPaused);
    // The panel hangs on the scene and not on the paused fight itself.
    EXPECT_EQ(panel->getParent(), FightScene::parentScene);
    EXPECT_EQ(panel->getLocalZOrder(), 11);
    // Back reaching the fight again does nothing: still the same, single panel.
    fight->onKeyReleased(qv::KeyCode::BACK, nullptr);
    EXPECT_EQ(pMsgboxLayer, panel);
    int panels = 0;
    // Counts the panels in the scene, since pMsgboxLayer alone would not reveal a second one.
    for (qv::Node* n : FightScene::parentScene->getChildren())
        if (n->getDescription() == "ChangeWeaponLayer") ++panels;
    EXPECT_EQ(panels, 1);
    // Both Back keys were handled and logged; the second one just opened nothing.
    EXPECT_EQ(countLog("FightScene::keyBackClicked"), 2);
    // Resume (result 0): the fight goes on.
    panel->choose(0);
    // The fight acts on the chosen result in its next frame, not inside choose.
    frames(1);
    EXPECT_EQ(pMsgboxLayer, nullptr);
    EXPECT_FALSE(fight->fightPaused);
    EXPECT_EQ(qv::Director::getInstance()->getRunningScene(), FightScene::parentScene);
}

TEST_F(FightFixture, BackThenOkResumesWithTheWeaponInUse) {
    // The second and third weapons are enabled before the start so that changeWeapon can switch to
    // them.
    weapon2_jihuo = weapon3_jihuo = 1;
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    // Weapons are numbered from 0. Going down from 2 makes each pass differ from the last, so a
    // panel that opened on a fixed weapon would be caught.
    for (int w : {2, 1, 0}) {
        SCOPED_TRACE(w);
        fight->changeWeapon(w);
        key(qv::KeyCode::BACK, true);
        key(qv::KeyCode::BACK, false);
        frames(1);
        ASSERT_NE(pMsgboxLayer, nullptr);
        frames(30);  // as a player reads the panel
        key(qv::KeyCode::ENTER, true);
        key(qv::KeyCode::ENTER, false);
        frames(2);
        EXPECT_EQ(pMsgboxLayer, nullptr);
        EXPECT_EQ(weapon, w);
        EXPECT_FALSE(fight->fightPaused);
    }
}

TEST_F(FightFixture, PausePanelResults) {
    struct Case {
        int result;
        bool leaves;
        int weaponAfter;
    };
    // Results 5 and 6 pick weapons 1 and 2; 0, 1 and 2 resume and leave weapon 0 in use; 3 is the
    // one that leaves the fight.
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 0},
                          {5, false, 1}, {6, false, 2}, {3, true, 0}};
    for (const Case& c : cases) {
        // Each row gets a fresh engine, because a row may leave the fight scene or change the
        // weapon.
        bootEngine(7);
        // With no talk lines the fight does not open with a conversation.
        for (auto& t : TalkData) t.MAX = 0;
        plainTask();
        ASSERT_NE(startFight(), nullptr);
        heroJinbi = 4321;
        fight->onKeyReleased(qv::KeyCode::BACK, nullptr);
        ASSERT_NE(pMsgboxLayer, nullptr);
        pMsgboxLayer->choose(c.result);
        // Remembered before the frames that carry out the result, so a change of scene can be seen
        // afterwards.
        qv::Scene* before = FightScene::parentScene;
        frames(2);
        EXPECT_EQ(pMsgboxLayer, nullptr) << c.result;
        EXPECT_EQ(weapon, c.weaponAfter) << c.result;
        // The result must be back at 0 once it is handled, or the next frame would act on it
        // again.
        EXPECT_EQ(changeResult, 0) << c.result;
        const bool left = qv::Director::getInstance()->getRunningScene() != before;
        EXPECT_EQ(left, c.leaves) << c.result;
        // Quitting saves the rider's values before leaving.
        if (c.leaves) {
            // The default of -1 tells a value that was not saved from one that was.
            EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", -1), 4321);
        } else {
            EXPECT_FALSE(fight->fightPaused) << c.result;
        }
    }
}

TEST_F(FightFixture, OkDuringTheTalkAdvancesItAndNeverReachesTheSkill) {
    TaskRecord& t = plainTask();
    (void)t;
    // MAX is the number of lines, so entries 0 and 1 are used.
    TalkData[0].MAX = 2;
    TalkData[0].TEXT[0] = "一二三四";
    TalkData[0].TEXT[1] = "五六";
    ASSERT_NE(startFight(), nullptr);
    if (!fight->talkPanel) GTEST_SKIP() << "the fight layout has no Panel_Talk yet";
    ASSERT_TRUE(fight->talking);
    EXPECT_TRUE(fight->typing);
    // Sends just the release, which is what the talk reacts to. The first OK completes the line
    // being typed, the second goes on to the next line, and the third, pressed when the last line
    // is complete, ends the talk.
    key(qv::KeyCode::ENTER, false);
    frames(1);
    EXPECT_FALSE(fight->typing);
    EXPECT_EQ(fight->talkLabel->getString(), "一二三四");
    EXPECT_TRUE(hero->skillReady);  // the skill button was not pressed
    key(qv::KeyCode::ENTER, false);
    frames(1);
    EXPECT_EQ(fight->talkLine, 1);
    // Typing runs at one three-byte character per 0.1 s.
    frames(8);
    // Nine frames have run since the second OK, about 0.15 s at 60 a second. That holds one full
    // step of 0.1 s, yet both characters are there, so the first must not wait for a whole step of
    // its own.
    EXPECT_EQ(fight->talkLabel->getString(), "五六");
    EXPECT_FALSE(fight->typing);
    key(qv::KeyCode::ENTER, false);
    frames(1);
    EXPECT_FALSE(fight->talking);
    // The label goes with the talk, so code running afterwards must expect a null talkLabel.
    EXPECT_EQ(fight->talkLabel, nullptr);
    EXPECT_TRUE(hero->skillReady);
}
