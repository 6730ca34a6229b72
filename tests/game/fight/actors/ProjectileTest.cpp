// Enemy projectiles, the hovering track and the shake action.
#include <gtest/gtest.h>

#include <cmath>

#include "action/Actions.h"
#include "fight/Bullet.h"
#include "fight/FightGlobals.h"
#include "fight/Hero.h"
#include "fight/MoveTrackArray.h"
#include "fight/ShakeAction.h"
#include "fight/SimpleBullet.h"
#include "game/fight/actors/ActorFixture.h"

namespace {

using ProjectileTest = ActorFixture;

// Each type gets its armature, scale, speeds and smoke at creation. The negative scale mirrors the
// missile, and the poison cloud has neither speed nor smoke, so its smokeScale is not read.
TEST_F(ProjectileTest, BulletTypesGetTheirLooks) {
    const struct {
        BulletType type;
        const char* armature;
        float scale;
        float animSpeed;
        float speed, acceleration;
        bool smoke;
        float smokeScale;
    } rows[] = {
        {BT_MISSILE, "missile", -0.5f, 1.3f, 3, 1, true, 1.6f},
        {BT_MISSILE_BIG, "missile", -0.5f, 1.0f, 5, 5, true, 2.0f},
        {BT_MISSILE_STRAIGHT, "missile", -0.5f, 1.3f, 3, 3, true, 2.0f},
        {BT_POISON, "poison_lvye", 0.6f, 1.0f, 0, 0, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type);
        Bullet* b = Bullet::create(37, r.type);
        EXPECT_EQ(b->getAttack(), 37);
        // These projectiles cannot be dodged, unlike the gun shots of SimpleBullet tested further
        // down.
        EXPECT_EQ(b->dodgeable, 0);
        ASSERT_NE(b->armature, nullptr);
        EXPECT_EQ(b->armature->getArmatureName(), r.armature);
        EXPECT_FLOAT_EQ(b->armature->getScaleX(), r.scale);
        EXPECT_FLOAT_EQ(b->animation->getSpeedScale(), r.animSpeed);
        EXPECT_FALSE(b->animation->getCurrentMovementID().empty()) << "plays its first movement";
        EXPECT_FLOAT_EQ(b->speed, r.speed);
        EXPECT_FLOAT_EQ(b->acceleration, r.acceleration);
        EXPECT_EQ(b->smoke != nullptr, r.smoke);
        if (r.smoke) {
            EXPECT_FLOAT_EQ(b->smoke->getScale(), r.smokeScale);
            EXPECT_FLOAT_EQ(b->smoke->getRotation(), 90);
            EXPECT_EQ(b->smoke->getPosition(), qv::Vec2(40, 0));
            EXPECT_EQ(b->smoke->getLocalZOrder(), 1);
            EXPECT_FLOAT_EQ(b->turnRate, 180);
        }
    }
}

// The target is taken from the global hero at creation, so hero has to be set before a missile is
// built. A poison cloud takes no target even when a rider exists.
TEST_F(ProjectileTest, MissilesAimAtTheRiderOfTheFight) {
    Hero* rider = makeHero();
    hero = rider;
    EXPECT_EQ(Bullet::create(1, BT_MISSILE)->target, rider);
    EXPECT_EQ(Bullet::create(1, BT_MISSILE_BIG)->target, rider);
    EXPECT_EQ(Bullet::create(1, BT_POISON)->target, nullptr);
    hero = nullptr;
    // An unused type builds an empty projectile that never moves or hits.
    Bullet* none = Bullet::create(1, BT_NONE);
    EXPECT_EQ(none->armature, nullptr);
    // With no armature there is nothing to animate or measure; the update must cope with that, and
    // the empty hit box keeps the projectile from hitting.
    none->update(kFrame);
    EXPECT_EQ(none->getRealRect().size, qv::Size(0, 0));
}

// Speed is in pixels per update but acceleration is per second. The first step uses the starting
// speed, 700 - 3 = 697, and the growth shows from the next step on.
TEST_F(ProjectileTest, StraightMissileFliesLeftAndAccelerates) {
    Bullet* b = Bullet::create(10, BT_MISSILE_STRAIGHT);
    b->setPosition(700, 100);
    b->update(kFrame);
    EXPECT_FLOAT_EQ(b->getPositionX(), 697);
    EXPECT_FLOAT_EQ(b->getPositionY(), 100);
    // The loop starts at 1 because one update has already run; together that makes 120 updates, or
    // 2 s.
    for (int i = 1; i < 120; ++i) b->update(kFrame);
    EXPECT_NEAR(b->speed, 3 + 2 * 3.0f, 1e-4) << "start speed + 2 s of acceleration";
    // The poison cloud is moved by its creator only.
    Bullet* p = Bullet::create(10, BT_POISON);
    p->setPosition(300, 80);
    p->update(kFrame);
    EXPECT_EQ(p->getPosition(), qv::Vec2(300, 80));
}

// Homing: the rotation a missile takes in one step towards a target, by where the target lies.
TEST_F(ProjectileTest, HomingTurnIsCompressedAndLimited) {
    // Rotation 0 means flying left. A step turns by half of the deviation after it is limited to
    // 180 degrees per second times dt. With 30 degrees, dt = 1 gives 15, while one frame allows 3
    // and so gives 1.5.
    const struct {
        const char* name;
        qv::Vec2 targetOffset;  // target - missile
        float dt;
        float expectedRotation;
    } rows[] = {
        // Target straight ahead (to the left): no turn.
        {"ahead", {-100, 0}, kFrame, 0},
        // 30 degrees below: within 60; the missile noses down (negative rotation), the turn is
        // clamped to the rate times dt and half of it applied.
        {"slightly below, long step", {-100, -100 * std::tan(qv::degToRad(30))}, 1.0f, -15},
        {"slightly below, one frame", {-100, -100 * std::tan(qv::degToRad(30))}, kFrame, -1.5f},
        {"slightly above, one frame", {-100, 100 * std::tan(qv::degToRad(30))}, kFrame, 1.5f},
        // Target behind and above, 120 degrees: compressed to (120 - 60) * 0.25 + 60 = 75.
        {"far off, above", {50, 50 * std::tan(qv::degToRad(60))}, 1.0f, 37.5f},
        // Behind and below, -120 degrees: compressed to (-120 + 60) / 60 - 60 = -61.
        {"far off, below", {50, -50 * std::tan(qv::degToRad(60))}, 1.0f, -30.5f},
    };
    qv::Node* target = qv::Node::create();
    scene->addChild(target);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Bullet* b = Bullet::create(10, BT_MISSILE);
        // Replaces the target chosen at creation by a plain node, which can be placed at an exact
        // angle.
        b->target = target;
        b->setPosition(400, 200);
        target->setPosition(qv::Vec2(400, 200) + r.targetOffset);
        // Called directly rather than through update, so that a step of a full second can be
        // tested. The distance flown is still 3, as speed does not depend on dt.
        b->missileUpdate(r.dt, true);
        EXPECT_NEAR(b->getRotation(), r.expectedRotation, 1e-3);
        // It flies along its new heading by the speed of the step.
        const float a = r.expectedRotation * -0.0174533f;
        // The angle was negated because node rotation is clockwise. At rotation -15 the missile
        // moves left by cos(15) * 3 = 2.90 and down by sin(15) * 3 = 0.78.
        EXPECT_NEAR(b->getPositionX(), 400 - std::cos(a) * 3, 1e-3);
        EXPECT_NEAR(b->getPositionY(), 200 - std::sin(a) * 3, 1e-3);
    }
}

// Watches the turn limit over 4 s of flight: 180 / 60 / 2 = 1.5 degrees per frame, plus a little
// for rounding.
TEST_F(ProjectileTest, HomingNeverTurnsMoreThanHalfTheRatePerFrame) {
    qv::Node* target = qv::Node::create();
    target->setPosition(600, 50);  // behind and below
    scene->addChild(target);
    Bullet* b = Bullet::create(10, BT_MISSILE_BIG);
    b->target = target;
    b->setPosition(400, 300);
    for (int i = 0; i < 240; ++i) {
        const float before = b->getRotation();
        b->update(kFrame);
        ASSERT_LE(std::fabs(b->getRotation() - before), 90 * kFrame + 1e-4) << "frame " << i;
        // The target is moved along with the missile, always 200 pixels to its right, so the
        // missile cannot reach it. The vertical offset shrinks from -250 to -11, which keeps the
        // wanted angle changing.
        target->setPosition(b->getPositionX() + 200, b->getPositionY() - 250 + i);
    }
    EXPECT_NEAR(b->speed, 5 + 4 * 5.0f, 1e-3);
}

// Without a target the missile keeps flying instead of stopping. Turned by 90 degrees it points
// up, so the step of 3 goes entirely into y.
TEST_F(ProjectileTest, HomingWithoutTargetKeepsItsHeading) {
    Bullet* b = Bullet::create(10, BT_MISSILE);
    b->target = nullptr;
    b->setRotation(90);  // nose up
    b->setPosition(100, 100);
    b->update(kFrame);
    EXPECT_FLOAT_EQ(b->getRotation(), 90);
    EXPECT_NEAR(b->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(b->getPositionY(), 103, 1e-4);
}

// Boxes are fractions of the scaled size, and the sign of the scale is dropped. The missile's is
// 14 x 3, starting at (93, 198.5), much smaller than its picture.
TEST_F(ProjectileTest, HitBoxes) {
    Bullet* m = Bullet::create(1, BT_MISSILE);  // armature 80 x 20 at |scale| 0.5: W 40, H 10
    m->setPosition(100, 200);
    qv::Rect r = m->getRealRect();
    EXPECT_FLOAT_EQ(r.origin.x, 100 - 0.175f * 40);
    EXPECT_FLOAT_EQ(r.origin.y, 200 - 0.15f * 10);
    EXPECT_FLOAT_EQ(r.size.width, 0.35f * 40);
    EXPECT_FLOAT_EQ(r.size.height, 0.3f * 10);
    Bullet* p = Bullet::create(1, BT_POISON);  // 100 x 50 at 0.6: W 60, H 30
    p->setPosition(100, 200);
    r = p->getRealRect();
    // The cloud's box is larger than its picture: it starts a full width to the left, 100 - 60,
    // and spans 1.5 widths by 1.2 heights, 90 x 36.
    EXPECT_FLOAT_EQ(r.origin.x, 40);
    EXPECT_FLOAT_EQ(r.origin.y, 200 - 18);
    EXPECT_FLOAT_EQ(r.size.width, 90);
    EXPECT_FLOAT_EQ(r.size.height, 36);
    addFrame("ani_gun_bullet_2.png");
    SimpleBullet* s = SimpleBullet::create(1, BT_GUN);
    s->setSpriteFrame("ani_gun_bullet_2.png");  // 8 x 8
    // A mirrored sprite must still give a positive box: 5.6 x 2.4 here, from the 8 x 8 frame.
    s->setScale(-1.0f);
    s->setPosition(100, 200);
    r = s->getRealRect();
    EXPECT_FLOAT_EQ(r.origin.x, 100 - 0.35f * 8);
    EXPECT_FLOAT_EQ(r.origin.y, 200 - 0.15f * 8);
    EXPECT_FLOAT_EQ(r.size.width, 0.7f * 8);
    EXPECT_FLOAT_EQ(r.size.height, 0.3f * 8);
}

// The type alone decides whether a shot can be dodged. Flight and removal come from the actions
// its creator runs on it.
TEST_F(ProjectileTest, SimpleBulletIsADodgeableShotMovedByItsCreator) {
    const struct {
        BulletType type;
        int dodgeable;
    } rows[] = {{BT_GUN, 1}, {BT_GUN2, 1}, {BT_MISSILE, 0}};
    for (const auto& r : rows) {
        SimpleBullet* s = SimpleBullet::create(12, r.type);
        EXPECT_EQ(s->bulletType, r.type);
        EXPECT_EQ(s->dodgeable, r.dodgeable);
        EXPECT_EQ(s->getAttack(), 12);
    }
    addFrame("ani_gun_bullet_2.png");
    SimpleBullet* s = SimpleBullet::create(5, BT_GUN);
    s->setSpriteFrame("ani_gun_bullet_2.png");
    s->setPosition(500, 200);
    scene->addChild(s);
    s->runAction(
        qv::Sequence::create({qv::MoveTo::create(1.0f, qv::Vec2(-300, 140)), qv::RemoveSelf::create(true)}));
    frames(30);
    // After 30 frames, half of the second has passed: 500 - 400 = 100. One frame covers 800 / 60 =
    // 13.3 pixels, so the tolerance of 14 allows for one frame.
    EXPECT_NEAR(s->getPositionX(), 100, 14);
    // The shots built in the loop above have no parent and log their destruction too. Searching
    // only from here on makes sure that the message found belongs to the flying shot.
    const size_t logsBefore = logLines.size();
    frames(40);
    frames(1);  // the autorelease pool lets go after the frame
    bool destroyed = false;
    for (size_t i = logsBefore; i < logLines.size(); ++i)
        if (logLines[i].find("~SimpleBullet()") != std::string::npos) destroyed = true;
    EXPECT_TRUE(destroyed);
}

// Track 3 visits four corner points in a fixed order and ends where it began, at A. The height
// lowers all points by a quarter, cut toward zero: 103 gives 25 and -5 gives -1. The last argument
// has no effect on the points.
TEST_F(ProjectileTest, Track3PointsForGivenSizes) {
    const struct {
        int height;
        float q;
    } rows[] = {{100, 25}, {103, 25}, {0, 0}, {3, 0}, {250, 62}, {-5, -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "height " << r.height);
        qv::PointArray* pts = MoveTrackArray::getBossArray(3, r.height, 77);
        ASSERT_EQ(pts->count(), 18u);
        const qv::Vec2 A(640, 128 - r.q), B(800 * 5 / 6.0f, 192 - r.q), C(800 * 5 / 6.0f, 96 - r.q),
            D(800 * 6 / 7.0f, 128 - r.q);
        const qv::Vec2 expected[18] = {A, B, A, C, A, B, D, C, D, B, A, C, A, B, D, C, D, A};
        for (size_t i = 0; i < 18; ++i) {
            EXPECT_NEAR(pts->getControlPointAtIndex((long)i).x, expected[i].x, 1e-3) << "point " << i;
            EXPECT_NEAR(pts->getControlPointAtIndex((long)i).y, expected[i].y, 1e-3) << "point " << i;
        }
    }
    // A track number without points yields an empty array rather than null, so callers can ask for
    // its count.
    EXPECT_EQ(MoveTrackArray::getBossArray(1, 100, 100)->count(), 0u);
}

// The shake may move the target by at most strength times elapsed share: 20 * 15 / 30 = 10 pixels
// halfway through. The place where it started is restored at the end.
TEST_F(ProjectileTest, ShakeGrowsAndPutsTheTargetBack) {
    qv::Node* layer = qv::Node::create();
    layer->setPosition(10, 20);
    scene->addChild(layer);
    layer->runAction(ShakeAction::create(0.5f, 20));
    bool moved = false;
    // Stops at 29 because the action finishes on frame 30, where the target is put back and the
    // bound no longer says anything.
    for (int i = 1; i <= 29; ++i) {
        frames(1);
        const float t = i / 30.0f;
        const qv::Vec2 d = layer->getPosition() - qv::Vec2(10, 20);
        ASSERT_LE(std::fabs(d.x), 20 * t + 1e-3) << "frame " << i;
        ASSERT_LE(std::fabs(d.y), 20 * t + 1e-3) << "frame " << i;
        // A single random offset may be zero, so movement is required only once over the whole
        // run.
        if (d != qv::Vec2()) moved = true;
    }
    EXPECT_TRUE(moved);
    frames(3);
    EXPECT_EQ(layer->getPosition(), qv::Vec2(10, 20));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
    // Stopped early, it puts the target back too.
    layer->runAction(ShakeAction::createWithStrength(0.5f, 5, 0));
    frames(10);
    // The strengths are given per axis, 5 across and 0 up, so y must not change while the shake is
    // still running.
    EXPECT_EQ(layer->getPositionY(), 20);
    layer->stopAllActions();
    EXPECT_EQ(layer->getPosition(), qv::Vec2(10, 20));
}

}  // namespace
