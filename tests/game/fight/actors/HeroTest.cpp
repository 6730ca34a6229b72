// The rider: state machine and animations, damage intake codes, movement in the road band,
// statistics, level-up, invincibility, floating texts, skins and hit boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "fight/FightTypes.h"
#include "fight/Hero.h"
#include "game/fight/actors/ActorFixture.h"
#include "progress/DataManager.h"
#include "scene/LabelBMFont.h"

namespace {

using HeroTest = ActorFixture;

// Checks a rider just after creation, before any state change or update. Several later tests lean
// on these starting values, such as the walk at speed 2.0 and the zero direction.
TEST_F(HeroTest, StartsRidingAtDoubleSpeedWithItsPartsBuilt) {
    Hero* h = makeHero();
    EXPECT_EQ(h->state, HS_IDLE);
    EXPECT_FALSE(h->locked);
    // The frame counter does not start at zero. Tests that measure frame distances must therefore
    // take differences from it, as the combo test does with frameCount - attackFrame.
    EXPECT_EQ(h->frameCount, 80);
    EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), "walk");
    // Double speed belongs to creation. A later setState(HS_IDLE) plays the same walk at 1.0, so
    // this value also tells whether a state change has touched the animation.
    EXPECT_FLOAT_EQ(h->riderAnimation->getSpeedScale(), 2.0f);
    EXPECT_FLOAT_EQ(h->riderArmature->getScaleX(), 0.8f);
    EXPECT_FALSE(h->blastArmature->isVisible());
    EXPECT_EQ(h->blastArmature->getPosition(), qv::Vec2(40, 70));
    EXPECT_EQ(h->blastArmature->getLocalZOrder(), h->riderArmature->getLocalZOrder() + 1);
    EXPECT_FLOAT_EQ(h->auraArmature->getScaleX(), 2.2f);
    EXPECT_FLOAT_EQ(h->auraArmature->getScaleY(), 1.8f);
    EXPECT_FLOAT_EQ(h->auraArmature->getPositionX(), 14);
    EXPECT_EQ(h->skill3Armature->getLocalZOrder(), 1);
    EXPECT_FALSE(h->gunArmature->isVisible());
    EXPECT_EQ(h->gunAnimation->getCurrentMovementID(), "moto_walk");
    // The gun is placed relative to the 100 x 80 armature size: a sixth of the width to the left,
    // about -16.67, and a quarter of the height up, 20.
    EXPECT_FLOAT_EQ(h->gunArmature->getPositionX(), 100 / -6.0f);
    EXPECT_FLOAT_EQ(h->gunArmature->getPositionY(), 80 * 0.25f);
    EXPECT_FALSE(h->missSprite->isVisible());
    // Creation-time statistics come from the progress formulas.
    EXPECT_EQ(h->hp, DataManager::getHeroHpMax(0));
    EXPECT_EQ(h->hpMax, h->hp);
    // The expected values are spelled as a base plus the share of the level: 5 + 1 = 6 and 10 + 10
    // = 20. The hit chance below works the same way, (90 + 0.3) / 100 = 0.903.
    EXPECT_EQ(h->missValue, 5 + 1);
    EXPECT_EQ(h->hitValue, 10 + 10);
    EXPECT_FLOAT_EQ(h->hitProb, (float)((90 + 0.3) / 100));
    EXPECT_EQ(h->bigHitValue, 4);
    // This is a period counted in frames, so 60 means one second at 60 frames per second. The
    // regeneration test below covers how the value is rounded.
    EXPECT_EQ(h->regenFrames, 60);
    EXPECT_EQ(h->getDescription(), "Hero");
}

// What each state plays when the rider is free, and whether it locks.
struct StateRow {
    HeroState state;
    // For states that start no animation of their own this is still the creation movement, "walk".
    const char* movement;  // rider movement after the change
    float speed;
    bool locked;
    bool blastShown;
};

// Drives one state change per row from a free rider and compares movement, speed, lock and blast
// effect with the table.
TEST_F(HeroTest, EachStatePlaysItsAnimation) {
    // HS_ATTACK expects the lower strike because a new rider has direction (0, 0). The rows with
    // "walk" at 2.0 are states that leave the animation from creation alone, while HS_IDLE and
    // HS_MOVE restart it at 1.0.
    const StateRow rows[] = {
        {HS_IDLE, "walk", 1.0f, false, false},       {HS_MOVE, "walk", 1.0f, false, false},
        {HS_ATTACK, "attack_2", 1.5f, true, false},  {HS_SKILL1, "skill_1", 1.0f, true, false},
        {HS_SKILL2, "skill_2", 0.5f, true, false},   {HS_SKILL3, "skill_3", 1.0f, true, false},
        {HS_BEATEN, "beaten", 1.0f, false, true},    {HS_DEAD, "beaten", 1.8f, true, true},
        {HS_MISS, "walk", 2.0f, false, false},       {HS_UNUSED, "walk", 2.0f, false, false},
        {HS_SKILL3_END, "walk", 2.0f, false, false},
    };
    for (const StateRow& r : rows) {
        SCOPED_TRACE(testing::Message() << "state " << r.state);
        // A fresh rider per row is needed: five of these states lock him, and a locked rider would
        // refuse the change made by the next row.
        Hero* h = makeHero();
        h->setState(r.state);
        EXPECT_EQ(h->state, r.state);
        EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), r.movement);
        EXPECT_FLOAT_EQ(h->riderAnimation->getSpeedScale(), r.speed);
        EXPECT_EQ(h->locked, r.locked);
        EXPECT_EQ(h->blastArmature->isVisible(), r.blastShown);
        if (r.blastShown) {
            // Both blast states play "beaten" on the rider, so the effect armature is what tells a
            // wound from a death, along with speed 1.8 against 1.0.
            EXPECT_EQ(h->blastAnimation->getCurrentMovementID(),
                      r.state == HS_DEAD ? "blast_big" : "blast_penxue");
        }
        h->removeFromParent();
    }
}

// Follows the transformed form from playSkill3 to HS_SKILL3_END. The test plays the part of the
// scene in between, because the aura and the scale are changed by hand here.
TEST_F(HeroTest, TransformationAndItsEnd) {
    Hero* h = makeHero();
    h->playSkill3();
    EXPECT_TRUE(h->transformed);
    EXPECT_TRUE(h->locked);
    // The fixture's audio records what is asked of it, so a non-empty list proves that the skill
    // requested a sound.
    ASSERT_FALSE(audio->requests.empty());
    // The scene's completion handler shows the aura; leaving the form hides it again.
    h->riderArmature->setScale(1.0f);
    h->auraArmature->setVisible(true);
    // Both the scale and the aura were moved off their normal values just before, so the checks
    // that follow can pass only if this change really restores 0.8 and hides the aura.
    h->setState(HS_SKILL3_END);  // accepted while locked
    EXPECT_EQ(h->state, HS_SKILL3_END);
    EXPECT_FALSE(h->transformed);
    EXPECT_FLOAT_EQ(h->riderArmature->getScaleX(), 0.8f);
    EXPECT_FALSE(h->auraArmature->isVisible());
}

// The global bao records whether the last attack was a critical strike. It is written by
// setState(HS_ATTACK) in both directions, so an old true does not survive a normal attack.
TEST_F(HeroTest, NoCriticalStrikeWhileTransformed) {
    Hero* h = makeHero();
    // A chance of 2 is 200 percent, above any random percent, which takes luck out of the test.
    // Only the transformed flag can then make canPlayBigAttack fail.
    h->bigHitProb = 2;  // would always succeed
    EXPECT_TRUE(h->canPlayBigAttack());
    h->setState(HS_ATTACK);
    EXPECT_TRUE(bao);
    // Without this the rider would still be locked by the first attack, the second
    // setState(HS_ATTACK) would be refused, and bao would keep its old value.
    h->locked = false;
    h->transformed = true;
    EXPECT_FALSE(h->canPlayBigAttack());
    h->setState(HS_ATTACK);
    EXPECT_FALSE(bao);
}

// While locked, setState drops ordinary changes without touching state or animation. HS_DEAD is
// not in the refused list, because a lethal hit must get through a lock, as the next test shows.
TEST_F(HeroTest, LockedRiderAcceptsOnlySkill3AndItsEnd) {
    const HeroState refused[] = {HS_IDLE, HS_MOVE, HS_ATTACK, HS_SKILL1, HS_SKILL2, HS_BEATEN, HS_MISS};
    for (HeroState s : refused) {
        SCOPED_TRACE(testing::Message() << "state " << s);
        Hero* h = makeHero();
        h->setState(HS_SKILL1);
        // The precondition is asserted, since with an unlocked rider the refusals below would mean
        // nothing.
        ASSERT_TRUE(h->isLockState());
        h->setState(s);
        EXPECT_EQ(h->state, HS_SKILL1);
        EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), "skill_1");
        h->removeFromParent();
    }
    // Starts from an attack rather than HS_SKILL1, so the lock that HS_SKILL3 overrides here comes
    // from a different state than the one in the loop.
    Hero* h = makeHero();
    h->setState(HS_ATTACK);
    h->setState(HS_SKILL3);
    EXPECT_EQ(h->state, HS_SKILL3);
    EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), "skill_3");
    // The scene unlocks on completion; then ordinary changes work again.
    h->locked = false;
    h->setState(HS_MOVE);
    EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), "walk");
    EXPECT_FLOAT_EQ(h->riderAnimation->getSpeedScale(), 1.0f);
}

// Covers hits that arrive under the attack lock. Health is taken either way, but the lock decides
// whether the state changes: death replaces the attack, a wound does not.
TEST_F(HeroTest, LethalHitInTheMiddleOfAnAttackStillKills) {
    Hero* h = makeHero();
    // The chance is negative rather than zero because the probability test still passes at 0 when
    // the random percent is 0. At -2 no random number can produce a dodge.
    h->missProb = -2;
    h->hp = 10;
    h->setState(HS_ATTACK);
    ASSERT_TRUE(h->isLockState());
    EXPECT_EQ(h->hitByEnemy(50, true), HERO_HIT_KILLED);
    EXPECT_EQ(h->state, HS_DEAD);
    EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), "beaten");
    // A survivable hit during the attack does not interrupt it.
    Hero* h2 = makeHero();
    h2->missProb = -2;
    h2->setState(HS_ATTACK);
    // A positive result is the health that remains, so this check proves that the blow was taken
    // as a wound and not turned into a dodge, rescue or death.
    EXPECT_GT(h2->hitByEnemy(5, true), 0);
    EXPECT_EQ(h2->state, HS_ATTACK);
    EXPECT_EQ(h2->riderAnimation->getCurrentMovementID(), "attack_2");
}

// The vertical part of the direction selects the strike. Anything above zero, even 0.1, gives the
// upper one; zero falls to the lower one, which is why a rider who is not steered plays
// "attack_2".
TEST_F(HeroTest, NormalAttackDirectionPicksUpperOrLowerStrike) {
    const struct {
        float dy;
        const char* movement;
    } rows[] = {{1, "attack_1"}, {0.1f, "attack_1"}, {0, "attack_2"}, {-1, "attack_2"}};
    for (const auto& r : rows) {
        Hero* h = makeHero();
        // The direction must be set before the attack starts, as the movement is chosen at the
        // moment of the state change.
        h->setDirection(qv::Vec2(0, r.dy));
        h->setState(HS_ATTACK);
        EXPECT_EQ(h->riderAnimation->getCurrentMovementID(), r.movement) << "dy " << r.dy;
        h->removeFromParent();
    }
}

TEST_F(HeroTest, AnimationSpeedFollowsTheGameSpeedFactor) {
    androidVersionLow = 1.6f;
    Hero* h = makeHero();
    EXPECT_FLOAT_EQ(h->riderAnimation->getSpeedScale(), 3.2f);
    h->setState(HS_MOVE);
    EXPECT_FLOAT_EQ(h->riderAnimation->getSpeedScale(), 1.6f);
}

// Pins the exact border of the combo window: a distance of 80 frames keeps the count and 81 clears
// it.
TEST_F(HeroTest, ComboClearsOnFirstChangeAtLeast81FramesAfterTheLastAttackFrame) {
    Hero* h = makeHero();
    h->setState(HS_ATTACK);
    // An update in HS_ATTACK stamps lastAttackFrame with the current frameCount. The distances
    // below are measured from that stamp.
    h->update(kFrame);  // an attack frame
    const int attackFrame = h->lastAttackFrame;
    EXPECT_EQ(attackFrame, h->frameCount);
    // Unlocking lets the change to HS_MOVE through. If the rider stayed in HS_ATTACK, further
    // updates would keep renewing the stamp and the distance could not grow to 80.
    h->locked = false;
    h->setState(HS_MOVE);
    // Set after the change to HS_MOVE, so that nothing done so far can have altered the count that
    // is under test.
    h->comboCount = 4;
    while (h->frameCount - attackFrame < 80) h->update(kFrame);
    // Repeating the current state is enough to run the combo check; the state does not have to
    // differ.
    h->setState(HS_MOVE);
    EXPECT_EQ(h->comboCount, 4) << "80 frames after the attack";
    h->update(kFrame);
    h->setState(HS_MOVE);
    EXPECT_EQ(h->comboCount, 0) << "81 frames after the attack";
}

// Damage intake: invincibility, dodge, wound, rescue with a bottle, death.
struct HitRow {
    const char* name;
    bool invincible;
    // False marks a blow that cannot be dodged, whatever missProb says. The "undodgeable" row
    // pairs it with a chance of 2 to prove that.
    bool canMiss;
    float missProb;  // 2.0 always dodges, -2.0 never
    int hp;
    int damage;
    int bottles;
    // Either the health left after the blow or one of the HERO_HIT codes for dodge, rescue and
    // death.
    int expectedReturn;
    int expectedHp;
    HeroState expectedState;
    // The number is the damage really taken, not the damage dealt: 100 against 30 health shows
    // "-30".
    const char* shownNumber;  // floating number, "" for none
    // The miss marker appears for invincibility as well as for a dodge, although only the dodge
    // changes the state to HS_MISS.
    bool missShown;
};

// Runs one blow per row through hitByEnemy and checks everything it can change: result, health,
// state, miss marker and floating number.
TEST_F(HeroTest, DamageIntakeReturnCodes) {
    // Invincibility wins over all else, even with canMiss false and lethal damage. Damage below
    // one is raised to one, so -7 and 0 both leave 499 of 500. Damage equal to the health counts
    // as lethal: 100 against 100 with a bottle gives HERO_HIT_RESCUED and leaves 1 health, and
    // without a bottle the rider dies at 0.
    const HitRow rows[] = {
        {"invincible", true, true, -2, 500, 100, 0, 500, 500, HS_IDLE, "", true},
        {"invincible lethal", true, false, -2, 10, 100, 0, 10, 10, HS_IDLE, "", true},
        {"dodged", false, true, 2, 500, 100, 0, HERO_HIT_DODGED, 500, HS_MISS, "", true},
        {"undodgeable", false, false, 2, 500, 100, 0, 400, 400, HS_BEATEN, "-100", false},
        {"wounded", false, true, -2, 500, 100, 0, 400, 400, HS_BEATEN, "-100", false},
        {"damage below one", false, true, -2, 500, -7, 0, 499, 499, HS_BEATEN, "-1", false},
        {"zero damage", false, true, -2, 500, 0, 0, 499, 499, HS_BEATEN, "-1", false},
        {"lethal with bottle", false, true, -2, 30, 100, 2, HERO_HIT_RESCUED, 1, HS_BEATEN, "-30", false},
        {"exactly lethal with bottle", false, true, -2, 100, 100, 1, HERO_HIT_RESCUED, 1, HS_BEATEN, "-100",
         false},
        {"lethal no bottle", false, true, -2, 30, 100, 0, HERO_HIT_KILLED, 0, HS_DEAD, "-30", false},
    };
    for (const HitRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The stock of bottles is a global, not a field of the rider, so it is written for each
        // row; otherwise the value from the row before would decide between rescue and death.
        heroXueping = r.bottles;
        Hero* h = makeHero();
        h->invincible = r.invincible;
        h->missProb = r.missProb;
        h->hp = r.hp;
        // The floating number is added as a child of the rider, so the child count before the blow
        // shows whether one was created.
        const size_t before = h->getChildrenCount();
        EXPECT_EQ(h->hitByEnemy(r.damage, r.canMiss), r.expectedReturn);
        EXPECT_EQ(h->hp, r.expectedHp);
        EXPECT_EQ(h->state, r.expectedState);
        EXPECT_EQ(h->missSprite->isVisible(), r.missShown);
        if (*r.shownNumber) {
            // Asserted rather than expected: if no label was added, the last child would be some
            // other part of the rider and the checks below would mislead.
            ASSERT_EQ(h->getChildrenCount(), before + 1);
            auto* label = dynamic_cast<qv::LabelBMFont*>(h->getChildren().back());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), r.shownNumber);
            EXPECT_EQ(label->getFntFile(), "fonts/jianxuezi.fnt");
        } else {
            EXPECT_EQ(h->getChildrenCount(), before);
        }
        h->removeFromParent();
    }
}

// Bullets follow the same rules as blows: 50 - 20 = 30 is returned as remaining health, then 40
// against 30 kills.
TEST_F(HeroTest, BulletsAreTakenLikeBlowsAndTheDeadCannotSteer) {
    Hero* h = makeHero();
    h->missProb = -2;
    h->hp = 50;
    EXPECT_EQ(h->hitByBullet(20, true), 30);
    EXPECT_EQ(h->hitByBullet(40, true), HERO_HIT_KILLED);
    EXPECT_TRUE(h->isLockState());
    // Direction was never set before, so finding it still at (0, 0) proves that the dead rider
    // ignored this call.
    h->setDirection(qv::Vec2(1, 0));
    EXPECT_EQ(h->direction, qv::Vec2(0, 0));
}

// Tracks two texts with different lifetimes. The number is a new label each time and removes
// itself, while the miss marker is one sprite that is hidden and used again.
TEST_F(HeroTest, FloatingNumberRisesAndIsRemovedAndMissMarkerFades) {
    Hero* h = makeHero();
    const size_t before = h->getChildrenCount();
    h->displayHP(42);
    auto* label = dynamic_cast<qv::LabelBMFont*>(h->getChildren().back());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), qv::Vec2(0, 120));
    h->displayMiss();
    EXPECT_EQ(h->missSprite->getPosition(), qv::Vec2(0, 150));
    // Fifteen frames are 0.25 s, half of the rise, so the label should stand near 120 + 25 = 145.
    // The tolerance of 1 allows for frame timing.
    frames(15);
    EXPECT_NEAR(label->getPositionY(), 145, 1.0);
    // After 35 frames, about 0.58 s, the label is gone but the marker is still fading. After the
    // 30 frames further down, about 1.08 s in all, the marker is hidden too.
    frames(20);
    EXPECT_EQ(h->getChildrenCount(), before) << "the label is removed after its 0.5 s rise";
    EXPECT_TRUE(h->missSprite->isVisible());
    frames(30);
    EXPECT_FALSE(h->missSprite->isVisible());
    // A second marker starts opaque again.
    h->displayMiss();
    // The fade changed the opacity of this same sprite, so displayMiss has to reset it, or a
    // second marker would be shown but transparent.
    EXPECT_EQ(h->missSprite->getOpacity(), 255);
    EXPECT_FLOAT_EQ(h->missSprite->getScale(), 1.0f);
}

TEST_F(HeroTest, BottleGivesFullHealthAndThreeSecondsOfInvincibility) {
    Hero* h = makeHero();
    h->hp = 1;
    h->chiXuePing();
    EXPECT_EQ(h->hp, h->hpMax);
    EXPECT_TRUE(h->invincible);
    frames(170);
    EXPECT_TRUE(h->invincible);
    frames(15);
    EXPECT_FALSE(h->invincible);
    EXPECT_EQ(countLog("doWuDiFinish"), 1);
}

// Movement: a table of start points and directions, run until the rider rests at the band edge.
struct MoveRow {
    qv::Vec2 start;
    qv::Vec2 dir;
    qv::Vec2 end;  // after 400 frames
};

// The band runs from 40 to 760 across and from 10 to 480 * 0.46 = 220.8 up. Riders start in
// HS_IDLE, so steering works without a change to HS_MOVE.
TEST_F(HeroTest, MovementStaysInTheRoadBand) {
    const float top = 480 * 0.46f;
    const MoveRow rows[] = {
        {{400, 100}, {-1, 0}, {40, 100}},
        {{400, 100}, {1, 0}, {760, 100}},
        {{400, 100}, {0, 1}, {400, top}},
        {{400, 100}, {0, -1}, {400, 10}},
        {{400, 100}, {-0.7071f, -0.7071f}, {40, 10}},
        {{400, 100}, {0.7071f, 0.7071f}, {760, top}},
        {{10, 300}, {0, 0}, {40, top}},  // outside the band: the first step clamps it back
    };
    // Steering counts only while the joystick is held; without this flag the riders would stay at
    // their start points.
    held = true;
    for (const MoveRow& r : rows) {
        SCOPED_TRACE(testing::Message() << "dir " << r.dir.x << "," << r.dir.y);
        Hero* h = makeHero();
        h->setPosition(r.start);
        h->setDirection(r.dir);
        // 400 frames are far more than needed. The slowest way to an edge is 360 pixels on a
        // diagonal at 0.7071 * 5.5 = 3.89 per frame, about 93 frames. The rest checks that he
        // stays there.
        for (int i = 0; i < 400; ++i) {
            h->update(kFrame);
            // Checked after every step, so an overshoot that is corrected a frame later would
            // still be caught. ASSERT ends the test at the first bad frame.
            ASSERT_GE(h->getPositionX(), 40);
            ASSERT_LE(h->getPositionX(), 760);
            ASSERT_GE(h->getPositionY(), 10);
            ASSERT_LE(h->getPositionY(), top);
        }
        EXPECT_NEAR(h->getPositionX(), r.end.x, 1e-3);
        EXPECT_NEAR(h->getPositionY(), r.end.y, 1e-3);
        // Depth follows height on the road: y = 10 gives 470 and y = 220.8 gives 259 after
        // truncation, so a rider lower on the screen has the higher order.
        EXPECT_EQ(h->getLocalZOrder(), (int)(480 - h->getPositionY()));
        h->removeFromParent();
    }
}

// One step is 5.5 pixels across and half of that vertically. Direction (0.6, 0.8) from (400, 100)
// gives 403.3 and 100 + 2.2 = 102.2.
TEST_F(HeroTest, OneStepMovesHalfAsFastVerticallyAndRecordsTheUnclampedTarget) {
    held = true;
    Hero* h = makeHero();
    h->setPosition(400, 100);
    h->setDirection(qv::Vec2(0.6f, 0.8f));
    h->update(kFrame);
    EXPECT_FLOAT_EQ(h->getPositionX(), 400 + 0.6f * 5.5f);
    EXPECT_FLOAT_EQ(h->getPositionY(), 100 + 0.8f * 5.5f * 0.5f);
    h->setPosition(755, 100);
    h->setDirection(qv::Vec2(1, 0));
    h->update(kFrame);
    // nextPosition keeps the target before clamping, 755 + 5.5 = 760.5, while the node itself
    // stops at 760. Code that reads nextPosition must expect values outside the band.
    EXPECT_FLOAT_EQ(h->nextPosition.x, 760.5f);
    EXPECT_FLOAT_EQ(h->getPositionX(), 760);
}

// Each refusing row differs from the "steering" row in one condition, so a failure points at the
// rule that broke.
TEST_F(HeroTest, MovementIsRefusedWithoutSteeringOrInSomeStates) {
    struct Row {
        const char* name;
        bool held;
        bool knockedBack;
        bool stageEnd;
        HeroState state;
        bool moves;
    } rows[] = {
        {"steering", true, false, false, HS_MOVE, true},
        {"attacking", true, false, false, HS_ATTACK, true},
        {"hurt", true, false, false, HS_BEATEN, true},
        {"dodging", true, false, false, HS_MISS, true},
        {"transforming", true, false, false, HS_SKILL3, true},
        {"joystick released", false, false, false, HS_MOVE, false},
        {"knocked back", true, true, false, HS_MOVE, false},
        {"stage end", true, false, true, HS_MOVE, false},
        {"unused state", true, false, false, HS_UNUSED, false},
        {"leaving the form", true, false, false, HS_SKILL3_END, false},
        {"dead", true, false, false, HS_DEAD, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Hero* h = makeHero();
        h->setPosition(400, 100);
        // Steered while the rider is still idle, because a dead rider ignores setDirection and the
        // last row would then stand still for the wrong reason.
        h->setDirection(qv::Vec2(1, 0));
        held = r.held;
        h->knockedBack = r.knockedBack;
        h->stageEnd = r.stageEnd;
        // Written to the field directly, so that no lock, animation or other effect of setState
        // gets in and canHeroMove sees just this state.
        h->state = r.state;
        EXPECT_EQ(h->canHeroMove(), r.moves);
        h->update(kFrame);
        // An exact comparison works because 400 lies inside the band: a refused step leaves the
        // coordinate as it was.
        EXPECT_EQ(h->getPositionX() != 400, r.moves);
        h->removeFromParent();
    }
    Hero* preview = makeHero();
    // held is still true from the last row of the table, so the missing joystick, not a released
    // one, causes the refusal.
    preview->joystick = nullptr;  // a hub preview has no joystick
    EXPECT_FALSE(preview->canHeroMove());
}

// Weapon bonuses are added when a value is read, not stored in the rider. One rider can therefore
// serve all rows while the global weapon changes.
TEST_F(HeroTest, StatisticsAddTheCurrentWeapon) {
    WeaponData[0] = {};
    WeaponData[0].ATTACK = 7;
    WeaponData[0].LV = 3;
    WeaponData[0].MISS = 150;  // 150 * 3 / 1000 = 0 in integers
    WeaponData[1].ATTACK = 11;
    WeaponData[1].LV = 2;
    WeaponData[1].MISS = 600;  // 1200 / 1000 = 1
    WeaponData[1].HIT = 999;   // 1998 / 1000 = 1
    // 400 * 2 / 1000 is 0 in integers, so the critical chance stays at 0.1 in the row for this
    // weapon.
    WeaponData[1].BIGHIT = 400;
    WeaponData[2].ATTACK = 13;
    WeaponData[2].LV = 4;
    Hero* h = makeHero();
    // The base values replace those from creation, which keeps the expected sums free of the level
    // formulas.
    h->attack = 100;
    h->missProb = 0.05f;
    h->hitProb = 0.9f;
    h->bigHitProb = 0.1f;
    // Attack is base + weapon + (level - 1) * step, with steps 5, 10 and 20: 100 + 7 + 10 = 117,
    // 121 and 173. Index 3 stands for no weapon and adds nothing. The bonus on a chance is a whole
    // number, so 0.05 becomes 1.05.
    const struct {
        int weapon;
        int attack;
        float miss, hit, big;
    } rows[] = {{0, 100 + 7 + 2 * 5, 0.05f, 0.9f, 0.1f},
                {1, 100 + 11 + 1 * 10, 1.05f, 1.9f, 0.1f},
                {2, 100 + 13 + 3 * 20, 0.05f, 0.9f, 0.1f},
                {3, 100, 0.05f, 0.9f, 0.1f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "weapon " << r.weapon);
        weapon = r.weapon;
        EXPECT_EQ(h->getAttack(), r.attack);
        EXPECT_FLOAT_EQ(h->getMissg(), r.miss);
        EXPECT_FLOAT_EQ(h->getHitg(), r.hit);
        EXPECT_FLOAT_EQ(h->getBigHitg(), r.big);
    }
    EXPECT_EQ(h->getDefence(), h->defence);
    SkillData[0].ATTACK = 100;
    SkillData[1].ATTACK = 200;
    SkillData[2].ATTACK = 300;
    skill1_lv = 2;
    skill2_lv = 3;
    skill3_lv = 4;
    // Skill numbers start at 1 while SkillData starts at 0, so skill 1 reads entry 0. Numbers
    // outside 1 to 3 give 0, as checked for 0 and 4.
    EXPECT_EQ(h->getSkillAttack(1), 120);
    EXPECT_EQ(h->getSkillAttack(2), 400);
    EXPECT_EQ(h->getSkillAttack(3), 450);
    EXPECT_EQ(h->getSkillAttack(0), 0);
    EXPECT_EQ(h->getSkillAttack(4), 0);
    EXPECT_EQ(h->getSkillNeedMp(2), 0);
}

// The random number is cut to a whole percent and passes if it is not above the chance. With 0.05,
// 0.0599 becomes 5 and passes, 0.06 becomes 6 and fails. A chance of 0 therefore still succeeds
// for random numbers below 0.01.
TEST_F(HeroTest, ProbabilityTestCountsTruncatedPercent) {
    EXPECT_TRUE(fightProbTestWith(0.0f, 0.0));
    EXPECT_TRUE(fightProbTestWith(0.0f, 0.0099));
    EXPECT_FALSE(fightProbTestWith(0.0f, 0.01));
    EXPECT_TRUE(fightProbTestWith(0.05f, 0.0599));
    EXPECT_FALSE(fightProbTestWith(0.05f, 0.06));
    EXPECT_TRUE(fightProbTestWith(1.0f, 0.9999));
}

// The global level goes up first and the new level enters the formulas: 1000 + 5 * 101 = 1505, not
// the value for level 4. Health is also refilled, from 3 to the new maximum.
TEST_F(HeroTest, LevelUpUsesItsOwnFormulas) {
    heroLv = 4;
    Hero* h = makeHero();
    h->hp = 3;
    h->levelUp();
    EXPECT_EQ(heroLv, 5);
    EXPECT_EQ(h->hp, 1000 + 5 * 101);
    EXPECT_EQ(h->hpMax, 1505);
    EXPECT_EQ(h->attack, 50 + 25);
    EXPECT_EQ(h->defence, 20 + 10);
    EXPECT_EQ(h->missValue, 10);
    EXPECT_FLOAT_EQ(h->missProb, (float)((4 + 5 * 0.3) / 100));
    EXPECT_EQ(h->hitValue, 60);
    EXPECT_FLOAT_EQ(h->hitProb, (float)((90 + 1.5) / 100));
    EXPECT_EQ(h->bigHitValue, 8);
    EXPECT_FLOAT_EQ(h->bigHitProb, (float)((6 + 2.5) / 100));
}

// The period is in milliseconds and cut to whole frames: 16 * 60 / 1000 = 0.96 becomes 0, 17 gives
// 1.02 and becomes 1. It is read at creation, hence the second rider.
TEST_F(HeroTest, RegenerationPeriodBelowOneFrameMeansNone) {
    HeroData.RELIFETIME = 16;
    Hero* h = makeHero();
    EXPECT_EQ(h->regenFrames, 0);
    HeroData.RELIFETIME = 17;
    Hero* h2 = makeHero();
    EXPECT_EQ(h2->regenFrames, 1);
}

// The fixture's audio keeps the running effects by id, which lets the test see whether a loop was
// stopped or left playing.
TEST_F(HeroTest, GunStatesLoopTheSoundAndSwitchAnimations) {
    Hero* h = makeHero();
    h->setGunState(GUN_FIRE);
    EXPECT_EQ(h->gunAnimation->getCurrentMovementID(), "moto_attack");
    // Zero means that no sound is held, so the id must be checked before it is used as a key.
    ASSERT_NE(h->gunSoundId, 0);
    ASSERT_EQ(audio->effects.count((unsigned)h->gunSoundId), 1u);
    EXPECT_TRUE(audio->effects[(unsigned)h->gunSoundId].loop);
    const int first = h->gunSoundId;
    h->setGunState(GUN_FIRE);  // a second burst must not orphan the first loop
    EXPECT_EQ(audio->effects.count((unsigned)first), 0u);
    h->setGunState(GUN_IDLE);
    EXPECT_EQ(h->gunAnimation->getCurrentMovementID(), "moto_walk");
    EXPECT_TRUE(audio->effects.empty());
    // A value outside the known gun states leaves the animation as it was.
    h->setGunState((MotoGunState)7);
    EXPECT_EQ(h->gunAnimation->getCurrentMovementID(), "moto_walk");
}

// The box is derived from scale and armature size: 0.8 * 100 * 0.9 = 72 wide, centred on x = 200
// and so starting at 164. It begins at the rider's y and is 0.8 * 80 * 0.55 = 35.2 high.
TEST_F(HeroTest, HitBoxesFollowScaleAndContentSize) {
    Hero* h = makeHero();
    h->setPosition(200, 50);
    const qv::Rect r = h->getRealRect();
    EXPECT_FLOAT_EQ(r.origin.x, (float)(200 - 0.8 * 100 * 0.9 * 0.5));
    EXPECT_FLOAT_EQ(r.origin.y, 50);
    EXPECT_FLOAT_EQ(r.size.width, (float)(0.8 * 100 * 0.9));
    EXPECT_FLOAT_EQ(r.size.height, (float)(0.8 * 80 * 0.55));
    const qv::Rect s = h->getRealRectSkill2();
    EXPECT_EQ(s.origin, r.origin);
    // The second skill reaches 800 pixels to the right from the same corner, at the same height as
    // the normal box.
    EXPECT_FLOAT_EQ(s.size.width, 800);
    EXPECT_FLOAT_EQ(s.size.height, r.size.height);
    h->riderArmature->setScale(-1.0f);  // a mirrored rider keeps a positive box
    EXPECT_FLOAT_EQ(h->getRealRect().size.width, 90);
}

// The dump writes the state as a number, so HS_IDLE appears as 0. Reordering the states would
// change dumps and this check.
TEST_F(HeroTest, StateDumpCarriesTheRiderFields) {
    Hero* h = makeHero();
    h->comboCount = 3;
    const nlohmann::ordered_json j = h->toJson();
    for (const char* key :
         {"x", "y", "hp", "hpMax", "state", "locked", "dead", "invincible", "transformed", "comboCount"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["comboCount"], 3);
    EXPECT_EQ(j["state"], 0);
}

// --- skins -----------------------------------------------------------------------------------

class SkinTest : public ActorFixture {
protected:
    // Names the frame that a bone shows by comparing frame pointers with the cache. An empty
    // result means that no sprite frame is set, and "?" a frame that was not registered through
    // frame().
    std::string shown(qv::armature::Armature* a, int boneNo) {
        qv::armature::Bone* b = a->getBone("moto_" + std::to_string(boneNo));
        if (!b) return "(no bone)";
        auto* s = dynamic_cast<qv::Sprite*>(b->getDisplayRenderNode());
        if (!s || !s->getSpriteFrame()) return "";
        for (const std::string& name : names)
            if (s->getSpriteFrame() == qv::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                return name;
        return "?";
    }
    // Registers a frame in the cache and remembers its name. Frames added with addFrame alone
    // would be reported as "?" by shown().
    void frame(const std::string& name) {
        addFrame(name);
        names.push_back(name);
    }
    std::vector<std::string> names;
};

// Bone 14 takes images 20 to 23 as four displays, and each entry switches to its own, so the last
// one stays visible. Bones 12 and 13 share image 32.
TEST_F(SkinTest, BladeSkinAppliesEveryEntryInOrder) {
    for (int image : {20, 21, 22, 23, 32}) frame("vantor_moto_" + std::to_string(image) + "b.png");
    Hero* h = makeHero();
    h->changeSkin(SKIN_DAO2);
    qv::armature::Bone* blade = h->riderArmature->getBone("moto_14");
    EXPECT_EQ(blade->getDisplayCount(), 4);
    EXPECT_EQ(blade->getDisplayIndex(), 3) << "the last entry for bone 14 shows display 3";
    EXPECT_EQ(shown(h->riderArmature, 14), "vantor_moto_23b.png");
    EXPECT_EQ(shown(h->riderArmature, 12), "vantor_moto_32b.png");
    EXPECT_EQ(shown(h->riderArmature, 13), "vantor_moto_32b.png");
    EXPECT_EQ(countLog("ERROR"), 0);
}

TEST_F(SkinTest, MissingFrameLogsItsEntryAndStopsTheLoop) {
    // Entries 0 and 1 exist, entry 2 (image 22) is missing.
    frame("vantor_moto_20y.png");
    frame("vantor_moto_21y.png");
    frame("vantor_moto_23y.png");
    frame("vantor_moto_32y.png");
    Hero* h = makeHero();
    h->changeSkin(SKIN_DAO3);
    // The number in the log is the index of the entry that failed, counted from 0, not the image
    // number.
    EXPECT_EQ(countLog("W_FOCUS_DAO3 ERROR, 2"), 1);
    // Entry 1 was applied before the failure and is not rolled back, so the bone keeps a partly
    // changed skin.
    EXPECT_EQ(shown(h->riderArmature, 14), "vantor_moto_21y.png");
    EXPECT_EQ(shown(h->riderArmature, 12), "") << "entries after the failure are left alone";
}

// Covers the order inside the skin change: body first, then the gun is shown, then the gun's skin.
// A missing body image leaves the gun's visibility unchanged, while a missing gun image comes too
// late to keep it hidden.
TEST_F(SkinTest, MotorbikeSkinsAndTheGun) {
    struct Row {
        SkinState skin;
        const char* suffix;
        const char* gunSuffix;  // nullptr: no gun skin
        int missingImage;       // -1: all present
        const char* log;
        bool gunVisibleAfter;
    } rows[] = {
        {SKIN_MOTO1, ".png", nullptr, -1, nullptr, false},
        {SKIN_MOTO1, ".png", nullptr, 9, "W_FOCUS_SKIN1 ERROR, 8", true},
        {SKIN_MOTO2, "r.png", "p.png", -1, nullptr, true},
        {SKIN_MOTO2, "r.png", "p.png", 6, "W_FOCUS_SKIN2 ERROR, 5", false},
        {SKIN_MOTO2, "r.png", "p.png", 11, "W_GUN_SKIN2 ERROR, 1", true},
        {SKIN_MOTO3, "g.png", "g.png", -1, nullptr, true},
        {SKIN_MOTO3, "g.png", "g.png", 1, "W_FOCUS_SKIN4 ERROR, 0", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "skin " << r.skin << " missing " << r.missingImage);
        // The cache outlives a row, so frames of the row before would stand in for the image that
        // should be missing. The name list and the log are emptied for the same reason.
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        names.clear();
        logLines.clear();
        for (int image : {1, 2, 3, 5, 6, 7, 8, 9})
            if (image != r.missingImage) frame("vantor_moto_" + std::to_string(image) + r.suffix);
        if (r.gunSuffix)
            for (int image : {10, 11})
                if (image != r.missingImage) frame("vantor_moto_" + std::to_string(image) + r.gunSuffix);
        Hero* h = makeHero();
        h->gunArmature->setVisible(true);  // shown before: SKIN_MOTO1 must hide it
        // Starts from the opposite of what a complete skin sets, so gunVisibleAfter shows whether
        // the change was reached.
        if (r.skin != SKIN_MOTO1) h->gunArmature->setVisible(false);
        h->setSkinState(r.skin);
        EXPECT_EQ(h->gunArmature->isVisible(), r.gunVisibleAfter);
        if (r.log) {
            EXPECT_EQ(countLog(r.log), 1);
        } else {
            EXPECT_EQ(countLog("ERROR"), 0);
        }
        if (r.skin != SKIN_MOTO1 && r.missingImage == -1) {
            EXPECT_EQ(shown(h->riderArmature, 7), "") << "bone 7 keeps the file's look";
            EXPECT_EQ(shown(h->riderArmature, 4), std::string("vantor_moto_5") + r.suffix);
            EXPECT_EQ(shown(h->gunArmature, 11), std::string("vantor_moto_11") + r.gunSuffix);
        }
        h->removeFromParent();
    }
}

// Values outside the handled skins pass through both entry points without touching a bone or
// logging an error.
TEST_F(SkinTest, UnknownSkinValuesDoNothing) {
    Hero* h = makeHero();
    h->setSkinState((SkinState)6);
    h->setSkinState((SkinState)-1);
    h->changeSkin((SkinState)9);
    EXPECT_EQ(countLog("ERROR"), 0);
}

}  // namespace
