// The purchase rules the upgrade screens share: costs from the formulas at several levels,
// refusal with nothing stored, costs that are not positive, the level cap, and activation.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/ConfigData.h"
#include "hub/upgrade/UpgradeRules.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"

namespace {

class UpgradeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-upgrades-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        qv::UserDefault::setDataDirectory(dir_);
        resetConfigData();
        resetProgressData();
        DataManager::loadingLocalData();
        // The shipped numbers of the tables these rules read.
        HeroData.HP = 600;
        HeroData.ATTACK = 40;
        HeroData.DEFENCE = 10;
        SkillData[1].ATTACK = 150;
        SkillData[1].JINBISHENGJI = 5000;
        SkillData[1].JINBISHENGJI_DIZENG = 2500;
        WeaponData[2].ATTACK = 45;
        MotoData[2].DEFENCE = 20;
        MotoData[2].ATTACK = 15;
        MotoData[2].JINBI = 5000;
        MotoData[2].JINBISHENGJI = 12000;
        MotoData[2].JINBISHENGJI_DIZENG = 3000;
    }
    void TearDown() override {
        qv::UserDefault::setDataDirectory("");
        std::filesystem::remove_all(dir_);
        resetConfigData();
        resetProgressData();
    }
    static void setLevel(UpgradeTrack t, int index, int lv) {
        if (index < 0 || index > 2) return;  // no such item: nothing to set
        switch (t) {
            case UpgradeTrack::Hero:
                heroLv = lv;
                break;
            case UpgradeTrack::Skill:
                skill2_lv = lv;
                break;
            case UpgradeTrack::Weapon:
                WeaponData[index].LV = lv;
                break;
            case UpgradeTrack::Moto:
                MotoData[index].LV = lv;
                break;
        }
    }
    static int stored(const char* key) { return qv::UserDefault::getInstance()->getIntegerForKey(key, -777); }
    // The store as the next start of the program reads it.
    void reopen() {
        qv::UserDefault::setDataDirectory(dir_);
        DataManager::loadingLocalData();
    }

    std::string dir_;
};

struct Item {
    UpgradeTrack track;
    int index;
    const char* levelKey;
};
const Item kHero{UpgradeTrack::Hero, 0, "HEROLV"};
const Item kSkill2{UpgradeTrack::Skill, 1, "SKILL2_LV"};
const Item kWeapon3{UpgradeTrack::Weapon, 2, "WEAPON3_LV"};
const Item kMoto3{UpgradeTrack::Moto, 2, "MOTO3_LV"};

}  // namespace

TEST_F(UpgradeRulesTest, CostsFollowTheFormulasAtSeveralLevels) {
    struct Case {
        Item item;
        int level;
        int one, ten;
    };
    const Case cases[] = {
        {kHero, 1, 10000, 145000},     {kHero, 7, 16000, 205000},   {kHero, 100, 109000, 1135000},
        {kSkill2, 1, 5000, 162500},    {kSkill2, 4, 12500, 237500}, {kWeapon3, 1, 10000, 145000},
        {kWeapon3, 12, 21000, 255000}, {kMoto3, 1, 12000, 255000},  {kMoto3, 5, 24000, 375000},
    };
    for (const Case& c : cases) {
        setLevel(c.item.track, c.item.index, c.level);
        EXPECT_EQ(upgrade::cost(c.item.track, c.item.index, 1), c.one)
            << c.item.levelKey << " level " << c.level;
        EXPECT_EQ(upgrade::cost(c.item.track, c.item.index, 10), c.ten)
            << c.item.levelKey << " level " << c.level;
    }
}

// Exactly the cost: one purchase goes through, charges exactly the cost and raises exactly the
// levels bought, and both keys are in the store. One coin too few: nothing changes anywhere.
TEST_F(UpgradeRulesTest, BuyChargesExactlyOrChangesNothing) {
    struct Case {
        Item item;
        int levels;
        int spare;  // gold above (or, negative, below) the cost
        UpgradeResult result;
    };
    const Case cases[] = {
        {kHero, 1, 0, UpgradeResult::Done},           {kHero, 10, 0, UpgradeResult::Done},
        {kHero, 1, -1, UpgradeResult::NotEnoughGold}, {kHero, 10, -1, UpgradeResult::NotEnoughGold},
        {kSkill2, 1, 5, UpgradeResult::Done},         {kSkill2, 10, -1, UpgradeResult::NotEnoughGold},
        {kWeapon3, 10, 0, UpgradeResult::Done},       {kWeapon3, 1, -1, UpgradeResult::NotEnoughGold},
        {kMoto3, 1, 0, UpgradeResult::Done},          {kMoto3, 10, -1, UpgradeResult::NotEnoughGold},
    };
    for (const Case& c : cases) {
        SetUp();
        setLevel(c.item.track, c.item.index, 3);
        const int price = upgrade::cost(c.item.track, c.item.index, c.levels);
        DataManager::setHeroJinbi(price + c.spare);
        heroExp = 55;
        int charged = -1;
        EXPECT_EQ(upgrade::buy(c.item.track, c.item.index, c.levels, &charged), c.result) << c.item.levelKey;
        const bool done = c.result == UpgradeResult::Done;
        reopen();
        EXPECT_EQ(upgrade::level(c.item.track, c.item.index), done ? 3 + c.levels : 1) << c.item.levelKey;
        EXPECT_EQ(DataManager::getHeroJinbi(), done ? c.spare : price + c.spare) << c.item.levelKey;
        EXPECT_EQ(charged, done ? price : 0) << c.item.levelKey;
        if (!done) {
            EXPECT_EQ(stored(c.item.levelKey), -777) << c.item.levelKey << " written on a refusal";
        }
        TearDown();
    }
}

// A negative stored level makes the formula's cost zero or negative: refused, nothing paid out.
TEST_F(UpgradeRulesTest, CostNotPositiveIsRefused) {
    struct Case {
        Item item;
        int level, levels;
    };
    const Case cases[] = {
        {kHero, -9, 1},                                   // 0
        {kHero, -50, 1},                                  // -41000
        {kHero, -14, 10},                                 // -5000
        {kWeapon3, -9, 1},                                // 0
        {kMoto3, -3, 1},                                  // 0
        {kSkill2, -1, 1},                                 // 0
        {kSkill2, 1, 2},                                  // neither one nor ten levels
        {{UpgradeTrack::Weapon, 3, "WEAPON4_LV"}, 1, 1},  // no such weapon
    };
    for (const Case& c : cases) {
        setLevel(c.item.track, c.item.index, c.level);
        DataManager::setHeroJinbi(1000);
        int charged = -1;
        EXPECT_EQ(upgrade::buy(c.item.track, c.item.index, c.levels, &charged), UpgradeResult::BadCost)
            << c.item.levelKey << " level " << c.level;
        EXPECT_EQ(DataManager::getHeroJinbi(), 1000);
        EXPECT_EQ(charged, 0);
        if (c.item.index <= 2) {
            EXPECT_EQ(upgrade::level(c.item.track, c.item.index), c.level);
        }
    }
}

// Levels stop where a cost or a shown statistic would pass INT_MAX; at the cap nothing is
// charged, and every number shown below it is exact.
TEST_F(UpgradeRulesTest, LevelCapKeepsCostsAndStatsInRange) {
    struct Case {
        Item item;
        int cap;
    };
    // Ten levels cost: hero and weapon level * 10000 + 135000; skill 2 10 * 5000 + 2500 *
    // (10 * level + 35); motorbike 3 3000 * (10 * level + 35) + 10 * 12000.
    const Case cases[] = {
        {kHero, 214734},
        {kWeapon3, 214734},
        {kSkill2, 85893},
        {kMoto3, 71575},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upgrade::levelCap(c.item.track, c.item.index), c.cap) << c.item.levelKey;
        DataManager::setHeroJinbi(INT_MAX);
        setLevel(c.item.track, c.item.index, c.cap - 1);
        EXPECT_LT(upgrade::cost(c.item.track, c.item.index, 10), INT_MAX) << c.item.levelKey;
        EXPECT_EQ(upgrade::check(c.item.track, c.item.index, 10), UpgradeResult::AtCap) << c.item.levelKey;
        EXPECT_EQ(upgrade::buy(c.item.track, c.item.index, 1), UpgradeResult::Done) << c.item.levelKey;
        const int gold = DataManager::getHeroJinbi();
        EXPECT_EQ(upgrade::buy(c.item.track, c.item.index, 1), UpgradeResult::AtCap) << c.item.levelKey;
        EXPECT_EQ(DataManager::getHeroJinbi(), gold) << c.item.levelKey;
        EXPECT_EQ(upgrade::level(c.item.track, c.item.index), c.cap) << c.item.levelKey;
    }
    // Every value the screens show at the cap is below the saturation point of the formulas.
    heroLv = 214734;
    EXPECT_LT(DataManager::getHeroJinbiShiji(), INT_MAX);
    EXPECT_LT(DataManager::getHeroHpMax(0), INT_MAX);
    MotoData[2].LV = 71575;
    EXPECT_LT(DataManager::getMotoJinbiShiji(2), INT_MAX);
    EXPECT_LE(DataManager::getMotoAttack(2, 0) * 120LL, (long long)INT_MAX);
}

// The level an upgrade reaches at the cap is the level the next start plays with: loading holds
// stored levels to the same limit the upgrades stop at, for every item.
TEST_F(UpgradeRulesTest, ALevelBoughtAtTheCapSurvivesARestart) {
    for (const Item& item : {kHero, kSkill2, kWeapon3, kMoto3}) {
        const int cap = upgrade::levelCap(item.track, item.index);
        setLevel(item.track, item.index, cap - 1);
        DataManager::setHeroJinbi(INT_MAX);
        ASSERT_EQ(upgrade::buy(item.track, item.index, 1), UpgradeResult::Done) << item.levelKey;
        ASSERT_EQ(stored(item.levelKey), cap);
        reopen();
        EXPECT_EQ(upgrade::level(item.track, item.index), cap) << item.levelKey;
        EXPECT_EQ(upgrade::check(item.track, item.index, 1), UpgradeResult::AtCap) << item.levelKey;
    }
    // A stored level past the cap (tampered, or from older content) plays at the cap.
    qv::UserDefault::getInstance()->setIntegerForKey("WEAPON3_LV", 300000);
    reopen();
    EXPECT_EQ(DataManager::getWeaponLv(2), upgrade::levelCap(UpgradeTrack::Weapon, 2));
}

TEST_F(UpgradeRulesTest, ActivationTakesBothItemsAtOnceForFree) {
    struct Case {
        UpgradeTrack track;
        const char* key2;
        const char* key3;
    };
    const Case cases[] = {
        {UpgradeTrack::Weapon, "WEAPON2_JIHUO", "WEAPON3_JIHUO"},
        {UpgradeTrack::Moto, "MOTO2_JIHUO", "MOTO3_JIHUO"},
    };
    for (const Case& c : cases) {
        DataManager::setHeroJinbi(500);
        EXPECT_FALSE(upgrade::pairActive(c.track));
        EXPECT_TRUE(upgrade::activatePair(c.track)) << c.key2;
        reopen();
        EXPECT_TRUE(upgrade::pairActive(c.track)) << c.key2;
        EXPECT_EQ(stored(c.key2), 1);
        EXPECT_EQ(stored(c.key3), 1);
        EXPECT_EQ(DataManager::getHeroJinbi(), 500);
        EXPECT_FALSE(upgrade::activatePair(c.track)) << "a second activation reports nothing new";
    }
    // Only the third motorbike missing: activating completes the pair.
    moto2_jihuo = 1;
    moto3_jihuo = 0;
    EXPECT_TRUE(upgrade::activatePair(UpgradeTrack::Moto));
    EXPECT_EQ(moto3_jihuo, 1);
    EXPECT_FALSE(upgrade::activatePair(UpgradeTrack::Hero));
}
