// The enemies' animation events as the fight dispatches them: strike and shot frames by kind,
// the one gunfire schedule all gunners share, the ends of their movements, and what a boss's
// fall does to the rest of the fight.
#include <string>

#include "fight/ControlLayer.h"
#include "game/fight/events/EventsFixture.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using qv::armature::COMPLETE;
using qv::armature::START;

namespace {
// Shared by the two table tests that need one enemy of each kind. A namespace-scope
// initializer_list keeps its backing array for the whole run, so passing it to startWith more than
// once is fine.
const std::initializer_list<int> kEveryKind = {1, 2, 3, 4, 5, 6, 51, 52, 53, 54, 55, 56};
}

// All rows share one fight, so each row has to undo what the row before it left: gunfire is
// stopped, the rider's health refilled, and the enemy parked away from the rider once its event is
// checked. Rows that expect nothing matter as much as the others: they show that a neighbouring
// frame name, such as "skill-1-9" after "skill-1-8", triggers no shot.
TEST_F(FightEvents, EnemyFrameEventsByKind) {
    struct Case {
        int kind;
        const char* evt;
        bool riderHurt;
        bool gunfire;  // the shared gunfire schedule runs afterwards
        int bullets;   // animated projectiles added
        BulletType type;
    };
    const Case cases[] = {
        {1, "attack_1", true, false, 0, BT_NONE},
        {3, "attack_2", true, false, 0, BT_NONE},
        {5, "skill-1", false, false, 0, BT_NONE},
        {6, "attack_1", false, false, 0, BT_NONE},
        {51, "attack_2", true, false, 0, BT_NONE},
        {53, "attack-2", true, false, 0, BT_NONE},
        {53, "attack_2", false, false, 0, BT_NONE},  // the third boss strikes on "attack-2" only
        {4, "attack_1", false, true, 0, BT_NONE},
        {4, "attack_2", false, false, 1, BT_MISSILE_BIG},
        {52, "attack-1-begin", false, true, 0, BT_NONE},
        {52, "skill-1-3", false, false, 2, BT_MISSILE},
        {52, "skill-1-5", false, false, 0, BT_NONE},
        {54, "skill-1", false, false, 1, BT_POISON},
        {55, "attack-1-1", false, true, 0, BT_NONE},
        {55, "skill-1-1", false, true, 0, BT_NONE},
        {56, "attack-1-4", false, false, 1, BT_MISSILE_STRAIGHT},
        {56, "skill-1-8", false, false, 1, BT_MISSILE_STRAIGHT},
        {56, "skill-1-9", false, false, 0, BT_NONE},
    };
    startWith(kEveryKind);
    spreadOut();
    for (const Case& c : cases) {
        Enemy* e = kind(c.kind);
        ASSERT_NE(e, nullptr);
        // The flag outlives a row. Kind 4's "attack_1" starts the schedule, and its "attack_2" in
        // the next row expects none running.
        fight->enemyStopShoot();
        toughRider();
        // Melee needs the rider in reach: put the enemy right on it.
        e->setPosition(hero->getPosition() + qv::Vec2(1, 0));
        // Projectiles pile up over the rows because no frames run in between, so only the growth
        // counts: with one big missile already listed, the two from "skill-1-3" make three, a
        // difference of 2.
        const size_t before = fight->enemyBullets.size();
        fight->onEnemyFrameEvent(e, nullptr, c.evt, 0, 0);
        const std::string what = std::to_string(c.kind) + " " + c.evt;
        EXPECT_EQ(hero->hp < kTough, c.riderHurt) << what;
        EXPECT_EQ(fight->enemyShooting, c.gunfire) << what;
        // The subtraction is unsigned: a list that shrank would wrap to a huge number and fail
        // here too.
        ASSERT_EQ(fight->enemyBullets.size() - before, (size_t)c.bullets) << what;
        for (size_t i = before; i < fight->enemyBullets.size(); ++i)
            EXPECT_EQ(fight->enemyBullets[i]->bulletType, c.type) << what;
        // The kind number gives each enemy its own spot, from x = 1100 for kind 1 to 12100 for
        // kind 56, far from the rider at x = 60.
        e->setPosition(900 + 200.0f * c.kind, 200);
    }
    fight->enemyStopShoot();
}

TEST_F(FightEvents, FifthBossStopsAllGunfireAndTheDeadRiderTakesNoBlows) {
    startWith({4, 55});
    spreadOut();
    fight->onEnemyFrameEvent(kind(4), nullptr, "attack_1", 0, 0);
    ASSERT_TRUE(fight->enemyShooting);
    fight->onEnemyFrameEvent(kind(55), nullptr, "skill-1-2", 0, 0);
    EXPECT_FALSE(fight->enemyShooting) << "one schedule for the whole fight";

    hero->dead = true;
    // With the rider alive this same event adds one big missile, so an empty list can only come
    // from the dead flag.
    fight->onEnemyFrameEvent(kind(4), nullptr, "attack_2", 0, 0);
    EXPECT_TRUE(fight->enemyBullets.empty()) << "nothing is fired at a fallen rider";
    hero->dead = false;
}

// Calls the volley directly instead of running the schedule, so exactly one volley exists and no
// shot has flown off before the list is indexed. The kind 1 enemy adds nothing: three gunners with
// three shots each make 9.
TEST_F(FightEvents, EachGunfireVolleyIsThreeShotsPerGunnerInListOrder) {
    startWith({1, 4, 52, 55});
    spreadOut();
    fight->addEnemyBullet(0);
    // A reference, not a copy, so the size check after the second volley sees the new shots.
    const auto& shots = fight->enemySimpleBullets;
    ASSERT_EQ(shots.size(), 9u);
    const BulletType types[] = {BT_GUN, BT_GUN, BT_GUN2};
    const Enemy* gunners[] = {kind(4), kind(52), kind(55)};
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 3; ++i) {
            const SimpleBullet* s = shots[g * 3 + i];
            EXPECT_EQ(s->bulletType, types[g]) << g;
            EXPECT_EQ(s->getAttack(), gunners[g]->getAttack()) << g;
            // The three shots fan out at -10, 0 and 10 degrees.
            EXPECT_FLOAT_EQ(s->getRotation(), -10.0f + 10.0f * i) << g << " " << i;
        }
    }
    // A paused second boss ends the walk: the gunners after it stay silent too.
    kind(52)->paused = true;
    fight->addEnemyBullet(0);
    // Only kind 4, listed before the paused one, fires again: 9 + 3 = 12.
    EXPECT_EQ(shots.size(), 12u);
}

TEST_F(FightEvents, GunfireRepeatsUntilAnyGunnerEndsItsAttack) {
    startWith({4, 55});
    spreadOut();
    // A gunner starting again while the schedule runs does not add a second one.
    fight->enemyStartShoot();
    fight->enemyStartShoot();
    frames(30);  // half a second: about seven volleys of six shots
    const size_t fired = fight->enemySimpleBullets.size();
    // Two gunners with three shots each make 6 per volley. No shot is a second old yet, so none
    // has left the list and the count must be whole volleys.
    EXPECT_EQ(fired % 6, 0u);
    EXPECT_GE(fired, 6u * 6);
    // A doubled schedule would reach about fourteen volleys, 84 shots, well past this limit of 48.
    EXPECT_LE(fired, 6u * 8);
    // Kind 4 has not finished its own attack, yet the end of kind 55's silences both.
    fight->onEnemyAnimationEvent(kind(55), kind(55)->bodyArmature, COMPLETE, "attack_1");
    EXPECT_FALSE(fight->enemyShooting);
    frames(30);
    // At most, not equal: the earliest shots may already have ended their flight by now.
    EXPECT_LE(fight->enemySimpleBullets.size(), fired) << "no new shots after the stop";
    // Every shot leaves the fight once its one-second flight is over.
    frames(40);
    EXPECT_TRUE(fight->enemySimpleBullets.empty());
}

// Each row begins with gunfire running and the enemy in the given state, so a release, a return to
// idle and a stop each show as a change. Kind 51's "skill-1" and kind 56's "attack_2" are ids that
// must change none of the three.
TEST_F(FightEvents, EnemyMovementEndsByKind) {
    struct Case {
        int kind;
        const char* id;
        EnemyState from;
        bool unlocked;
        bool idle;
        bool stopsGunfire;
    };
    const Case cases[] = {
        {1, "attack_1", ES_ATTACK, true, true, false}, {2, "skill-1", ES_ATTACK, true, true, false},
        {4, "attack_1", ES_ATTACK, true, true, true},  {4, "attack_2", ES_ATTACK, true, true, false},
        {1, "beaten", ES_BEATEN, false, true, false},  {51, "skill-1", ES_ATTACK, false, false, false},
        {52, "attack_1", ES_ATTACK, true, true, true}, {52, "skill_1", ES_ATTACK, true, true, false},
        {53, "skill_2", ES_ATTACK, true, true, false}, {53, "ani_penwu", ES_ATTACK, true, false, false},
        {54, "skill_1", ES_ATTACK, true, true, false}, {55, "attack_2", ES_ATTACK, true, true, false},
        {56, "attack_1", ES_ATTACK, true, true, true}, {56, "attack_2", ES_ATTACK, false, false, false},
    };
    startWith(kEveryKind);
    spreadOut();
    for (const Case& c : cases) {
        Enemy* e = kind(c.kind);
        ASSERT_NE(e, nullptr);
        // Restarts gunfire after a row that stopped it; where it still runs, the call adds no
        // second schedule.
        fight->enemyStartShoot();
        // A hurt enemy is not locked (the hurt animation only plays on an unlocked one).
        e->locked = c.from != ES_BEATEN;
        e->state = c.from;
        fight->onEnemyAnimationEvent(e, e->bodyArmature, COMPLETE, c.id);
        const std::string what = std::to_string(c.kind) + " " + c.id;
        // The hurt row starts unlocked, so its lock could not show a release.
        if (c.from != ES_BEATEN) {
            EXPECT_EQ(!e->locked, c.unlocked) << what;
        }
        EXPECT_EQ(e->state == ES_IDLE, c.idle) << what;
        EXPECT_EQ(!fight->enemyShooting, c.stopsGunfire) << what;
        e->locked = false;
    }
    fight->enemyStopShoot();
}

TEST_F(FightEvents, FinishedSprayHidesAndTheFourthBossStandsAgain) {
    startWith({53, 54});
    spreadOut();
    for (int k : {53, 54}) {
        Enemy* e = kind(k);
        ASSERT_NE(e->sprayArmature, nullptr) << k;
        e->sprayArmature->setVisible(true);
        e->locked = k == 53;  // the third boss's spray ends its attack
        e->state = ES_ATTACK;
        // Passing the spray armature instead of the body is what selects this path; the table
        // above sends the same id with kind 53's body.
        fight->onEnemyAnimationEvent(e, e->sprayArmature, COMPLETE, "ani_penwu");
        EXPECT_FALSE(e->sprayArmature->isVisible()) << k;
        EXPECT_FALSE(e->locked) << k;
        EXPECT_EQ(e->state, k == 54 ? ES_IDLE : ES_ATTACK) << k;
    }
}

// Each case gets a fresh fight, since deaths, the slowed road and the touch lock would carry over.
// The dying enemy is listed first, followed by one each of kinds 1, 3, 6 and 52.
TEST_F(FightEvents, FallOfABossOrGunnerTakesTheFollowersAlong) {
    struct Case {
        const char* name;
        int dying;
        int waves;
        bool bigFall;  // the road slows, the layer shakes and the followers fall
        bool touchLocked;
    };
    const Case cases[] = {
        {"boss in the last wave", 51, 1, true, true},
        {"boss with a wave to come", 51, 2, true, false},
        {"gunner", 4, 1, true, true},
        {"ordinary enemy", 2, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (fight) restart();
        startWith({c.dying, 1, 3, 6, 52}, c.waves);
        spreadOut();
        Enemy* dying = fight->enemies[0];
        fight->roadSpeed = 8;
        fight->enemyStartShoot();
        fight->onEnemyAnimationEvent(dying, dying->bodyArmature, START, "dead");
        EXPECT_FLOAT_EQ(fight->roadSpeed, c.bigFall ? 2.0f : 8.0f);
        for (int k : {1, 3, 6}) EXPECT_EQ(kind(k)->dead, c.bigFall) << k;
        if (c.bigFall) {
            EXPECT_EQ(kind(1)->lastHitType, HIT_NORMAL);
        }
        EXPECT_FALSE(kind(52)->dead) << "another boss stays";
        // Touch is locked only when a big fall happens with no wave left: the boss with a second
        // wave keeps it enabled, and so does the ordinary enemy in the last wave.
        EXPECT_EQ(!fight->hud.controlLayer->isTouchEnabled(), c.touchLocked);
        // Gunfire was started before the fall, and only the gunner's own death ends it; a fall of
        // boss 51 leaves the schedule running.
        EXPECT_EQ(!fight->enemyShooting, c.dying == 4);
        fight->enemyStopShoot();
    }
}

TEST_F(FightEvents, EndOfADeathSpeedsTheRoadUpAndRemovesTheBodyOnce) {
    startWith({51, 1});
    spreadOut();
    Enemy* boss = fight->enemies[0];
    Enemy* other = fight->enemies[1];
    fight->roadSpeed = 2;
    fight->speedRamp = false;
    const int kills = fight->killCount;
    const int alive = fight->aliveCount;
    fight->onEnemyAnimationEvent(boss, boss->bodyArmature, COMPLETE, "dead");
    EXPECT_TRUE(fight->speedRamp);
    // The first step of the ramp comes with the event itself, before any frame runs: 2 + 0.3.
    EXPECT_FLOAT_EQ(fight->roadSpeed, 2.3f);
    EXPECT_FALSE(boss->hpBar->isVisible());
    EXPECT_FALSE(boss->hpBarBack->isVisible());
    // Without this reference the pointer could dangle once the body is removed, and it is still
    // passed to enemyDeathFinish below.
    boss->retain();  // keep it inspectable after the fight lets go of it
    ASSERT_TRUE(runUntil([&] { return !fight->hasEnemy(boss); }, 60))
        << "the body fades out in half a second";
    EXPECT_EQ(fight->killCount, kills + 1);
    EXPECT_EQ(fight->aliveCount, alive - 1);
    // A second finish of the same enemy changes nothing.
    fight->enemyDeathFinish(nullptr, boss);
    EXPECT_EQ(fight->killCount, kills + 1);
    boss->release();

    // Read again because the ramp may have raised the speed during the frames of the fade.
    const float speed = fight->roadSpeed;
    fight->speedRamp = false;
    fight->onEnemyAnimationEvent(other, other->bodyArmature, COMPLETE, "dead");
    EXPECT_FALSE(fight->speedRamp) << "only a big fall speeds the road up";
    // No frame has run since the speed was read, so exact equality is expected.
    EXPECT_EQ(fight->roadSpeed, speed);
}
