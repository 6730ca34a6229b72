// Waves and the outcome: the wave sequence, the entering fade, the boss warning, the victory run
// and the victory panel with what closing it grants and stores.
#include "game/fight/FightFixture.h"
#include "fight/BonusLayer.h"
#include "fight/Enemy.h"
#include "hub/common/HubGlobals.h"
#include "hub/MapScene.h"
#include "progress/DataManager.h"

class FightWaves : public FightFixture {
protected:
    // Removes every living enemy as its death animation would.
    void clearWave() {
        // enemyDeathFinish takes the enemy out of fight->enemies, so the loop walks a copy;
        // iterating the live list would invalidate its iterators.
        std::vector<Enemy*> list = fight->enemies;
        for (Enemy* e : list) {
            // The state is set directly and no hit is dealt, so the kill and alive counts change
            // without depending on damage or dodging.
            e->setState(ES_DEAD);
            fight->enemyDeathFinish(nullptr, e);
        }
    }
};

TEST_F(FightWaves, WavesFollowEachOtherAndTheLastOneEndsInVictory) {
    TaskRecord& t = plainTask();
    addWave(t, 1, 3);
    addWave(t, 51, 1);
    ASSERT_NE(startFight(), nullptr);
    ASSERT_EQ(fight->enemies.size(), 3u);
    // waveIndex counts the waves already spawned, so it is 1 while the first one stands and 2 once
    // the boss is there.
    EXPECT_EQ(fight->waveIndex, 1);
    EXPECT_EQ(fight->aliveCount, 3);
    for (Enemy* e : fight->enemies) {
        EXPECT_EQ(e->enemyType, 1);
        EXPECT_FALSE(e->entering);  // the first wave is there at once
        EXPECT_EQ(e->getTag(), kEnemyTag);
        EXPECT_LE(e->getPositionY(), fight->roadTop);
        EXPECT_GE(e->getPositionY(), 2 * hero->minY);
    }
    EXPECT_FALSE(fight->bossWarning->isVisible());
    frames(30);
    clearWave();
    EXPECT_EQ(fight->killCount, 3);
    EXPECT_EQ(guankaKillCount, 3);
    // Removing the last enemy only arms the next wave; the frame that follows spawns it.
    EXPECT_EQ(fight->waveTrigger, 0);
    frames(1);
    ASSERT_EQ(fight->enemies.size(), 1u);
    Enemy* boss = fight->enemies[0];
    EXPECT_EQ(boss->enemyType, 51);
    EXPECT_EQ(fight->waveIndex, 2);
    EXPECT_TRUE(fight->bossWarning->isVisible());
    // Later waves fade in over 0.01 s: entering for the frame they spawn in.
    EXPECT_FALSE(boss->entering);
    EXPECT_EQ(boss->bodyArmature->getOpacity(), 255);
    // No further wave: the last removal sends the rider off to the right.
    EXPECT_EQ(fight->insertEnemyWave(1), 0);
    clearWave();
    EXPECT_TRUE(hero->stageEnd);
    // Victory is not declared on the last kill. The outcome stays 0 while the rider drives off,
    // turns 1 past the right edge, and the panel opens a frame later.
    EXPECT_EQ(fight->outcome, 0);
    ASSERT_TRUE(runUntil([&] { return fight->outcome == 1; }, 600));
    EXPECT_GT(hero->getPositionX(), fight->visibleSize.width);
    frames(1);
    ASSERT_NE(pBonusLayer, nullptr);
    EXPECT_EQ(pBonusLayer->getParent(), FightScene::parentScene);
    EXPECT_EQ(guankaDaGuan, 0);
    EXPECT_EQ(bonusResult, 1);
}

TEST_F(FightWaves, LaterWavesEnterFadingAndCannotBeStruck) {
    TaskRecord& t = plainTask();
    addWave(t, 1, 1);
    addWave(t, 2, 2);
    ASSERT_NE(startFight(), nullptr);
    clearWave();
    // Calling this directly spawns the wave without running a frame. The fade takes 0.01 s, less
    // than one frame of about 0.017 s, so after a tick the entering state would already be over.
    EXPECT_EQ(fight->insertEnemyWave(1), 2);
    ASSERT_EQ(fight->enemies.size(), 2u);
    for (Enemy* e : fight->enemies) {
        EXPECT_TRUE(e->entering);
        EXPECT_EQ(e->bodyArmature->getOpacity(), 0);
        const int hp = e->hp;
        // The frame event is sent by hand, so the skill strikes without its animation and without
        // time passing. Enemies still entering must keep their health.
        fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);  // skill 1 reaches every active enemy
        EXPECT_EQ(e->hp, hp);
    }
    frames(1);
    for (Enemy* e : fight->enemies) EXPECT_FALSE(e->entering);
}

TEST_F(FightWaves, WaveIndexPastTheDescribedWavesSpawnsNothing) {
    TaskRecord& t = plainTask();
    addWave(t, 1, 1);
    // The wave that is announced but not described must leave waveIndex at 1 and log a message
    // rather than read past the data.
    t.WAVE = 3;  // claims more waves than it describes
    ASSERT_NE(startFight(), nullptr);
    clearWave();
    frames(1);
    EXPECT_EQ(fight->enemies.size(), 0u);
    EXPECT_EQ(fight->waveIndex, 1);
    EXPECT_GE(countLog("is not described"), 1);
}

TEST_F(FightWaves, ClosingTheVictoryPanel) {
    struct Case {
        const char* name;
        int task;
        int passedBefore;
        bool firstClear;
        int passedAfter;
        bool sceneBonus;
    };
    const Case cases[] = {
        {"newest task won", 0, 0, true, 1, false},
        {"older task won again", 0, 3, false, 3, false},
        {"last task of the scene: scene bonus", 5, 5, true, 6, true},
        {"all tasks open: passedLevel stays at 36", 5, 36, false, 36, true},
    };
    for (const Case& c : cases) {
        bootEngine(7);
        for (auto& t : TalkData) t.MAX = 0;
        plainTask(c.task);
        passedLevel = c.passedBefore;
        if (!c.firstClear) DataManager::setFanPai(0, c.task);
        DataManager::clearFanPaiPending();  // the last case's flip was never turned
        bonusData[0].EXP = 0;
        bonusData[0].JINBI = 250;
        const int gold = heroJinbi;
        ASSERT_NE(startFight(0, c.task), nullptr);
        fight->outcome = 1;
        frames(1);
        ASSERT_NE(pBonusLayer, nullptr) << c.name;
        EXPECT_EQ(guankaDaGuan, c.sceneBonus ? 1 : 0) << c.name;
        BonusLayer* panel = pBonusLayer;
        panel->starsDone = true;  // the flying stars have landed
        panel->close();
        panel->close();  // a second close changes nothing
        qv::Scene* before = FightScene::parentScene;
        frames(1);
        EXPECT_EQ(pBonusLayer, nullptr) << c.name;
        EXPECT_EQ(passedLevel, c.passedAfter) << c.name;
        // The hub the fight went to kept the flag; its stage selection took the global.
        EXPECT_TRUE(pMapScene && pMapScene->wasFromFightScene()) << c.name;
        EXPECT_EQ(fromFightScene2, c.firstClear ? 1 : 0) << c.name;
        EXPECT_TRUE(DataManager::getFanPai(0, c.task)) << c.name;
        // A first clear's flip is due until a card is drawn, stored with the victory.
        EXPECT_EQ(DataManager::getFanPaiPending(), c.firstClear ? c.task : -1) << c.name;
        EXPECT_EQ(heroJinbi, gold + (c.sceneBonus ? 250 : 0)) << c.name;
        if (c.passedAfter != c.passedBefore) {
            EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("PASSED_LEVEL", -1), c.passedAfter)
                << c.name;
        }
        frames(1);
        EXPECT_NE(qv::Director::getInstance()->getRunningScene(), before) << c.name;
    }
}

TEST_F(FightWaves, SceneBonusExperienceRaisesSeveralLevels) {
    plainTask();
    ASSERT_NE(startFight(), nullptr);
    const int lv = heroLv;
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        // getNextHeroLvExp() answers for the current heroLv, so the level is raised for each query
        // and put back afterwards. If three levels needed 100, 150 and 200, a gain of 451 would
        // give three levels and leave 1.
        heroLv = lv + i;
        total += DataManager::getNextHeroLvExp();
    }
    heroLv = lv;
    fight->heroExpUp(total + 1);
    EXPECT_EQ(heroLv, lv + 3);
    EXPECT_EQ(heroExp, 1);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROLV", -1), lv + 3);
}

TEST_F(FightWaves, TwoBossesRestartTheWarningWithOneAlarmLeft) {
    TaskRecord& t = plainTask();
    addWave(t, 51, 2);
    ASSERT_NE(startFight(), nullptr);
    EXPECT_TRUE(fight->bossWarning->isVisible());
    if (fight->bossWarning->getAnimation()->getMovementCount() < 1)
        GTEST_SKIP() << "ui_Jinggao has no movement in the asset pack yet";
    int started = 0, stopped = 0;
    for (const auto& r : audio->requests) {
        // Only looping effects count as alarms, which keeps one-shot sounds out. Two started and
        // one stopped leave a single alarm running for the two bosses.
        if (r.op == "playEffect" && r.loop) ++started;
        if (r.op == "stopEffect") ++stopped;
    }
    EXPECT_EQ(started, 2);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(fight->bossWarningSoundPlaying);
}
