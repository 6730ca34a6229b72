// The enemy's thinking and state machine: decisions, attacks, hits, bursts and death.
#include <algorithm>
#include <set>

#include "EnemyFixture.h"
#include "screenkit/MusicPlay.h"
#include "fight/Hero.h"

namespace {
// Puts single enemies into a known situation and calls decide(), update(), setState(),
// playAttack() or hitByHero() directly; runFrames() is used only to let the damage label and the
// miss marker finish their animations. Where a branch hangs on a random draw, peekDraw() predicts
// the draw and the expectation applies the same threshold to it; elsewhere a probability of 1 or
// -1 forces the branch. An attack locks the enemy, so tests that start several attacks on one
// enemy clear `locked` between them. The constant is the length of one frame at 60 frames a
// second.
constexpr float kDt = 1 / 60.0f;
}

// --- decisions ---------------------------------------------------------------------------------

TEST_F(EnemyTest, OutOfReachWalkerAlternatesBetweenMovingAndStanding) {
    // Left of the screen the enemy always sets off, so the alternation is exact.
    Enemy* e = spawn(ENEMY_NPC1, {-20, 100});
    e->heroPos = {300, 100};
    // The enemy starts idle from spawn(), so the first decision sets it off and the next one
    // pauses it. The direction checked below is still the one towards the rider although the last
    // decision ended in standing.
    std::vector<EnemyState> seen;
    for (int i = 0; i < 4; ++i) {
        e->decide();
        seen.push_back(e->state);
    }
    EXPECT_EQ(seen, (std::vector<EnemyState>{ES_MOVE, ES_IDLE, ES_MOVE, ES_IDLE}));
    EXPECT_NEAR(e->direction.x, 1, 1e-6);
    EXPECT_NEAR(e->direction.y, 0, 1e-6);
    EXPECT_EQ(e->attackPoint, qv::Vec2(300, 100));
}

TEST_F(EnemyTest, OnScreenOutOfReachSetsOffNineTimesInTen) {
    Enemy* e = spawn(ENEMY_NPC2, {500, 100});
    e->heroPos = {100, 50};
    for (int i = 0; i < 40; ++i) {
        // The enemy must stand before each round, since a moving one out of reach pauses without
        // regard to the draw. peekDraw() comes last, so that decide() gets the predicted value.
        e->setState(ES_IDLE);
        const double r = peekDraw();
        e->decide();
        // The draw is cut to a whole percentage before the comparison: r = 0.909 gives 90 and sets
        // off, r = 0.92 gives 92 and stands.
        EXPECT_EQ(e->state, (int)(r * 100) <= 90 ? ES_MOVE : ES_IDLE) << "r = " << r;
    }
    // The offset (-400, -50) becomes about (-0.992, -0.124). The factor of four on vertical
    // offsets applies to reach only, not to the direction walked.
    const qv::Vec2 expected = (qv::Vec2(100, 50) - qv::Vec2(500, 100)).normalized();
    EXPECT_NEAR(e->direction.x, expected.x, 1e-6);
    EXPECT_NEAR(e->direction.y, expected.y, 1e-6);
}

TEST_F(EnemyTest, VerticalOffsetCountsFourTimesForReach) {
    // NPC1 reaches 70: a rider 30 above is 120 away, one 30 to the side is in reach.
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    // With no cooldown left, an enemy in reach would be due for an attack, so the pause below
    // comes from the distance: 4 * 30 = 120 against a reach of 70.
    e->hitCooldown = 0;
    e->heroPos = {400, 130};
    e->setState(ES_MOVE);
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);  // out of reach: a moving walker pauses
    EXPECT_NEAR(e->direction.y, 1, 1e-6);

    e->heroPos = {430, 100};
    e->setState(ES_IDLE);
    // The running cooldown keeps the enemy, now in reach, from attacking, so that standing and
    // facing can be checked without a draw.
    e->hitCooldown = 5;
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
    EXPECT_NEAR(e->direction.x, 1, 1e-6);  // faces the rider
}

TEST_F(EnemyTest, InReachDuringCooldownStandsFacingTheRider) {
    Enemy* e = spawn(ENEMY_NPC3, {400, 100});
    e->heroPos = {350, 100};
    e->setState(ES_MOVE);
    // Guards the premise: spawn() leaves the cooldown set by the constructor, and at 0 this enemy
    // could attack instead of standing.
    ASSERT_GE(e->hitCooldown, 1);
    const int cooldown = e->hitCooldown;
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
    EXPECT_NEAR(e->direction.x, -1, 1e-6);
    // decide() reads the cooldown but does not count it down; that happens in update().
    EXPECT_EQ(e->hitCooldown, cooldown);
    EXPECT_FALSE(e->locked);
}

TEST_F(EnemyTest, InReachAttacksNineTimesInTenAndRestartsTheCooldown) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->heroPos = {420, 110};  // above: the upward strike
    int attacks = 0;
    for (int i = 0; i < 30; ++i) {
        // The lock has to be cleared first, because a locked enemy refuses ES_IDLE. The cooldown
        // is zeroed as well, otherwise decide() would only make the enemy stand.
        e->locked = false;
        e->setState(ES_IDLE);
        e->hitCooldown = 0;
        const double r = peekDraw();
        e->decide();
        const bool attack = (int)(r * 100) <= 90;
        EXPECT_EQ(e->state, attack ? ES_ATTACK : ES_IDLE) << "r = " << r;
        EXPECT_EQ(e->locked, attack);
        // The cooldown restarts whether or not the draw led to an attack, so a declined chance
        // costs a full interval too.
        EXPECT_EQ(e->hitCooldown, e->hitFrames);
        if (attack) {
            ++attacks;
            EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "attack_1");
        }
    }
    // Makes sure that the branch checking the attack movement ran at least once.
    EXPECT_GT(attacks, 0);
}

TEST_F(EnemyTest, AnUnlockedAttackerInReachIsLeftAlone) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->heroPos = {420, 100};
    e->hitCooldown = 0;
    // Entering ES_ATTACK starts the attack and locks the enemy, so the lock can only be taken off
    // after this call.
    e->setState(ES_ATTACK);
    e->locked = false;  // as if the scene had handled a frame of it
    e->decide();
    EXPECT_EQ(e->state, ES_ATTACK);
    // A fresh attack decision would have restarted the cooldown; 0 shows that decide() left the
    // enemy as it was.
    EXPECT_EQ(e->hitCooldown, 0);
}

TEST_F(EnemyTest, ExactlyAtRangeSetsOffEightTimesInTen) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    // The offset is purely horizontal and this kind has body scale 1, so the distance equals the
    // range exactly. This is a case of its own, between in reach and out of reach.
    e->heroPos = {400 + (float)e->distance, 100};
    ASSERT_FLOAT_EQ(distanceEllipse(e->heroPos, e->getPosition()), e->getRange());
    e->setState(ES_MOVE);
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
    for (int i = 0; i < 30; ++i) {
        e->setState(ES_IDLE);
        const double r = peekDraw();
        e->decide();
        // The threshold is 80 here instead of the 90 used out of reach: r = 0.855 gives 85, which
        // would set the enemy off from farther away but leaves it standing at the exact range.
        EXPECT_EQ(e->state, (int)(r * 100) <= 80 ? ES_MOVE : ES_IDLE) << "r = " << r;
        EXPECT_FALSE(e->locked);
    }
}

TEST_F(EnemyTest, DecisionsAreSkippedWhileBlocked) {
    struct Row {
        const char* what;
        void (*apply)(Enemy*);
    };
    const Row rows[] = {
        {"locked", [](Enemy* e) { e->locked = true; }},
        {"talkFrozen", [](Enemy* e) { e->talkFrozen = true; }},
        {"entering", [](Enemy* e) { e->entering = true; }},
        {"track mover", [](Enemy* e) { e->moveKind = MOVE_TRACK; }},
    };
    // Unblocked, an enemy in this spot sets off at every decision from idle, so staying idle shows
    // the block at work. The untouched zero direction shows that decide() did not even aim. Each
    // row gets a new enemy, so that the blocks do not add up.
    for (const Row& row : rows) {
        Enemy* e = spawn(ENEMY_NPC1, {-20, 100});
        e->heroPos = {300, 100};
        e->setState(ES_IDLE);
        row.apply(e);
        e->decide();
        EXPECT_EQ(e->state, ES_IDLE) << row.what;
        EXPECT_EQ(e->direction, qv::Vec2()) << row.what;
    }
}

TEST_F(EnemyTest, RiderDeadOrPanelOpenCalmsTheEnemy) {
    Enemy* e = spawn(ENEMY_NPC1, {-20, 100});
    // The rider's state reaches the enemy through update() and is remembered, so the decide()
    // calls that follow still see a dead rider until another update() reports something else.
    e->update(kDt, {300, 100}, HS_DEAD);
    e->setState(ES_MOVE);
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
    EXPECT_EQ(e->direction, qv::Vec2());

    e->update(kDt, {300, 100}, HS_MOVE);
    inUI = true;
    e->setState(ES_MOVE);
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
    // With the panel closed again, the same enemy sets off at the next decision, which shows that
    // the flag alone had held it back.
    inUI = false;
    e->decide();
    EXPECT_EQ(e->state, ES_MOVE);

    // The rider's own flag counts as well.
    Hero* rider = new Hero();
    rider->autorelease();
    scene->addChild(rider);
    e->heroNode = rider;
    // The last update() reported HS_MOVE, so only this flag on the node tells the enemy that the
    // rider is dead.
    rider->dead = true;
    e->decide();
    EXPECT_EQ(e->state, ES_IDLE);
}

TEST_F(EnemyTest, ThinkCounterRestartsBetweenSevenAndThirteenTenthsOfAPeriod) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->paused = true;  // stays where it is, keeps deciding
    const int tf = e->thinkFrames;
    // The restart values span 0.6 of the period, so it has to be longer than ten frames for more
    // than five different values to turn up.
    ASSERT_GT(tf, 10);
    std::set<int> restarts;
    for (int i = 0; i < 6000; ++i) {
        const int before = e->thinkCounter;
        e->update(kDt, {100, 100});
        // A counter at 1 runs out and is set anew within the same update(), so the value read
        // afterwards is already the new period; 0 is never seen here.
        if (before <= 1)
            restarts.insert(e->thinkCounter);
        else
            EXPECT_EQ(e->thinkCounter, before - 1);
    }
    ASSERT_GT(restarts.size(), 5u);
    // The restart is the period times 0.7 plus the draw, with the draw capped at 0.6. For a period
    // of 100 frames, a draw of 0 gives 70, a draw of 0.25 gives 95, and a draw of 0.6 or 0.9 gives
    // 130.
    EXPECT_GE(*restarts.begin(), (int)(0.7 * tf));
    EXPECT_LE(*restarts.rbegin(), (int)(1.3 * tf));
    EXPECT_EQ(*restarts.rbegin(), (int)(1.3 * tf));  // every draw of 0.6 or more caps here
    // Over 6000 frames some draw must come close to 0, so the shortest restart has to lie near the
    // lower bound; this catches a range that starts too high.
    EXPECT_LE(*restarts.begin(), (int)(0.75 * tf));
}

TEST_F(EnemyTest, TheDecisionFrameDoesNotMove) {
    Enemy* e = spawn(ENEMY_NPC1, {-20, 100});
    e->setState(ES_MOVE);
    e->setDirection({1, 0});
    e->thinkCounter = 2;
    e->update(kDt, {300, 100});  // 2 -> 1: moves
    const float x1 = e->getPositionX();
    // One walking frame covers 2.5 units: -20 + 2.5 = -17.5.
    EXPECT_FLOAT_EQ(x1, -17.5f);
    e->update(kDt, {300, 100});  // 1 -> 0: decides, stands
    EXPECT_EQ(e->getPositionX(), x1);
}

TEST_F(EnemyTest, CountersAndHealthBarTimerRunDown) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->hitCooldown = 3;
    // The bar is hidden by the update that brings its timer to 0: the first goes from 2 to 1 and
    // leaves it visible, the second reaches 0 and hides it.
    e->hpBarTimer = 2;
    e->hpBar->setVisible(true);
    e->hpBarBack->setVisible(true);
    e->update(kDt, {0, 0});
    EXPECT_EQ(e->hitCooldown, 2);
    EXPECT_TRUE(e->hpBar->isVisible());
    e->update(kDt, {0, 0});
    EXPECT_FALSE(e->hpBar->isVisible());
    EXPECT_FALSE(e->hpBarBack->isVisible());
    // Seven updates in all, more than either counter started with, to show that both stop at 0 and
    // do not go negative.
    for (int i = 0; i < 5; ++i) e->update(kDt, {0, 0});
    EXPECT_EQ(e->hitCooldown, 0);
    EXPECT_EQ(e->hpBarTimer, 0);
}

TEST_F(EnemyTest, DrawOrderFollowsTheHeight) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100.7f});
    e->paused = true;
    e->update(kDt, {0, 0});
    // The order is the visible height minus y, cut to a whole number: 480 - 100.7 = 379.3 gives
    // 379. An enemy lower on the road gets a higher order and is drawn in front.
    EXPECT_EQ(e->getLocalZOrder(), (int)(480 - 100.7f));
    // A paused enemy does not move but still takes over the rider's position.
    EXPECT_EQ(e->heroPos, qv::Vec2(0, 0));
}

// --- states ------------------------------------------------------------------------------------

TEST_F(EnemyTest, LockedEnemyAcceptsOnlyBeatenAndDead) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    // The rider is below the enemy, which is why the strike is the downward one, attack_2.
    e->heroPos = {400, 50};
    e->setState(ES_ATTACK);
    ASSERT_TRUE(e->locked);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "attack_2");
    // None of these three may get through: the state stays ES_ATTACK and the attack is not started
    // again.
    e->setState(ES_IDLE);
    e->setState(ES_MOVE);
    e->setState(ES_ATTACK);
    EXPECT_EQ(e->state, ES_ATTACK);
    e->setState(ES_BEATEN);
    EXPECT_EQ(e->state, ES_BEATEN);
    // A locked enemy keeps its attack animation when struck.
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "attack_2");
    e->setState(ES_DEAD);
    EXPECT_EQ(e->state, ES_DEAD);
}

TEST_F(EnemyTest, DeathIsFinal) {
    Enemy* e = spawn(ENEMY_BOSS1, {400, 100});
    e->setState(ES_DEAD);
    ASSERT_TRUE(e->dead);
    ASSERT_TRUE(e->locked);
    for (EnemyState s : {ES_IDLE, ES_MOVE, ES_ATTACK, ES_BEATEN, ES_DEAD}) {
        e->setState(s);
        EXPECT_EQ(e->state, ES_DEAD);
    }
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "dead");
    // Drops the sound of the first death, so that the check below sees only what the later hit
    // causes.
    audio->requests.clear();
    // Killed with its boss, health left: further hits change nothing and give no second kill.
    const int hp = e->hp;
    // A hit on a dead enemy returns the health it still has and skips the damage altogether, which
    // the hidden label confirms.
    EXPECT_EQ(e->hitByHero(500, 1, HIT_NORMAL), (float)hp);
    EXPECT_EQ(e->hp, hp);
    EXPECT_FALSE(e->damageLabel->isVisible());
    EXPECT_TRUE(effectPaths().empty());  // no second death sound
    e->locked = false;                   // the scene unlocks when the death animation completes
    e->heroPos = {420, 100};
    e->decide();
    EXPECT_EQ(e->state, ES_DEAD);
}

TEST_F(EnemyTest, DeathPlaysSlowlyForBossesAndTheGunner) {
    for (EnemyType t : {ENEMY_NPC1, ENEMY_NPC4, ENEMY_NPC6, ENEMY_BOSS3, ENEMY_BOSS6}) {
        Enemy* e = spawn(t, {400, 100});
        audio->requests.clear();
        e->setState(ES_DEAD);
        // Boss types are numbered above all ordinary ones, so one comparison covers them;
        // ENEMY_NPC4 is the ordinary kind that also dies at quarter speed.
        const float speed = (t == ENEMY_NPC4 || t >= ENEMY_BOSS1) ? 0.25f : 1.0f;
        EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), speed) << t;
        EXPECT_FLOAT_EQ(e->blastAnimation->getSpeedScale(), speed) << t;
        // Death must stop whatever was in progress: running actions and a pending shot would
        // otherwise go on after it.
        EXPECT_EQ(e->getNumberOfRunningActions(), 0u) << t;
        EXPECT_FALSE(e->isScheduled("doShoot")) << t;
        // ENEMY_NPC6 has no sounds, so there is no request to look at.
        if (t != ENEMY_NPC6) {
            ASSERT_EQ(effectPaths().size(), 1u) << t;
            EXPECT_EQ(effectPaths()[0], MusicPlay::fileOf(MUSIC_MAN_DEAD)) << t;
        }
    }
}

TEST_F(EnemyTest, IdleAndMovePlayTheWalk) {
    androidVersionLow = 1.6f;
    Enemy* e = spawn(ENEMY_NPC2, {400, 100});
    // Another movement is started first, so that the walk seen below must come from setState() and
    // not be left over from spawn().
    e->bodyAnimation->play("beaten");
    e->setState(ES_MOVE);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "walk");
    // The walk runs at twice androidVersionLow: 2 * 1.6 = 3.2.
    EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), 3.2f);
}

// --- attacks -----------------------------------------------------------------------------------

TEST_F(EnemyTest, WalkersStrikeUpOrDownTowardsTheRider) {
    for (EnemyType t : {ENEMY_NPC1, ENEMY_NPC2, ENEMY_NPC3, ENEMY_NPC5, ENEMY_NPC6}) {
        Enemy* e = spawn(t, {400, 100});
        // The enemy stands at 100: one unit above gives the upward strike, while equal height
        // counts as downward.
        for (float riderY : {101.0f, 100.0f}) {
            // The previous pass locked the enemy; the lock is cleared so that the check below
            // proves that this attack sets it again.
            e->locked = false;
            e->heroPos = {400, riderY};
            audio->requests.clear();
            e->playAttack();
            EXPECT_TRUE(e->locked);
            EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), 1.5f);
            EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), riderY > 100 ? "attack_1" : "attack_2") << t;
            EXPECT_EQ(effectPaths().size(), t == ENEMY_NPC6 ? 0u : 1u) << t;
        }
    }
}

TEST_F(EnemyTest, GunnerPicksItsAttackByTheDraw) {
    Enemy* e = spawn(ENEMY_NPC4, {640, 100});
    for (int i = 0; i < 20; ++i) {
        e->locked = false;
        audio->requests.clear();
        const double r = peekDraw();
        e->playAttack();
        // Same cut to whole percentages as for decisions: r = 0.505 gives 50 and picks the small
        // shot, r = 0.52 gives 52 and picks the big one.
        const bool small = (int)(r * 100) <= 50;
        EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), small ? "attack_1" : "attack_2");
        ASSERT_EQ(effectPaths().size(), 1u);
        EXPECT_EQ(effectPaths()[0], MusicPlay::fileOf(small ? MUSIC_BULLET_SMALL : MUSIC_BULLET_BIG));
        EXPECT_TRUE(e->locked);
    }
}

TEST_F(EnemyTest, BossAttacksWithAndWithoutTheSkill) {
    // skillProb 1 always passes the test; -1 never does.
    struct Row {
        EnemyType type;
        const char* withSkill;
        const char* without;
        int skillSound, attackSound;  // -1: none
    };
    const Row rows[] = {
        {ENEMY_BOSS1, "attack_2", "attack_1", MUSIC_BOSS_SKILL_PENWU, MUSIC_BOSS_SKILL_PENWU},
        {ENEMY_BOSS2, "skill_1", "attack_1", -1, -1},
        {ENEMY_BOSS4, "skill_1", "attack_1", MUSIC_BOSS_SKILL_PENWU, MUSIC_BOSS_SKILL_PENWU},
        {ENEMY_BOSS5, "skill_1", "attack_1", -1, -1},
        {ENEMY_BOSS6, "skill_1", "attack_1", -1, -1},
    };
    for (const Row& row : rows) {
        Enemy* e = spawn(row.type, {600, 100});
        for (bool skill : {true, false}) {
            // The draw as a whole percentage is never negative nor above 100, so comparing it with
            // 100 always succeeds and comparing it with -100 never does.
            e->skillProb = skill ? 1.0f : -1.0f;
            e->locked = false;
            audio->requests.clear();
            e->playAttack();
            EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), skill ? row.withSkill : row.without)
                << row.type;
            // Unlike the walk, these attacks run at androidVersionLow itself, without a factor.
            EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), androidVersionLow);
            EXPECT_TRUE(e->locked);
            const int sound = skill ? row.skillSound : row.attackSound;
            if (sound < 0) {
                EXPECT_TRUE(effectPaths().empty()) << row.type;
            } else {
                ASSERT_EQ(effectPaths().size(), 1u) << row.type;
                EXPECT_EQ(effectPaths()[0], MusicPlay::fileOf((MusicType)sound));
            }
        }
    }
}

TEST_F(EnemyTest, SprayBossSpraysTowardsTheRidersSide) {
    Enemy* e = spawn(ENEMY_BOSS3, {400, 100});
    e->skillProb = 1.0f;
    e->heroPos = {500, 100};
    e->playAttack();
    EXPECT_TRUE(e->sprayArmature->isVisible());
    EXPECT_EQ(e->sprayAnimation->getCurrentMovementID(), "ani_penwu");
    // For a rider on the right the spray keeps its own direction and sits at x = 0. For one on the
    // left it is mirrored and shifted by -110, and the body changes from skill_2 to skill_1 as
    // well.
    EXPECT_EQ(e->sprayArmature->getPosition(), qv::Vec2(0, 45));
    EXPECT_FLOAT_EQ(e->sprayArmature->getScaleX(), 1);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "skill_2");

    e->locked = false;
    e->heroPos = {300, 100};
    e->playAttack();
    EXPECT_EQ(e->sprayArmature->getPosition(), qv::Vec2(-110, 45));
    EXPECT_FLOAT_EQ(e->sprayArmature->getScaleX(), -1);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "skill_1");

    e->locked = false;
    e->skillProb = -1.0f;
    // Without the skill this boss strikes like a walker: the rider is to the left and above, and
    // it is the height that selects attack_1.
    e->heroPos = {300, 120};
    audio->requests.clear();
    e->playAttack();
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "attack_1");
    EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), 1.5f);
    ASSERT_EQ(effectPaths().size(), 1u);
    EXPECT_EQ(effectPaths()[0], MusicPlay::fileOf(MUSIC_HIT));
}

TEST_F(EnemyTest, SkillAndDodgeTestsFollowTheDraw) {
    Enemy* e = spawn(ENEMY_BOSS2, {600, 100});
    e->skillProb = 0.3f;
    e->missProb = 0.05f;
    for (int i = 0; i < 50; ++i) {
        // Each test uses up one draw, so each needs a prediction of its own.
        double r = peekDraw();
        // The bound itself counts as a success: with a probability of 0.3, r = 0.305 gives 30 and
        // passes, r = 0.315 gives 31 and fails.
        EXPECT_EQ(e->canPlaySkill(), (float)(int)(r * 100) <= 0.3f * 100);
        r = peekDraw();
        EXPECT_EQ(e->canEnemyMiss(), (float)(int)(r * 100) <= 0.05f * 100);
    }
}

// --- hits --------------------------------------------------------------------------------------

TEST_F(EnemyTest, HitTakesDamageAndShowsTheBar) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    const int hp0 = e->hp;
    const float left = e->hitByHero(50.7f, 0, HIT_NORMAL);
    // The fraction is dropped after the subtraction, while the label drops it from the damage.
    // With 100 health, 100 - 50.7 leaves 49, although the label shows -50.
    EXPECT_EQ(left, (float)(int)(hp0 - 50.7f));
    EXPECT_EQ(e->hp, (int)(hp0 - 50.7f));
    EXPECT_EQ(e->state, ES_BEATEN);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "beaten");
    EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), 1.0f);
    // A counter of 0 makes the enemy decide again at its next update instead of waiting out the
    // period.
    EXPECT_EQ(e->thinkCounter, 0);
    EXPECT_EQ(e->lastHitType, HIT_NORMAL);
    EXPECT_TRUE(e->hpBar->isVisible());
    EXPECT_TRUE(e->hpBarBack->isVisible());
    // The percentage is a whole-number division, so 2 of 3 health shows as 66.
    EXPECT_FLOAT_EQ(e->hpBar->getPercentage(), (float)(e->hp * 100 / e->hpMax));
    // 120 frames keep the bar up for two seconds at 60 frames a second.
    EXPECT_EQ(e->hpBarTimer, 120);
    EXPECT_EQ(e->damageLabel->getString(), "-50");
    EXPECT_TRUE(e->damageLabel->isVisible());
    EXPECT_EQ(e->damageLabel->getPosition(), qv::Vec2(0, 80));
    EXPECT_TRUE(e->blastArmature->isVisible());
    EXPECT_EQ(e->blastAnimation->getCurrentMovementID(), "blast_penxue");
    runFrames(20);  // 0.25 s rise, then hidden
    EXPECT_FALSE(e->damageLabel->isVisible());
    // The label rises by 60, from 80 to 140, and is hidden where it stopped.
    EXPECT_NEAR(e->damageLabel->getPositionY(), 140, 1e-3);
}

TEST_F(EnemyTest, DamageBelowOneCountsAsOne) {
    Enemy* e = spawn(ENEMY_NPC2, {400, 100});
    const int hp0 = e->hp;
    // Negative damage must not heal, so it is raised to 1, as is the 0.2 below; the two hits
    // together take exactly 2.
    EXPECT_EQ(e->hitByHero(-35.0f, 0, HIT_NORMAL), (float)(hp0 - 1));
    EXPECT_EQ(e->damageLabel->getString(), "-1");
    EXPECT_EQ(e->hitByHero(0.2f, 0, HIT_SKILL2), (float)(hp0 - 2));
}

TEST_F(EnemyTest, DodgedHitKeepsHealthButStillHurts) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->missProb = 1.0f;  // always dodges
    const int hp0 = e->hp;
    // The second argument permits a dodge. With 1 the draw decides and here always succeeds; with
    // 0, as at the end of this test, the hit lands whatever missProb says.
    EXPECT_EQ(e->hitByHero(100, 1, HIT_NORMAL), (float)hp0);
    EXPECT_EQ(e->hp, hp0);
    EXPECT_EQ(e->state, ES_BEATEN);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "beaten");
    EXPECT_TRUE(e->missSprite->isVisible());
    EXPECT_EQ(e->missSprite->getPosition(), qv::Vec2(0, 150));
    EXPECT_FALSE(e->hpBar->isVisible());
    // Long enough for the marker to grow to twice its size and be hidden.
    runFrames(65);
    EXPECT_FALSE(e->missSprite->isVisible());
    EXPECT_NEAR(e->missSprite->getScaleX(), 2, 1e-3);
    // A second miss shows the marker again, opaque.
    e->hitByHero(100, 1, HIT_NORMAL);
    EXPECT_EQ(e->missSprite->getOpacity(), 255);
    // Without the dodge flag the same enemy is hit.
    EXPECT_EQ(e->hitByHero(100, 0, HIT_GUN), (float)(hp0 - 100));
}

TEST_F(EnemyTest, MissMarkerStaysReadableOnAMirroredBoss) {
    Enemy* e = spawn(ENEMY_BOSS1, {400, 100});
    // Facing left turns this boss as a whole node, its children included, so the marker has to be
    // turned once more: -1 * -1 reads the right way round.
    e->setDirection({-0.5f, 0.1f});
    ASSERT_LT(e->getScaleX(), 0);
    e->displayMiss();
    EXPECT_FLOAT_EQ(e->missSprite->getScaleX(), -1);
    EXPECT_FLOAT_EQ(e->missSprite->getScaleY(), 1);
    runFrames(65);
    // The growth must keep the sign: -1 goes to -2 while the height goes from 1 to 2. Growing to
    // +2 would flip the marker on the way.
    EXPECT_NEAR(e->missSprite->getScaleX(), -2, 1e-3);
    EXPECT_NEAR(e->missSprite->getScaleY(), 2, 1e-3);
}

TEST_F(EnemyTest, LethalHitShowsTheHealthThatWasLeft) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->hp = 37;
    audio->requests.clear();
    EXPECT_EQ(e->hitByHero(500, 0, HIT_NORMAL), 0.0f);
    EXPECT_EQ(e->hp, 0);
    // The shown loss is limited to the health that was there, 37, not the 500 dealt.
    EXPECT_EQ(e->damageLabel->getString(), "-37");
    EXPECT_EQ(e->state, ES_DEAD);
    EXPECT_TRUE(e->dead);
    EXPECT_TRUE(e->locked);
    EXPECT_TRUE(e->hpBar->isVisible());
    EXPECT_FLOAT_EQ(e->hpBar->getPercentage(), 0);
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "dead");
    EXPECT_EQ(e->blastAnimation->getCurrentMovementID(), "blast_small");
    // A single request means that a lethal hit plays the death sound alone, with no hurt sound
    // beside it.
    ASSERT_EQ(effectPaths().size(), 1u);
    EXPECT_EQ(effectPaths()[0], MusicPlay::fileOf(MUSIC_MAN_DEAD));
    runFrames(35);
    EXPECT_FALSE(e->damageLabel->isVisible());
    // A lethal hit's label stops at 130, below the 140 of an ordinary hit.
    EXPECT_NEAR(e->damageLabel->getPositionY(), 130, 1e-3);
}

TEST_F(EnemyTest, ExactlyLethalDamageKills) {
    Enemy* e = spawn(ENEMY_NPC3, {400, 100});
    e->hp = 20;
    // Reaching exactly 0 counts as dead: 20 - 20 = 0.
    EXPECT_EQ(e->hitByHero(20, 0, HIT_NORMAL), 0.0f);
    EXPECT_TRUE(e->dead);
    EXPECT_EQ(e->damageLabel->getString(), "-20");
}

TEST_F(EnemyTest, GunHitsDoNotReplayTheHurtAnimation) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->hitByHero(10, 0, HIT_GUN);
    EXPECT_EQ(e->state, ES_BEATEN);
    // Still the walk started by spawn(): the gun hit changes the state and shows a burst but
    // leaves the body's movement alone.
    EXPECT_EQ(e->bodyAnimation->getCurrentMovementID(), "walk");
    EXPECT_EQ(e->blastAnimation->getCurrentMovementID(), "blast_penxue");
    EXPECT_EQ(e->lastHitType, HIT_NORMAL);  // cleared after the burst
}

TEST_F(EnemyTest, BurstsByKindStateAndHitType) {
    struct Row {
        EnemyType type;
        bool lethal;
        HitType hit;
        const char* blast;  // "" : the burst stays hidden
        int effect;         // 1: skill-1 effect shown, 3: skill-3 effect shown, 0: none
    };
    // The type and the outcome select the burst, and the hit type can override them. A gun hit
    // that a boss survives shows blast_penxue where other hits show blast_hurt, skills 1 and 3 put
    // their own effect in place of the burst, and a collision shows neither.
    const Row rows[] = {
        {ENEMY_NPC1, false, HIT_NORMAL, "blast_penxue", 0},
        {ENEMY_NPC4, false, HIT_NORMAL, "blast_hurt", 0},
        {ENEMY_BOSS2, false, HIT_SKILL2, "blast_hurt", 0},
        {ENEMY_BOSS6, false, HIT_TRANSFORMED, "blast_hurt", 0},
        {ENEMY_BOSS1, false, HIT_GUN, "blast_penxue", 0},
        {ENEMY_NPC1, true, HIT_NORMAL, "blast_small", 0},
        {ENEMY_NPC4, true, HIT_GUN, "blast_big", 0},
        {ENEMY_BOSS2, true, HIT_NORMAL, "blast_big", 0},
        {ENEMY_BOSS6, true, HIT_SKILL2, "blast_big", 0},
        {ENEMY_NPC5, true, HIT_NORMAL, "blast_penxue", 0},
        {ENEMY_BOSS3, true, HIT_TRANSFORMED, "blast_small", 0},
        {ENEMY_NPC2, false, HIT_SKILL1, "", 1},
        {ENEMY_NPC2, true, HIT_SKILL3, "", 3},
        {ENEMY_NPC2, false, HIT_COLLIDE, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "type " << row.type << " hit " << row.hit << " lethal " << row.lethal);
        Enemy* e = spawn(row.type, {400, 100});
        // The damage is either far above the health of the listed kinds or just one point, which
        // leaves a fresh enemy alive. Dodging is off, so the outcome does not depend on a draw.
        e->hitByHero(row.lethal ? 1e6f : 1.0f, 0, row.hit);
        EXPECT_EQ(e->blastArmature->isVisible(), row.blast[0] != 0);
        if (row.blast[0]) {
            EXPECT_EQ(e->blastAnimation->getCurrentMovementID(), row.blast);
        }
        EXPECT_EQ(e->skill1HitArmature->isVisible(), row.effect == 1);
        EXPECT_EQ(e->skill3HitArmature->isVisible(), row.effect == 3);
        if (row.effect == 1) {
            EXPECT_EQ(e->skill1HitAnimation->getCurrentMovementID(), "hit");
        }
        if (row.effect == 3) {
            EXPECT_EQ(e->skill3HitAnimation->getCurrentMovementID(), "hit");
        }
    }
}

TEST_F(EnemyTest, BurstNeedsAHit) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    e->playBlast();  // idle: nothing to show
    EXPECT_FALSE(e->blastArmature->isVisible());
}
