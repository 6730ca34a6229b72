// The rider's animation events as the fight dispatches them: which strike frame reaches which
// enemies and with what kind of hit, the combo and the critical mark, and what the ends of the
// rider's movements release.
#include <string>

#include "game/fight/events/EventsFixture.h"
#include "ui/Widget.h"

namespace {
// Behind the rider and beyond every strike's reach (the skill 2 box runs ahead of the rider).
constexpr float kBehind = 350;
}  // namespace

TEST_F(FightEvents, RiderStrikeFramesReachTheirTargets) {
    struct Case {
        const char* evt;
        bool transformed;
        bool nearStruck;
        bool farStruck;
        int damage;  // expected loss of the near enemy; 0: work it out from the normal formula
    };
    startWith({1, 2});
    Enemy* nearOne = fight->enemies[0];
    Enemy* farOne = fight->enemies[1];
    const int skill1 = hero->getSkillAttack(1);
    const int skill3 = hero->getSkillAttack(3);
    const Case cases[] = {
        {"attack-1", false, true, false, 0},
        {"attack-2", false, true, false, 0},
        {"attack-1", true, true, false, skill3},  // a transformed rider strikes with skill 3's force
        {"skill-1", false, true, true, skill1},   // every active enemy, at any distance
        {"skill-2-2", false, true, false, hero->getSkillAttack(2)},
        {"hit-sound", false, false, false, 0},  // any other name only plays the hurt sound
    };
    for (const Case& c : cases) {
        hero->setPosition(500, 100);
        nearOne->setPosition(510, 100);  // same height: in front for both strike directions
        farOne->setPosition(500 - kBehind, 100);
        ASSERT_FALSE(hero->getRealRectSkill2().intersectsRect(farOne->getRealRect()));
        nearOne->hp = farOne->hp = kTough;
        hero->transformed = c.transformed;
        hero->comboCount = 0;
        bao = false;
        fight->onHeroFrameEvent(nullptr, c.evt, 0, 0);
        const int nearLost = kTough - nearOne->hp;
        EXPECT_EQ(nearLost > 0, c.nearStruck) << c.evt;
        EXPECT_EQ(kTough - farOne->hp > 0, c.farStruck) << c.evt;
        if (c.nearStruck && c.damage > 0) {
            EXPECT_EQ(nearLost, c.damage) << c.evt;
        }
        // The combo counts strike frames that reached someone.
        EXPECT_EQ(hero->comboCount, c.nearStruck || c.farStruck ? 1 : 0) << c.evt;
    }
    hero->transformed = false;
}

TEST_F(FightEvents, RiderStrikeSkipsTheDeadAndTheFadingIn) {
    startWith({1, 2, 3});
    Enemy* fading = fight->enemies[1];
    Enemy* dead = fight->enemies[2];
    fading->entering = true;
    dead->setState(ES_DEAD);
    for (Enemy* e : fight->enemies) e->hp = kTough;
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    EXPECT_LT(fight->enemies[0]->hp, kTough);
    EXPECT_EQ(fading->hp, kTough);
    EXPECT_EQ(dead->hp, kTough);
}

TEST_F(FightEvents, SecondStrikeInARowShowsTheComboAndACriticalShakesTheLayer) {
    startWith({1});
    Enemy* e = fight->enemies[0];
    hero->setPosition(300, 100);
    e->setPosition(310, 100);
    hero->comboCount = 1;
    bao = true;
    fight->onHeroFrameEvent(nullptr, "attack-1", 0, 0);
    EXPECT_EQ(hero->comboCount, 2);
    EXPECT_GE(guankaMaxHitCount, 2);
    EXPECT_FALSE(bao) << "the critical mark is taken once";
    ASSERT_NE(fight->hud.critImage, nullptr);
    EXPECT_TRUE(fight->hud.critImage->isVisible());
    EXPECT_GT(fight->getNumberOfRunningActions(), 0) << "the layer shakes";
    // The shake puts the layer back where it was, and the mark hides after its second.
    const qv::Vec2 home = fight->getPosition();
    frames(90);
    EXPECT_EQ(fight->getPosition(), home);
    EXPECT_FALSE(fight->hud.critImage->isVisible());
}

TEST_F(FightEvents, RiderMovementEventsReleaseTheRider) {
    using qv::armature::COMPLETE;
    using qv::armature::MovementEventType;
    using qv::armature::START;
    struct Case {
        MovementEventType type;
        const char* id;
        bool unlocked;
        bool moving;    // state becomes HS_MOVE
        bool shooting;  // the bike gun starts
        bool skillReady;
    };
    const Case cases[] = {
        {COMPLETE, "attack_1", true, true, false, false},  {COMPLETE, "attack_2", true, true, false, false},
        {COMPLETE, "skill_1", true, true, false, false},   {COMPLETE, "skill_3", true, true, false, true},
        {COMPLETE, "blast_big", true, true, false, false}, {COMPLETE, "beaten", true, true, false, false},
        {COMPLETE, "attack_3", true, false, true, false},  {START, "moto_attack", false, false, true, false},
        {START, "attack_1", false, false, false, false},   {COMPLETE, "walk", false, false, false, false},
    };
    startWith({1});
    spreadOut();
    for (const Case& c : cases) {
        fight->heroStopShoot();
        hero->locked = true;
        hero->state = HS_ATTACK;
        hero->skillReady = false;
        fight->onHeroAnimationEvent(hero->riderArmature, c.type, c.id);
        EXPECT_EQ(!hero->locked, c.unlocked) << c.id;
        EXPECT_EQ(hero->state == HS_MOVE, c.moving) << c.id;
        EXPECT_EQ(fight->heroShooting, c.shooting) << c.id;
        EXPECT_EQ(hero->skillReady, c.skillReady) << c.id;
    }
    fight->heroStopShoot();
}

TEST_F(FightEvents, FinishedBurstHidesItselfAndTransformationStrikesEveryone) {
    startWith({1, 2});
    spreadOut();
    ASSERT_NE(hero->blastArmature, nullptr);
    hero->blastArmature->setVisible(true);
    hero->locked = true;
    fight->onHeroAnimationEvent(hero->blastArmature, qv::armature::COMPLETE, "blast_small");
    EXPECT_FALSE(hero->blastArmature->isVisible());
    EXPECT_FALSE(hero->locked);

    for (Enemy* e : fight->enemies) e->hp = kTough;
    fight->onHeroAnimationEvent(hero->riderArmature, qv::armature::START, "skill_3");
    for (Enemy* e : fight->enemies) EXPECT_EQ(kTough - e->hp, hero->getSkillAttack(3)) << e->enemyType;
}

TEST_F(FightEvents, EventsOfAReplacedFightDoNothing) {
    startWith({1});
    Enemy* e = fight->enemies[0];
    hero->setPosition(300, 100);
    e->setPosition(310, 100);
    fight->leaving = true;
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    fight->onEnemyFrameEvent(e, nullptr, "attack_1", 0, 0);
    EXPECT_EQ(e->hp, kTough);
    EXPECT_EQ(hero->hp, kTough);
    fight->leaving = false;
}
