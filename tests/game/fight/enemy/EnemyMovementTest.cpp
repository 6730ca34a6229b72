// Walking, chasing, the road band, the scripted track and the shooting timer.
#include "EnemyFixture.h"
#include "action/Actions.h"
#include "fight/MoveTrackArray.h"

namespace {
// Checks how an enemy changes its place: by stepping towards a point, by following a looped track,
// or by not moving at all. Stepping tests set the rider's position, the direction and the state by
// hand, then call updateMovement once per frame, so each position can be worked out exactly. Track
// and shooting tests run whole director frames instead, because tracks are actions and shots come
// from a scheduled timer. The globals androidVersionLow and inUI feed into the enemy's step length
// and its readiness to shoot.
constexpr float kDt = 1 / 60.0f;
}

// --- walkers and chasers -----------------------------------------------------------------------

TEST_F(EnemyTest, WalkerStepsTowardsTheRiderAtTheSameSpeedInBothAxes) {
    for (float speed : {1.0f, 1.6f}) {
        androidVersionLow = speed;
        // One step is 2.5 times androidVersionLow along the unit direction. From (400, 150) to
        // (100, 50) the direction is about (-0.949, -0.316), so at 1.6 the step of 4 ends near
        // (396.2, 148.7).
        Enemy* e = spawn(ENEMY_NPC1, {400, 150});
        e->heroPos = {100, 50};
        e->setDirection((e->heroPos - e->getPosition()).normalized());
        e->setState(ES_MOVE);
        const qv::Vec2 dir = e->direction;
        e->updateMovement();
        EXPECT_NEAR(e->getPositionX(), 400 + dir.x * 2.5f * speed, 1e-4);
        EXPECT_NEAR(e->getPositionY(), 150 + dir.y * 2.5f * speed, 1e-4);
        // nextPosition has to agree with the node's position after a step, not stay at the spawn
        // point.
        EXPECT_EQ(e->nextPosition, e->getPosition());
        EXPECT_FALSE(e->offscreenEntry);  // fully inside now
        EXPECT_EQ(e->attackPoint, e->heroPos);
    }
}

TEST_F(EnemyTest, WalkerStopsInReachAndDecidesOnTheNextFrame) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->heroPos = {450, 100};  // 50 < 70
    e->setDirection({1, 0});
    e->setState(ES_MOVE);
    e->updateMovement();
    EXPECT_EQ(e->state, ES_IDLE);
    // Stopping clears the think counter, so the next update decides at once instead of waiting out
    // the rest of a think period.
    EXPECT_EQ(e->thinkCounter, 0);
    EXPECT_EQ(e->getPosition(), qv::Vec2(400, 100));
    e->hitCooldown = 0;
    // peekDraw rewinds the generator so that the decision inside update sees this same value. A
    // draw made between the two calls would break the match.
    const double r = peekDraw();
    e->update(kDt, {450, 100});  // the counter is 0: this frame decides
    EXPECT_EQ(e->state, (int)(r * 100) <= 90 ? ES_ATTACK : ES_IDLE);
    // The decision sets the cooldown to the full hitFrames and the same update then counts one
    // frame off, hence the minus one.
    EXPECT_EQ(e->hitCooldown, e->hitFrames - 1);
}

TEST_F(EnemyTest, MovementRunsOnlyWhenMovingUnpausedAndNotOnATrack) {
    struct Row {
        const char* what;
        void (*apply)(Enemy*);
    };
    const Row rows[] = {
        {"idle", [](Enemy* e) { e->setState(ES_IDLE); }},
        {"paused", [](Enemy* e) { e->paused = true; }},
        {"track", [](Enemy* e) { e->moveKind = MOVE_TRACK; }},
    };
    for (const Row& row : rows) {
        // Without the row's change this enemy would step to 397.5, since the rider is 300 away and
        // the state is ES_MOVE.
        Enemy* e = spawn(ENEMY_NPC2, {400, 100});
        e->heroPos = {100, 100};
        e->setDirection({-1, 0});
        e->setState(ES_MOVE);
        // Applied last, so that each row takes away one condition from an enemy that is otherwise
        // ready to move.
        row.apply(e);
        e->updateMovement();
        EXPECT_EQ(e->getPosition(), qv::Vec2(400, 100)) << row.what;
    }
}

TEST_F(EnemyTest, EntryFromOffscreenIsNotClampedUntilInside) {
    Enemy* e = spawn(ENEMY_NPC1, {805, 100});
    e->roadWidth = 600;  // narrower than the screen: the clamp would pull x to 600
    e->heroPos = {100, 100};
    e->setDirection({-1, 0});
    e->setState(ES_MOVE);
    e->updateMovement();
    EXPECT_FLOAT_EQ(e->getPositionX(), 802.5f);
    EXPECT_TRUE(e->offscreenEntry);
    e->updateMovement();
    EXPECT_FLOAT_EQ(e->getPositionX(), 800.0f);
    // The screen is 800 wide and standing exactly on its edge still counts as entering; the flag
    // drops at 797.5.
    EXPECT_TRUE(e->offscreenEntry);
    e->updateMovement();
    EXPECT_FLOAT_EQ(e->getPositionX(), 797.5f);
    // The flag is cleared after this frame's position was settled, so x is still beyond the road's
    // end of 600. Clamping starts with the next step.
    EXPECT_FALSE(e->offscreenEntry);
    e->updateMovement();
    EXPECT_FLOAT_EQ(e->getPositionX(), 600.0f);  // roadWidth - minX
}

TEST_F(EnemyTest, MovementKeepsInsideTheRoadBand) {
    struct Row {
        qv::Vec2 start, dir, expected;
    };
    const float top = 480 * 0.46f;
    // The first four rows start one unit inside a border and step 2.5, so each would overshoot:
    // 1599 + 2.5 = 1601.5 is brought back to 1600.
    const Row rows[] = {
        {{1599, 100}, {1, 0}, {1600, 100}},    // right: roadWidth - minX
        {{1, 100}, {-1, 0}, {0, 100}},         // left: minX
        {{400, top - 1}, {0, 1}, {400, top}},  // top of the road
        {{400, 11}, {0, -1}, {400, 10}},       // bottom: minY
        {{400, 5}, {0, 0}, {400, 10}},         // even standing still, y is brought into the band
    };
    for (const Row& row : rows) {
        Enemy* e = spawn(ENEMY_NPC3, row.start);
        // A spawned enemy counts as still entering, which would switch the clamp off for this
        // first step.
        e->offscreenEntry = false;
        // With the rider in reach the enemy would stop before it ever met the border.
        e->heroPos = {-500, 100};  // far away
        e->setDirection(row.dir);
        e->setState(ES_MOVE);
        e->updateMovement();
        EXPECT_NEAR(e->getPositionX(), row.expected.x, 1e-4) << row.start.x << "," << row.start.y;
        EXPECT_NEAR(e->getPositionY(), row.expected.y, 1e-4) << row.start.x << "," << row.start.y;
    }
}

TEST_F(EnemyTest, RemoteAttackPointLiesInFrontOfTheRiderOnTheEnemysSide) {
    Enemy* e = spawn(ENEMY_BOSS1, {200, 100});
    // The point lies 0.8 of the reach from the rider, so the enemy can strike from there without
    // standing on top of them.
    const float d = 0.8f * e->distance;
    e->heroPos = {500, 80};  // rider right of the enemy
    EXPECT_EQ(e->getAttackPoint(), qv::Vec2(500 - d, 80));
    e->heroPos = {5, 80};  // near the left edge: kept at minX
    e->setPositionX(0);
    // The enemy at 0 is still left of the rider at 5, so the point is 5 - d, held at the road's
    // left end when that is negative.
    EXPECT_EQ(e->getAttackPoint(), qv::Vec2(std::max(5 - d, 0.0f), 80));
    e->setPositionX(700);
    e->heroPos = {300, 60};  // rider left of the enemy
    EXPECT_EQ(e->getAttackPoint(), qv::Vec2(300 + d, 60));
    e->heroPos = {1590, 60};
    e->setPositionX(1600);
    EXPECT_EQ(e->getAttackPoint(), qv::Vec2(std::min(1590 + d, 1600.0f), 60));
}

TEST_F(EnemyTest, AttackPointByKind) {
    const qv::Vec2 rider(300, 90);
    // These kinds go for the rider's own position, with no gap kept.
    for (EnemyType t : {ENEMY_NPC1, ENEMY_NPC2, ENEMY_NPC3, ENEMY_NPC5, ENEMY_BOSS3}) {
        Enemy* e = spawn(t, {600, 100});
        e->heroPos = rider;
        EXPECT_EQ(e->getAttackPoint(), rider) << t;
    }
    for (EnemyType t : {ENEMY_NPC4, ENEMY_BOSS1, ENEMY_BOSS2, ENEMY_BOSS4, ENEMY_BOSS5}) {
        Enemy* e = spawn(t, {600, 100});
        // Some of these kinds begin a track when created. It is ended and the position set again,
        // so that the enemy surely stands right of the rider and the point is 300 + d.
        e->stopAllActions();
        e->setPosition(600, 100);
        e->heroPos = rider;
        EXPECT_EQ(e->getAttackPoint(), e->getAttackPointRemote()) << t;
        EXPECT_EQ(e->getAttackPoint(), qv::Vec2(300 + 0.8f * e->distance, 90)) << t;
    }
    // These two kinds have no point to walk to and return a default vector, whatever the rider's
    // position.
    for (EnemyType t : {ENEMY_NPC6, ENEMY_BOSS6}) {
        Enemy* e = spawn(t, {600, 100});
        e->heroPos = rider;
        EXPECT_EQ(e->getAttackPoint(), qv::Vec2()) << t;
    }
}

TEST_F(EnemyTest, ChaserStopsNearItsPointOrWithTheRiderInReach) {
    // Rider far to the left: the chaser heads for the point 0.8 of its reach right of the rider.
    Enemy* e = spawn(ENEMY_BOSS1, {600, 100});
    e->heroPos = {100, 100};
    e->setDirection({-1, 0});
    e->setState(ES_MOVE);
    e->updateMovement();
    EXPECT_FLOAT_EQ(e->getPositionX(), 597.5f);
    EXPECT_EQ(e->state, ES_MOVE);
    EXPECT_EQ(e->attackPoint, qv::Vec2(100 + 0.8f * e->distance, 100));

    // A short reach (5, range 7) separates the two tests: 9 from the point at (104, 100),
    // 13 from the rider.
    e->distance = 5;
    e->setPosition(113, 100);
    e->updateMovement();
    // The rider at 13 is beyond the range of 7, so nearness to the point alone must have caused
    // the stop.
    EXPECT_EQ(e->state, ES_IDLE);
    EXPECT_EQ(e->thinkCounter, 0);

    // Reach 100 (range 140): the rider 130 away is in reach while the point is 50 away.
    e->distance = 100;
    e->setState(ES_MOVE);
    e->setPosition(300, 100);
    e->heroPos = {170, 100};
    // Guards the arithmetic of this case: 170 + 0.8 * 100 = 250, which is 50 from the enemy and
    // too far to count as arrived.
    ASSERT_EQ(e->getAttackPoint(), qv::Vec2(250, 100));
    e->updateMovement();
    EXPECT_EQ(e->state, ES_IDLE);
    EXPECT_EQ(e->getPosition(), qv::Vec2(300, 100));

    // Neither: it walks on.
    e->setState(ES_MOVE);
    e->heroPos = {100, 100};
    // The point is now at 180, which is 120 away, and the rider is 200 away against a range of
    // 140, so neither test stops it.
    e->updateMovement();
    EXPECT_EQ(e->state, ES_MOVE);
    EXPECT_FLOAT_EQ(e->getPositionX(), 297.5f);
}

TEST_F(EnemyTest, BossOneFacesItsMovementAndKeepsItsTextsReadable) {
    Enemy* e = spawn(ENEMY_BOSS1, {400, 100});
    e->setScaleX(1.0f);
    e->setDirection({-0.6f, 0.8f});
    EXPECT_FLOAT_EQ(e->getScaleX(), -1.0f);
    // The label and bar are children and inherit the mirroring. Their own -1 cancels the parent's
    // -1, so they read left to right.
    EXPECT_FLOAT_EQ(e->damageLabel->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(e->hpBar->getScaleX(), -1.0f);
    e->setDirection({0.6f, 0.8f});
    EXPECT_FLOAT_EQ(e->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(e->damageLabel->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(e->hpBar->getScaleX(), 1.0f);
    e->setDirection({0, 1});  // straight up counts as facing left
    EXPECT_FLOAT_EQ(e->getScaleX(), -1.0f);

    // This kind stores the direction without mirroring itself.
    Enemy* other = spawn(ENEMY_NPC1, {400, 100});
    other->setDirection({-1, 0});
    EXPECT_FLOAT_EQ(other->getScaleX(), 1.0f);
    EXPECT_EQ(other->direction, qv::Vec2(-1, 0));
}

// --- track movers ------------------------------------------------------------------------------

TEST_F(EnemyTest, TrackMoversLoopTrackThreeEveryFortySeconds) {
    // The single action is the track, started during construction; no frame has run yet.
    for (EnemyType t : {ENEMY_NPC4, ENEMY_BOSS2, ENEMY_BOSS4, ENEMY_BOSS5, ENEMY_BOSS6}) {
        Enemy* e = spawn(t, {640, 100});
        EXPECT_EQ(e->getNumberOfRunningActions(), 1u) << t;
    }
    for (EnemyType t : {ENEMY_NPC1, ENEMY_NPC6, ENEMY_BOSS1, ENEMY_BOSS3}) {
        Enemy* e = spawn(t, {640, 100});
        EXPECT_EQ(e->getNumberOfRunningActions(), 0u) << t;
    }
}

TEST_F(EnemyTest, TrackFollowsTheBodyHeightAndReturnsToItsStart) {
    Enemy* e = spawn(ENEMY_NPC4, {640, 100});
    qv::PointArray* points = MoveTrackArray::getBossArray(3, (int)kBodyH, (int)kBodyW);
    ASSERT_EQ(points->count(), 18u);
    const qv::Vec2 A = points->getControlPointAtIndex(0);
    // With a body height of 120 this is 128 - 30 = 98.
    EXPECT_FLOAT_EQ(A.y, 4 * 480 / 15.0f - (int)kBodyH / 4);
    runFrames(1);
    EXPECT_NEAR(e->getPositionX(), A.x, 1.0);
    EXPECT_NEAR(e->getPositionY(), A.y, 1.0);
    // A third of the way through a pass it is elsewhere on the loop; after a full pass it is back.
    runFrames(800);
    const qv::Vec2 mid = e->getPosition();
    EXPECT_GT(mid.distance(A), 1.0f);
    // Brings the total to 2401 frames. One pass is 2400 frames, 40 seconds at 60 per second, so
    // this is the same phase as after the first frame.
    runFrames(2400 - 801 + 1);
    EXPECT_NEAR(e->getPositionX(), A.x, 1.5);
    EXPECT_NEAR(e->getPositionY(), A.y, 1.5);
    // Thinking never changes a track mover (it attacks on its timer instead).
    e->locked = false;
    // Shots fired during the pass have locked the enemy, and a locked one ignores ES_IDLE, so the
    // unlock above must come first.
    e->setState(ES_IDLE);
    e->heroPos = {e->getPositionX() - 10, e->getPositionY()};
    e->hitCooldown = 0;
    const qv::Vec2 dir = e->direction;
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
    EXPECT_EQ(e->direction, dir);
}

TEST_F(EnemyTest, DeathStopsTheTrack) {
    Enemy* e = spawn(ENEMY_BOSS2, {640, 100});
    runFrames(100);
    e->setState(ES_DEAD);
    // Read after the death, so a single further track step would show up as a difference.
    const qv::Vec2 p = e->getPosition();
    runFrames(100);
    EXPECT_EQ(e->getPosition(), p);
}

TEST_F(EnemyTest, UnknownTrackLeavesTheEnemyWhereItIs) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    // This kind has no track of its own, so a change of position could only come from this call.
    e->runMoveTrack(7);
    runFrames(10);
    EXPECT_EQ(e->getPosition(), qv::Vec2(400, 100));
}

// --- shooting timer ----------------------------------------------------------------------------

TEST_F(EnemyTest, TrackMoversShootFirstAfterThreeSecondsThenEveryFour) {
    Enemy* e = spawn(ENEMY_BOSS5, {640, 100});
    EXPECT_TRUE(e->isScheduled("doShoot"));
    struct Step {
        int frames;  // total frames run so far
        int shots;
    };
    int ran = 0;
    // Shots fall at frames 180, 420 and 660. Each is bracketed by a check about five frames before
    // and after.
    for (Step s : {Step{175, 0}, Step{185, 1}, Step{415, 1}, Step{425, 2}, Step{655, 2}, Step{665, 3}}) {
        runFrames(s.frames - ran);
        ran = s.frames;
        // The log line counts timer calls, not attacks: nothing unlocks the enemy here, yet the
        // count keeps rising.
        EXPECT_EQ(countLog("doShoot"), s.shots) << "after " << s.frames << " frames";
    }
    EXPECT_EQ(e->state, ES_ATTACK);
    EXPECT_TRUE(e->locked);
    e->StopShoot();
    runFrames(300);
    EXPECT_EQ(countLog("doShoot"), 3);
}

TEST_F(EnemyTest, WalkersHaveNoShootingTimer) {
    for (EnemyType t : {ENEMY_NPC1, ENEMY_NPC6, ENEMY_BOSS1, ENEMY_BOSS3}) {
        Enemy* e = spawn(t, {400, 100});
        EXPECT_FALSE(e->isScheduled("doShoot")) << t;
    }
}

TEST_F(EnemyTest, NoShootMarkKeepsTheEnemyFromShooting) {
    // Set before StartShoot: no timer at all.
    Enemy* a = spawn(ENEMY_NPC4, {640, 100});
    // Removes the timer begun by the constructor, so the check below shows what StartShoot itself
    // did.
    a->StopShoot();
    a->noShoot = true;
    a->StartShoot();
    EXPECT_FALSE(a->isScheduled("doShoot"));

    // Set after the constructor had started the timer (as the tutorial does): no attack either.
    Enemy* b = spawn(ENEMY_BOSS2, {640, 100});
    b->noShoot = true;
    // Runs past frame 180, when the first shot was due. By then the timer has also been taken off
    // the schedule.
    runFrames(200);
    EXPECT_EQ(b->state, ES_IDLE);
    EXPECT_FALSE(b->locked);
    EXPECT_FALSE(b->isScheduled("doShoot"));
}

TEST_F(EnemyTest, ShootingWaitsOutTalksAndPanels) {
    Enemy* e = spawn(ENEMY_BOSS6, {640, 100});
    e->talkFrozen = true;
    runFrames(185);
    // The timer keeps its rhythm while the enemy is frozen: the call comes and is logged, but no
    // attack starts and the missed shot is not made up for.
    EXPECT_EQ(countLog("doShoot"), 1);
    EXPECT_EQ(e->state, ES_IDLE);
    e->talkFrozen = false;
    inUI = true;
    runFrames(240);
    EXPECT_EQ(countLog("doShoot"), 2);
    EXPECT_EQ(e->state, ES_IDLE);
    inUI = false;
    // Frame 665 in total, just past the third call at 660, the first one that finds nothing in its
    // way.
    runFrames(240);
    EXPECT_EQ(countLog("doShoot"), 3);
    EXPECT_EQ(e->state, ES_ATTACK);
}
