// Statistics, levels, kinds, hit boxes and sounds of the twelve enemy kinds, against the real
// settings of the asset pack.
#include <cmath>

#include "EnemyFixture.h"
#include "screenkit/MusicPlay.h"

namespace {

// Compares every enemy kind with the loaded settings and with a table of what the settings do not
// hold: body scale, way of moving, rammer flag and hit box fractions. Most tests loop over that
// table, spawn one enemy per row and work out the expected values from NpcData and BossData, so
// new settings need no new numbers here. Ordinary types run from 1 to 6 and are found at type - 1;
// bosses start at 51 and are found at type - 51. Level tests set sceneid and taskid first, because
// getEnemyLv() reads these globals.
struct KindRow {
    EnemyType type;
    float bodyScale;
    int moveKind;
    bool rammer;
    // Hit box fractions: origin (x - a W, y + b H), size (c W, e H).
    float a, b, c, e;
};

// The box lies evenly around x where c is twice a, as for ENEMY_NPC1 with 0.4 and 0.8. ENEMY_BOSS3
// with 0.6 and 1.0 reaches farther left than right, and a negative b starts the box below the
// enemy's position.
const KindRow kKindRows[] = {
    {ENEMY_NPC1, 1.0f, MOVE_WALKER, false, 0.4f, 0, 0.8f, 0.8f},
    {ENEMY_NPC2, 1.0f, MOVE_WALKER, false, 0.5f, 0, 0.95f, 0.8f},
    {ENEMY_NPC3, 1.0f, MOVE_WALKER, false, 0.45f, -0.1f, 0.85f, 0.8f},
    {ENEMY_NPC4, 1.0f, MOVE_TRACK, true, 0.375f, 0, 0.75f, 0.75f},
    {ENEMY_NPC5, 1.0f, MOVE_WALKER, false, 0.2f, 0, 0.4f, 0.75f},
    {ENEMY_NPC6, 1.0f, MOVE_WALKER, false, 0, 0, 0, 0},
    {ENEMY_BOSS1, 1.4f, MOVE_CHASER, true, 0.09f, 0.05f, 0.18f, 0.3f},
    {ENEMY_BOSS2, 0.8f, MOVE_TRACK, true, 0.45f, -0.1f, 0.9f, 1.0f},
    {ENEMY_BOSS3, 0.8f, MOVE_WALKER, true, 0.6f, 0, 1.0f, 1.0f},
    {ENEMY_BOSS4, 0.8f, MOVE_TRACK, true, 0.4f, 0, 0.8f, 1.0f},
    {ENEMY_BOSS5, 0.8f, MOVE_TRACK, true, 0.5f, 0, 1.0f, 1.0f},
    {ENEMY_BOSS6, 0.8f, MOVE_TRACK, true, 0.45f, -0.15f, 1.0f, 1.0f},
};

// Relies on the numbering: all boss types lie above ENEMY_NPC6.
bool ordinary(EnemyType t) { return t <= ENEMY_NPC6; }

}  // namespace

TEST_F(EnemyTest, SettingsAreLoadedFromTheAssetPack) {
    // Guards the tests below against comparing zeros with zeros.
    for (const NpcRecord& n : NpcData) {
        EXPECT_FALSE(n.NAME.empty());
        EXPECT_GT(n.HP, 0);
        EXPECT_GT(n.HP_LV, 0);
    }
    for (const BossRecord& b : BossData) {
        EXPECT_FALSE(b.NAME.empty());
        EXPECT_GT(b.HP, 0);
    }
    EXPECT_GT(enemyThink, 0);
    EXPECT_GT(TaskData[0].TASKMAX, 0);
}

TEST_F(EnemyTest, StatisticsScaleWithLevelForOrdinaryEnemiesOnly) {
    for (const KindRow& row : kKindRows) {
        // Level 0 is included as an edge: the growth factor L - 1 is then -1, so the values lie
        // one step below the base. Level 4 adds three steps.
        for (int L : {0, 1, 4, 17}) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " level " << L);
            Enemy* e = spawn(row.type, {400, 100}, L);
            if (ordinary(row.type)) {
                const NpcRecord& d = NpcData[row.type - 1];
                EXPECT_EQ(e->isBoss, 0);
                EXPECT_EQ(e->hp, d.HP + d.HP_LV * (L - 1));
                EXPECT_EQ(e->hpMax, e->hp);
                EXPECT_EQ(e->getAttack(), d.ATTACK + d.ATTACK_LV * (L - 1));
                EXPECT_EQ(e->getDefence(), d.DEFENCE + d.DEFENCE_LV * (L - 1));
                // The dodge and big-hit values grow by L, not L - 1, so they are already one above
                // the settings at level 1.
                EXPECT_EQ(e->missValue, d.MISSX + L);
                // The settings hold percentages and the enemy fractions. At level 4 the growth is
                // 4 * 0.3 = 1.2 points, or 0.012.
                EXPECT_FLOAT_EQ(e->getMissg(), (float)(d.MISSG + L * 0.3) / 100);
                EXPECT_EQ(e->hitValue, d.HITX);
                EXPECT_FLOAT_EQ(e->getHitg(), d.HITG / 100.0f);
                EXPECT_EQ(e->bigHitValue, d.BIGHITX + L);
                EXPECT_FLOAT_EQ(e->bigHitProb, (float)(d.BIGHITG + L * 0.5) / 100);
                EXPECT_EQ(e->getExp(), d.EXP);
                EXPECT_EQ(e->distance, d.DISTANCE);
                EXPECT_EQ(e->getSkillS(), 0);
            } else {
                // No L appears in this branch: a boss has the same statistics at each level tried.
                const BossRecord& d = BossData[row.type - 51];
                EXPECT_EQ(e->isBoss, 1);
                EXPECT_EQ(e->hp, d.HP);
                EXPECT_EQ(e->hpMax, d.HP);
                EXPECT_EQ(e->getAttack(), d.ATTACK);
                EXPECT_EQ(e->getDefence(), d.DEFENCE);
                EXPECT_EQ(e->missValue, d.MISSX);
                EXPECT_FLOAT_EQ(e->getMissg(), d.MISSG / 100.0f);
                EXPECT_EQ(e->hitValue, d.HITX);
                EXPECT_FLOAT_EQ(e->getHitg(), d.HITG / 100.0f);
                EXPECT_EQ(e->bigHitValue, d.BIGHITX);
                EXPECT_FLOAT_EQ(e->bigHitProb, d.BIGHITG / 100.0f);
                EXPECT_EQ(e->getSkillS(), d.SKILLS);
                EXPECT_FLOAT_EQ(e->skillProb, d.SKILLG / 100.0f);
                EXPECT_EQ(e->getExp(), d.EXP);
                EXPECT_EQ(e->distance, d.DISTANCE);
            }
            EXPECT_FLOAT_EQ(e->bodyArmature->getScale(), row.bodyScale);
            // The reach grows with the body: a distance of 100 would become 140 at scale 1.4 and
            // 80 at scale 0.8.
            EXPECT_FLOAT_EQ(e->getRange(), e->distance * row.bodyScale);
            EXPECT_EQ(e->moveKind, row.moveKind);
            EXPECT_EQ(e->rammer, row.rammer);
            EXPECT_EQ(e->bodyArmature->getArmatureName(),
                      ordinary(row.type) ? NpcData[row.type - 1].NAME : BossData[row.type - 51].NAME);
            // Taken out again, so that the 48 enemies of this test do not pile up in the scene.
            e->removeFromParent();
        }
    }
}

TEST_F(EnemyTest, FirstTaskEnemyHasLevelOneAndBaseStatistics) {
    sceneid = 0;
    taskid = 0;
    const int lv = Enemy::getEnemyLv(ENEMY_NPC1);
    ASSERT_EQ(lv, 1);
    Enemy* e = spawn(ENEMY_NPC1, {400, 100}, lv);
    EXPECT_EQ(e->hp, NpcData[0].HP);
    EXPECT_EQ(e->getAttack(), NpcData[0].ATTACK);
    EXPECT_EQ(e->getDefence(), NpcData[0].DEFENCE);
    // The growth by L - 1 vanishes at level 1, but the values that grow by L are one above the
    // base.
    EXPECT_EQ(e->missValue, NpcData[0].MISSX + 1);
    EXPECT_EQ(e->bigHitValue, NpcData[0].BIGHITX + 1);
}

TEST_F(EnemyTest, LevelIsTheTasksRunningNumberOrTheSceneForBosses) {
    // Running number: 1 + task + TASKMAX of every earlier scene.
    struct Row {
        int scene, task;
    };
    for (Row r : {Row{0, 0}, Row{0, 5}, Row{1, 0}, Row{2, 3}, Row{5, 5}}) {
        sceneid = r.scene;
        taskid = r.task;
        int expected = 1 + r.task;
        // The table has six records per scene, so s * 6 is the first record of scene s. With a
        // TASKMAX of 6, scene 2 and task 3 give 1 + 3 + 6 + 6 = 16.
        for (int s = 0; s < r.scene; ++s) expected += TaskData[s * 6].TASKMAX;
        for (EnemyType t : {ENEMY_NPC1, ENEMY_NPC4, ENEMY_NPC6})
            EXPECT_EQ(Enemy::getEnemyLv(t), expected) << r.scene << "/" << r.task << " type " << t;
        for (EnemyType t : {ENEMY_BOSS1, ENEMY_BOSS6}) EXPECT_EQ(Enemy::getEnemyLv(t), r.scene + 1);
        // 7 and 50 lie just outside the two ranges of types, in the gap between them, and get
        // level 0.
        EXPECT_EQ(Enemy::getEnemyLv((EnemyType)7), 0);
        EXPECT_EQ(Enemy::getEnemyLv((EnemyType)50), 0);
    }
    // With six tasks a scene, the last task of the campaign is number 36.
    sceneid = 5;
    taskid = 5;
    // Holds only for this setting: 1 + 5 + 5 * 6 = 36.
    if (TaskData[0].TASKMAX == 6) {
        EXPECT_EQ(Enemy::getEnemyLv(ENEMY_NPC2), 36);
    }
}

TEST_F(EnemyTest, CountersComeFromTheMiscSettings) {
    Enemy* e = spawn(ENEMY_NPC1, {400, 100});
    // Turns milliseconds into frames at 60 a second: 500 ms would give 30 frames.
    EXPECT_EQ(e->thinkFrames, enemyThink * 60 / 1000);
    EXPECT_EQ(e->thinkCounter, e->thinkFrames);
    EXPECT_EQ(e->hitFrames, enemyHitInterval * 60 / 1000);
    // The cooldown starts full, so a new enemy cannot strike at once.
    EXPECT_EQ(e->hitCooldown, e->hitFrames);
    EXPECT_EQ(e->hpBarTimer, 0);
    EXPECT_EQ(e->minX, 0);
    EXPECT_EQ(e->minY, 10);
    EXPECT_TRUE(e->offscreenEntry);
}

TEST_F(EnemyTest, UnknownTypeGetsNothingAndNeverCrashes) {
    // 9 belongs to neither range of types, so no settings record applies and the statistics stay
    // 0; attacking and updating must still work.
    Enemy* e = spawn((EnemyType)9, {400, 100}, 3);
    EXPECT_EQ(e->hp, 0);
    EXPECT_EQ(e->distance, 0);
    EXPECT_EQ(e->getAttackPoint(), qv::Vec2());
    EXPECT_EQ(e->getRealRect().size.width, 0);
    e->setState(ES_ATTACK);
    EXPECT_FALSE(e->locked);  // no attack was started
    e->update(1 / 60.0f, {500, 100});
}

TEST_F(EnemyTest, HitBoxesByKind) {
    for (const KindRow& row : kKindRows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type);
        Enemy* e = spawn(row.type, {300, 50});
        const qv::Rect r = e->getRealRect();
        // For ENEMY_BOSS1, W = 140 and H = 168. The origin is then 300 - 0.09 * 140 = 287.4 and 50
        // + 0.05 * 168 = 58.4, and the size is 25.2 by 50.4.
        const float W = row.bodyScale * kBodyW, H = row.bodyScale * kBodyH;
        if (row.type == ENEMY_NPC6) {
            // Never hit: an empty box that no shot or rider box on the road meets.
            EXPECT_EQ(r, qv::Rect());
            EXPECT_FALSE(r.intersectsRect(qv::Rect(250, 10, 100, 100)));
        } else {
            EXPECT_NEAR(r.origin.x, 300 - row.a * W, 1e-3);
            EXPECT_NEAR(r.origin.y, 50 + row.b * H, 1e-3);
            EXPECT_NEAR(r.size.width, row.c * W, 1e-3);
            EXPECT_NEAR(r.size.height, row.e * H, 1e-3);
        }
        e->removeFromParent();
    }
}

TEST_F(EnemyTest, HitBoxUsesTheBodyScaleNotTheFacing) {
    Enemy* e = spawn(ENEMY_BOSS1, {300, 50});
    e->setDirection({-1, 0});  // boss 1 turns itself, not its body
    const qv::Rect r = e->getRealRect();
    // A mirrored node has a negative horizontal scale, but the width must stay positive: 0.18 *
    // 1.4 * 100 = 25.2.
    EXPECT_NEAR(r.size.width, 0.18f * 1.4f * kBodyW, 1e-3);
}

TEST_F(EnemyTest, SoundsByKindAndEvent) {
    // -1: silent. Columns EM_ATTACK, EM_SKILL, EM_HURT, EM_DEAD.
    struct Row {
        EnemyType type;
        // The column index is cast to EnemyMusicType, so the columns must keep the order of that
        // enum. The entries are MusicType numbers.
        int sounds[4];
    };
    const Row rows[] = {
        {ENEMY_NPC1, {15, -1, 8, 7}},  {ENEMY_NPC2, {15, -1, 8, 7}},  {ENEMY_NPC3, {15, -1, 8, 7}},
        {ENEMY_NPC4, {12, 13, 8, 7}},  {ENEMY_NPC5, {10, -1, 8, 7}},  {ENEMY_NPC6, {-1, -1, -1, -1}},
        {ENEMY_BOSS1, {11, 11, 8, 7}}, {ENEMY_BOSS2, {12, 13, 8, 7}}, {ENEMY_BOSS3, {15, 11, 8, 7}},
        {ENEMY_BOSS4, {11, 11, 9, 6}}, {ENEMY_BOSS5, {12, 12, 8, 7}}, {ENEMY_BOSS6, {13, 13, 8, 7}},
    };
    for (const Row& row : rows) {
        for (int k = 0; k < 4; ++k) {
            audio->requests.clear();
            Enemy::playMusic(row.type, (EnemyMusicType)k);
            const auto played = effectPaths();
            if (row.sounds[k] < 0) {
                EXPECT_TRUE(played.empty()) << row.type << " kind " << k;
            } else {
                ASSERT_EQ(played.size(), 1u) << row.type << " kind " << k;
                EXPECT_EQ(played[0], MusicPlay::fileOf((MusicType)row.sounds[k]))
                    << row.type << " kind " << k;
            }
        }
    }
    audio->requests.clear();
    Enemy::playMusic((EnemyType)8, EM_DEAD);
    EXPECT_TRUE(effectPaths().empty());
}

TEST_F(EnemyTest, EveryKindBuildsWithoutAnimationData) {
    // Before the animation files exist the armatures are empty (content size 0).
    qv::armature::ArmatureDataManager::getInstance()->clear();
    for (const KindRow& row : kKindRows) {
        Enemy* e = spawn(row.type, {300, 50});
        EXPECT_EQ(e->bodyArmature->getContentSize().height, 0);
        EXPECT_EQ(e->getRealRect().size.width, 0);
        e->update(1 / 60.0f, {200, 60});
        // The enemy may be locked by its attack when the lethal hit comes; death has to get
        // through all the same.
        e->setState(ES_ATTACK);
        e->hitByHero(1e6f, 0, HIT_NORMAL);
        EXPECT_TRUE(e->dead);
    }
    // The enemies are left in the scene on purpose, so these frames run with all twelve dead and
    // without animation data.
    runFrames(3);
}

TEST_F(EnemyTest, ExtrasAndPartsPerKind) {
    Enemy* n4 = spawn(ENEMY_NPC4, {300, 50});
    EXPECT_EQ(n4->blastArmature->getPosition(), qv::Vec2(-30, 80));
    EXPECT_EQ(n4->sprayArmature, nullptr);
    Enemy* b3 = spawn(ENEMY_BOSS3, {300, 50});
    ASSERT_NE(b3->sprayArmature, nullptr);
    EXPECT_EQ(b3->poisonArmature, nullptr);
    // The spray starts hidden in its left-hand place; playAttack() moves it to the rider's side
    // when the skill is used.
    EXPECT_EQ(b3->sprayArmature->getPosition(), qv::Vec2(-110, 45));
    EXPECT_FALSE(b3->sprayArmature->isVisible());
    Enemy* b4 = spawn(ENEMY_BOSS4, {300, 50});
    ASSERT_NE(b4->sprayArmature, nullptr);
    ASSERT_NE(b4->poisonArmature, nullptr);
    EXPECT_EQ(b4->poisonArmature->getArmatureName(), "poison_lvye");
    Enemy* n1 = spawn(ENEMY_NPC1, {300, 50});
    EXPECT_EQ(n1->blastArmature->getPosition(), qv::Vec2(0, 50));
    // The skill effect sits at half the body height, 60, and the health bar at the top, 120.
    EXPECT_FLOAT_EQ(n1->skill1HitArmature->getPositionY(), kBodyH / 2);
    EXPECT_EQ(n1->hpBar->getPosition(), qv::Vec2(0, kBodyH));
    EXPECT_EQ(n1->hpBarBack->getPosition(), qv::Vec2(0, kBodyH));
    EXPECT_FLOAT_EQ(n1->hpBar->getPercentage(), 100);
    EXPECT_FALSE(n1->hpBar->isVisible());
    EXPECT_FALSE(n1->damageLabel->isVisible());
    EXPECT_FALSE(n1->missSprite->isVisible());
    EXPECT_EQ(n1->bodyAnimation->getCurrentMovementID(), "walk");
    EXPECT_FLOAT_EQ(n1->bodyAnimation->getSpeedScale(), 2.0f);
}

TEST_F(EnemyTest, StateDumpCarriesTheListedFields) {
    Enemy* e = spawn(ENEMY_NPC2, {321, 45});
    // Makes this flag differ from `dead`, so that swapping the two in the dump would show.
    e->entering = true;
    const auto j = e->toJson();
    // Compares text, so the order of the keys and the number format count: positions are written
    // as 321.0, health as a whole number. Parsing the expected string and dumping it again evens
    // out the layout while ordered_json keeps the order of the keys.
    EXPECT_EQ(j.dump(), nlohmann::ordered_json::parse(R"({"enemyType":2,"x":321.0,"y":45.0,"hp":)" +
                                                      std::to_string(e->hp) + R"(,"hpMax":)" +
                                                      std::to_string(e->hpMax) +
                                                      R"(,"state":0,"dead":false,"entering":true})")
                            .dump());
    EXPECT_EQ(e->getDescription(), "Enemy");
}
