// Collisions between the rider and the enemies and among the enemies: who is pushed how far,
// the road edges that stop a push, and the marks that keep a push from being restarted.
#include <algorithm>

#include "game/fight/events/EventsFixture.h"

namespace {
constexpr float kNear = 1e-3f;
}

TEST_F(FightEvents, RiderCollisionPushesBothWithTheRoadClamp) {
    struct Case {
        const char* name;
        int kind;
        qv::Vec2 rider;  // offsets: x from the screen's middle; y from the road top when
        qv::Vec2 enemy;  // `atTop`, else from the bottom edge (y = 10)
        bool atTop;
        bool enemyPushed;  // ordinary enemies off a track are pushed
    };
    const Case cases[] = {
        {"enemy on the right", 1, {0, 0}, {30, 0}, false, true},
        {"enemy above stops at the road top", 2, {0, -30}, {0, -5}, true, true},
        {"enemy below stops at the bottom edge", 3, {0, 30}, {0, 4}, false, true},
        {"boss stands its ground", 51, {0, 60}, {30, 60}, false, false},
        {"track mover: the rider is thrown further left", 4, {0, 60}, {30, 60}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (fight) restart();
        startWith({c.kind});
        Enemy* e = fight->enemies[0];
        e->stopAllActions();  // a track mover hovers on its own otherwise
        const float W = fight->visibleSize.width, H = fight->visibleSize.height;
        const float top = fight->roadTop;
        const float base = c.atTop ? top : 10.0f;
        const qv::Vec2 hp(W / 2 + c.rider.x, base + c.rider.y), ep(W / 2 + c.enemy.x, base + c.enemy.y);
        hero->setPosition(hp);
        e->setPosition(ep);

        // The enemy: 50 along the direction from the rider, its vertical part halved, stopped at
        // the edge it would cross.
        qv::Vec2 u = (ep - hp).normalized();
        u.y *= 0.5f;
        qv::Vec2 enemyTo = ep + u * 50;
        if (enemyTo.y > top && u.y > 0) enemyTo = ep + u * ((top - ep.y) / u.y);
        if (enemyTo.y < 10 && u.y < 0) enemyTo = ep + u * ((10 - ep.y) / u.y);
        // The rider: 12 the other way, kept inside the road band.
        qv::Vec2 riderTo = hp + (hp - ep).normalized() * 12;
        riderTo.x = std::clamp(riderTo.x, 40.0f, W - 40);
        riderTo.y = std::clamp(riderTo.y, 10.0f, 0.46f * H);
        if (c.kind == 4) riderTo.x = std::max(riderTo.x - 24, 40.0f);

        fight->doHeroEnemyPengZhuang(e);
        EXPECT_TRUE(hero->knockedBack);
        EXPECT_EQ(e->bumping, c.enemyPushed);
        // An enemy that stands its ground stays in contact and would start a new push every
        // frame: keep it out of play to watch this one push to its end.
        if (!c.enemyPushed) e->bumping = true;
        ASSERT_TRUE(runUntil([&] { return !hero->knockedBack; }, 30)) << "the rider's push lasts 0.2 s";
        EXPECT_NEAR(hero->getPositionX(), riderTo.x, kNear);
        EXPECT_NEAR(hero->getPositionY(), riderTo.y, kNear);
        if (!c.enemyPushed) {
            EXPECT_EQ(e->getPosition(), ep);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return !e->bumping; }, 40)) << "the enemy's push lasts 0.4 s";
        EXPECT_NEAR(e->getPositionX(), enemyTo.x, kNear);
        EXPECT_NEAR(e->getPositionY(), enemyTo.y, kNear);
        EXPECT_LE(e->getPositionY(), top + kNear);
        EXPECT_GE(e->getPositionY(), 10 - kNear);
    }
}

TEST_F(FightEvents, OnlyARammerHurtsAndABumpingEnemyIsLeftAlone) {
    struct Case {
        const char* name;
        bool rammer;
        bool bumping;
        bool knockedBack;  // the rider is already being pushed
        bool riderHurt;
        bool collides;
    };
    const Case cases[] = {
        {"ordinary contact knocks back without harm", false, false, false, false, true},
        {"a rammer strikes", true, false, false, true, true},
        {"a rammer strikes a rider being pushed no second time", true, false, true, false, true},
        {"a bumping enemy is out of play", true, true, false, false, false},
    };
    startWith({1});
    Enemy* e = fight->enemies[0];
    for (const Case& c : cases) {
        hero->stopAllActions();
        e->stopAllActions();
        toughRider();
        hero->setPosition(400, 100);
        e->setPosition(410, 100);
        e->rammer = c.rammer;
        e->bumping = c.bumping;
        hero->knockedBack = c.knockedBack;
        fight->checkPengZhuang();
        EXPECT_EQ(hero->hp < kTough, c.riderHurt) << c.name;
        EXPECT_EQ(hero->getNumberOfRunningActions() > 0, c.collides) << c.name;
    }
}

TEST_F(FightEvents, EnemiesPushEachOtherApartOnePairAFrame) {
    startWith({1, 2, 3});
    hero->setPosition(60, 20);
    Enemy* a = fight->enemies[0];
    Enemy* b = fight->enemies[1];
    Enemy* c = fight->enemies[2];
    a->setPosition(400, 100);
    b->setPosition(405, 100);
    c->setPosition(410, 100);
    fight->checkPengZhuang();
    // The first pair in list order: the later one is thrown 50 away, the earlier one 12 back.
    EXPECT_TRUE(a->bumping);
    EXPECT_TRUE(b->bumping);
    EXPECT_FALSE(c->bumping) << "at most one collision starts per check";
    ASSERT_TRUE(runUntil([&] { return !a->bumping && !b->bumping; }, 40));
    EXPECT_NEAR(b->getPositionX(), 455, kNear);
    EXPECT_NEAR(a->getPositionX(), 388, kNear);
}
