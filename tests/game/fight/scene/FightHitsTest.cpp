// Combat arithmetic: the damage formulas in both directions, kill rewards with level-ups, hits on
// enemies already gone, the gun's single target, and the reach tests.
#include <cmath>

#include "game/fight/FightFixture.h"
#include "fight/Bullet.h"
#include "fight/Enemy.h"
#include "fight/SimpleBullet.h"
#include "fight/FightFailureLayer.h"
#include "progress/DataManager.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"

namespace {
// An enemy that never dodges, with plain statistics.
void steady(Enemy* e, int hp, int attack, int defence, float hit, float miss) {
    e->hp = e->hpMax = hp;
    e->attack = attack;
    e->defence = defence;
    e->hitProb = hit;
    e->missProb = miss;
}
}  // namespace

class FightHits : public FightFixture {
protected:
    // A fight with one wave of `count` enemies of `kind`, standing still.
    void startWith(int kind, int count) {
        TaskRecord& t = plainTask();
        addWave(t, kind, count);
        ASSERT_NE(startFight(), nullptr);
        ASSERT_EQ((int)fight->enemies.size(), count);
        for (Enemy* e : fight->enemies) e->talkFrozen = true;
        hero->missProb = -1;  // the rider never dodges either (tests set it back where needed)
    }
};

TEST_F(FightHits, DamageToAnEnemyByHitKind) {
    struct Case {
        const char* name;
        HitType kind;
        bool critical;
        int enemyDefence;
        float enemyMiss;  // the enemy's dodge fraction (negative: never dodges) and formula input
    };
    const Case cases[] = {
        {"normal", HIT_NORMAL, false, 10, -0.5f},
        {"critical doubles only the attack term", HIT_NORMAL, true, 10, -0.5f},
        {"hit below dodge gives negative damage, raised to 1", HIT_NORMAL, false, 10, -0.01f},
        {"skill 1", HIT_SKILL1, false, 10, -1},
        {"skill 2", HIT_SKILL2, false, 10, -1},
        {"skill 3 burst", HIT_SKILL3, false, 10, -1},
        {"transformed strike", HIT_TRANSFORMED, false, 10, -1},
        {"gun", HIT_GUN, false, 10, -1},
    };
    startWith(1, 1);
    motoType = 1;
    Enemy* e = fight->enemies[0];
    for (const Case& c : cases) {
        steady(e, 1000000, 10, c.enemyDefence, 0.5f, c.enemyMiss);
        if (std::string(c.name).find("negative") != std::string::npos) {
            hero->hitProb = -1;  // (hit - miss) < 0
        } else {
            hero->hitProb = 0.9f;
        }
        bao = c.critical;
        float expected = 0;
        switch (c.kind) {
            case HIT_NORMAL:
                expected = (hero->getHitg() - e->getMissg()) *
                           (float)(hero->getAttack() * (c.critical ? 2 : 1) * 3 - e->getDefence() * 2);
                break;
            case HIT_SKILL1:
                expected = (float)hero->getSkillAttack(1);
                break;
            case HIT_SKILL2:
                expected = (float)hero->getSkillAttack(2);
                break;
            case HIT_SKILL3:
            case HIT_TRANSFORMED:
                expected = (float)hero->getSkillAttack(3);
                break;
            case HIT_GUN:
                expected = (float)DataManager::getMotoAttack(1, 0);
                break;
            default:
                break;
        }
        const int before = e->hp;
        fight->heroHitEnemy(e, c.kind);
        const int lost = before - e->hp;
        EXPECT_EQ(lost, (int)std::max(expected, 1.0f)) << c.name;
        if (std::string(c.name).find("negative") != std::string::npos) {
            EXPECT_LT(expected, 0) << c.name;
        }
    }
    bao = false;
}

TEST_F(FightHits, DamageToTheRiderAndTheWoundedBoss) {
    struct Case {
        const char* name;
        int kind;
        bool wounded;
        HitType hit;
        bool doubled;  // expected 2 x m
        bool plain;    // expected the enemy's plain attack
    };
    const Case cases[] = {
        {"ordinary enemy", 1, false, HIT_NORMAL, false, false},
        {"ordinary enemy wounded: no change", 1, true, HIT_NORMAL, false, false},
        {"boss at full health", 51, false, HIT_NORMAL, false, false},
        {"boss wounded strikes double", 51, true, HIT_NORMAL, true, false},
        {"rammer collision: plain attack, no dodge", 51, false, HIT_COLLIDE, false, true},
    };
    for (const Case& c : cases) {
        bootEngine(7);
        for (auto& t : TalkData) t.MAX = 0;
        startWith(c.kind, 1);
        Enemy* e = fight->enemies[0];
        steady(e, 1000, 200, 5, 0.8f, -1);
        if (c.wounded) e->hp = 999;
        hero->hp = hero->hpMax = 1000000;
        hero->missProb = -1;
        const int m =
            (int)((e->getHitg() - hero->getMissg()) * (float)(e->getAttack() * 3 - hero->getDefence() * 2));
        int expected = c.doubled ? (int)(2 * m) : c.plain ? e->getAttack() : m;
        expected = std::max(expected, 1);
        const int before = hero->hp;
        EXPECT_FALSE(fight->enemyHitHero(e, c.hit)) << c.name;
        EXPECT_EQ(before - hero->hp, expected) << c.name;
    }
}

TEST_F(FightHits, ProjectileDamageToTheRider) {
    startWith(1, 1);
    hero->hp = hero->hpMax = 1000000;
    auto* shot = SimpleBullet::create(100, BT_GUN);
    const int expected =
        std::max(1, (int)((100 * 2.5 - hero->getDefence() * 2) * (1 - (double)hero->getMissg())));
    int before = hero->hp;
    fight->bulletHitHero(shot, 1);
    EXPECT_EQ(before - hero->hp, expected);
    Bullet* missile = Bullet::create(100, BT_MISSILE);
    const int expectedMissile =
        std::max(1, (int)((float)(100 * 3 - hero->getDefence() * 2) * (1 - hero->getMissg())));
    before = hero->hp;
    fight->bulletHitHero(missile, 0);
    EXPECT_EQ(before - hero->hp, expectedMissile);
}

TEST_F(FightHits, LethalHitOpensTheDefeatPanelOnceOrTheBottlePanel) {
    startWith(1, 1);
    Enemy* e = fight->enemies[0];
    steady(e, 1000, 500, 0, 1.0f, -1);
    heroXueping = 0;
    hero->hp = 1;
    EXPECT_TRUE(fight->enemyHitHero(e, HIT_NORMAL));
    EXPECT_TRUE(hero->dead);
    FightFailureLayer* panel = pFightFailureLayer;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    // A dead rider takes no further hits: no second panel.
    EXPECT_FALSE(fight->enemyHitHero(e, HIT_NORMAL));
    EXPECT_EQ(pFightFailureLayer, panel);
    // Replay: a new fight of the same task replaces this one.
    qv::Scene* old = FightScene::parentScene;
    panel->close(true);
    frames(2);
    EXPECT_NE(qv::Director::getInstance()->getRunningScene(), old);
    EXPECT_NE(pFightScene, nullptr);
    EXPECT_EQ(pFightFailureLayer, nullptr);
    EXPECT_TRUE(inFightScene);
}

TEST_F(FightHits, BackOnTheDefeatPanelLeavesForTheHub) {
    startWith(1, 1);
    Enemy* e = fight->enemies[0];
    steady(e, 1000, 500, 0, 1.0f, -1);
    heroXueping = 0;
    hero->hp = 1;
    ASSERT_TRUE(fight->enemyHitHero(e, HIT_NORMAL));
    ASSERT_NE(pFightFailureLayer, nullptr);
    frames(30);  // slid in
    qv::Scene* old = FightScene::parentScene;
    key(qv::KeyCode::BACK, true);
    key(qv::KeyCode::BACK, false);
    frames(2);
    EXPECT_EQ(pMsgboxLayer, nullptr) << "Back belongs to the panel, not to the fight's pause";
    EXPECT_NE(qv::Director::getInstance()->getRunningScene(), old);
    EXPECT_EQ(pFightScene, nullptr) << "Back leaves for the hub; it does not replay";
    EXPECT_EQ(pFightFailureLayer, nullptr);
}

TEST_F(FightHits, LethalHitWithABottleLeftOffersIt) {
    startWith(1, 1);
    Enemy* e = fight->enemies[0];
    steady(e, 1000, 500, 0, 1.0f, -1);
    heroXueping = 2;
    hero->hp = 1;
    EXPECT_FALSE(fight->enemyHitHero(e, HIT_NORMAL));
    EXPECT_FALSE(hero->dead);
    EXPECT_TRUE(inUI);
    EXPECT_EQ(pFightFailureLayer, nullptr);
    if (!fight->hud.bottlePanel) return;  // without the panel the bottle is drunk at once
    EXPECT_EQ(fight->hud.bottleFocused, fight->hud.bottleUseButton);
    // The use button by the OK key (pressed and let go while the panel shows).
    fight->onKeyPressed(qv::KeyCode::ENTER, nullptr);
    fight->onKeyReleased(qv::KeyCode::ENTER, nullptr);
    EXPECT_FALSE(inUI);
    EXPECT_EQ(heroXueping, 1);
    EXPECT_EQ(fight->bottlesUsed, 1);
    EXPECT_EQ(hero->hp, hero->hpMax);
}

TEST_F(FightHits, KillRewardAndLevelUp) {
    startWith(1, 2);
    Enemy* a = fight->enemies[0];
    Enemy* b = fight->enemies[1];
    steady(a, 1, 1, 0, 0, -1);
    steady(b, 1, 1, 0, 0, -1);
    a->exp = 30;
    b->exp = 30;
    const int lv = heroLv;
    const int next = DataManager::getNextHeroLvExp();
    ASSERT_GT(next, 30);
    heroExp = next - 10;
    fight->heroHitEnemy(a, HIT_SKILL1);
    EXPECT_TRUE(a->dead);
    EXPECT_EQ(heroLv, lv + 1);
    EXPECT_EQ(heroExp, 20);
    EXPECT_EQ(guankaExp, 30);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROLV", -1), lv + 1);
    EXPECT_EQ(hero->hp, hero->hpMax);
    // A second hit on the dead enemy, or on one already removed, rewards nothing.
    fight->heroHitEnemy(a, HIT_SKILL1);
    EXPECT_EQ(heroExp, 20);
    a->retain();
    fight->enemyDeathFinish(nullptr, a);
    fight->enemyDeathFinish(nullptr, a);  // twice: nothing more
    EXPECT_EQ(fight->killCount, 1);
    EXPECT_EQ(fight->aliveCount, 1);
    fight->heroHitEnemy(a, HIT_SKILL1);
    EXPECT_EQ(guankaExp, 30);
    a->release();
    // A kill without a level-up only adds experience.
    fight->heroHitEnemy(b, HIT_SKILL1);
    EXPECT_EQ(heroExp, 50);
    EXPECT_EQ(heroLv, lv + 1);
    EXPECT_EQ(guankaExp, 60);
}

TEST_F(FightHits, OneGunShotHitsOneEnemy) {
    startWith(1, 2);
    motoType = 1;
    for (Enemy* e : fight->enemies) {
        steady(e, 100000, 1, 0, 0, -1);
        e->setPosition(500, 100);
    }
    qv::Sprite* shot = qv::Sprite::createWithSpriteFrameName("ani_gun_bullet_3.png");
    shot->setContentSize(qv::Size(400, 400));
    shot->setPosition(500, 100);
    fight->heroShotBatch->addChild(shot, 1);
    shot->retain();
    fight->heroShots.push_back(shot);
    const int hpA = fight->enemies[0]->hp, hpB = fight->enemies[1]->hp;
    if (fight->enemies[0]->getRealRect().size.width <= 0) GTEST_SKIP() << "enemy animation has no size yet";
    fight->checkHeroBullet();
    EXPECT_LT(fight->enemies[0]->hp, hpA);
    EXPECT_EQ(fight->enemies[1]->hp, hpB);
    EXPECT_TRUE(fight->heroShots.empty());
}

TEST_F(FightHits, RiderReachCountsVerticalOffsetsFourTimes) {
    startWith(1, 1);
    Enemy* e = fight->enemies[0];
    const qv::Vec2 p = hero->getPosition();
    EXPECT_FLOAT_EQ(distanceEllipse(p, p + qv::Vec2(0, 10)), 40);
    EXPECT_FLOAT_EQ(distanceEllipse(p, p + qv::Vec2(40, 0)), 40);
    const float rw = hero->riderArmature->getContentSize().width;
    const float ew = e->bodyArmature->getContentSize().width;
    const float reach = ew * 0.5f + rw * 1.3f * 0.5f;
    if (reach <= 2) GTEST_SKIP() << "rider or enemy animation has no size yet";
    e->setPosition(p + qv::Vec2(reach * 0.9f, 0));
    EXPECT_TRUE(fight->heroCanHitEnemy(e, 0));
    EXPECT_TRUE(fight->heroCanHitEnemy(e, 1));
    e->setPosition(p + qv::Vec2(reach * 1.01f, 0));
    EXPECT_FALSE(fight->heroCanHitEnemy(e, 0));
    EXPECT_FALSE(fight->heroCanHitEnemy(e, 7));
}

// A rammer held against the rider strikes once per push, not once per frame of contact: a new
// push replaces the one still running instead of racing it to clear the knock-back.
TEST_F(FightHits, RammerInContactStrikesOncePerPush) {
    startWith(51, 1);
    Enemy* e = fight->enemies[0];
    steady(e, 1000000, 50, 5, 0.8f, -1);
    e->entering = false;  // frozen by the fixture; only the collisions strike
    hero->hp = hero->hpMax = 1000000;
    int strikes = 0;
    int last = hero->hp;
    for (int i = 0; i < 120; ++i) {
        // Keep the two bodies together, as a rider driving into a boss does.
        e->setPosition(hero->getPosition() + qv::Vec2(10, 0));
        frames(1);
        if (hero->hp < last) ++strikes;
        last = hero->hp;
    }
    // A push lasts 0.2 s (12 frames): at most one strike per push over two seconds.
    EXPECT_GE(strikes, 1);
    EXPECT_LE(strikes, 120 / 12 + 1);
}
