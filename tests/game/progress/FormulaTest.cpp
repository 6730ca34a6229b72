// Stat formulas at several levels; expected values worked out by hand from the formulas,
// including the cases where integer division truncates toward zero.
#include <climits>

#include "ProgressFixture.h"

namespace {

// The level 1 values of the rider table below. From them each level adds 100 HP, 5 attack, 2
// defence, 0.3 miss and 0.2 bighit.
void setHero() {
    HeroData.HP = 480;
    HeroData.ATTACK = 23;
    HeroData.DEFENCE = 11;
    HeroData.MISSX = 4;
    HeroData.BIGHITX = 6;
}

}  // namespace

TEST_F(ProgressTest, NextLevelExperienceIsComputedInReals) {
    struct Case {
        int level, exp;
    };
    // 60 + ((L-1)^3 + 60) / 5 * (2L + 58), truncated: level 2 is 60 + 12.2 * 62 = 816.4.
    const Case cases[] = {{1, 780},    {2, 816},     {3, 930}, {4, 1208},  {5, 1746},
                          {10, 12368}, {20, 135672}, {0, 744}, {-5, -1437}};
    for (const Case& c : cases) {
        heroLv = c.level;
        EXPECT_EQ(DataManager::getNextHeroLvExp(), c.exp) << "level " << c.level;
    }
}

TEST_F(ProgressTest, RiderStatsAtSeveralLevels) {
    setHero();
    // k is added to the level, so level 7 with k 1 is 480 + 100 * 7 = 1180 HP, the value of level
    // 8. The two costs take no k: shengji is the price of the next level, shiji that of the next
    // ten together, at level 1 the sum of 10000, 11000 and so on to 19000, which is 145000.
    struct Case {
        int level, k;
        int hp, attack, defence;
        float miss, bighit;
        int shengji, shiji;
    };
    const Case cases[] = {
        // level 1, k 0 gives the settings values themselves
        {1, 0, 480, 23, 11, 4.0f, 6.0f, 10000, 145000},  {1, 1, 580, 28, 13, 4.3f, 6.2f, 10000, 145000},
        {3, 0, 680, 33, 15, 4.6f, 6.4f, 12000, 165000},  {7, 0, 1080, 53, 23, 5.8f, 7.2f, 16000, 205000},
        {7, 1, 1180, 58, 25, 6.1f, 7.4f, 16000, 205000}, {50, 0, 5380, 268, 109, 18.7f, 15.8f, 59000, 635000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " k " + std::to_string(c.k));
        heroLv = c.level;
        EXPECT_EQ(DataManager::getHeroHpMax(c.k), c.hp);
        EXPECT_EQ(DataManager::getHeroAttack(c.k), c.attack);
        EXPECT_EQ(DataManager::getHeroDefence(c.k), c.defence);
        // Steps of 0.3 and 0.2 have no exact binary form, so these two are compared with a small
        // tolerance.
        EXPECT_FLOAT_EQ(DataManager::getHeroMiss(c.k), c.miss);
        EXPECT_FLOAT_EQ(DataManager::getHeroBighit(c.k), c.bighit);
        EXPECT_EQ(DataManager::getHeroJinbiShengji(), c.shengji);
        EXPECT_EQ(DataManager::getHeroJinbiShiji(), c.shiji);
    }
}

TEST_F(ProgressTest, SkillFormulas) {
    auto skill = [](int i, int attack, int cd, int j, int d) {
        SkillData[i].ATTACK = attack;
        SkillData[i].CD = cd;
        SkillData[i].JINBISHENGJI = j;
        SkillData[i].JINBISHENGJI_DIZENG = d;
    };
    // The first skill grows by a fifth of its base attack per level, the other two by a tenth. The
    // share is cut to a whole number before it is multiplied by the levels gained.
    skill(0, 27, 12, 100, 50);  // 27 / 5 = 5
    skill(1, 25, 20, 100, 50);  // 25 / 10 = 2
    skill(2, -23, 30, 300, 7);  // -23 / 10 = -2 toward zero
    skill1_lv = 4;
    skill2_lv = 1;
    skill3_lv = 2;
    EXPECT_EQ(DataManager::getSkillAttack(0, 0), 27 + 5 * 3);
    EXPECT_EQ(DataManager::getSkillAttack(0, 1), 27 + 5 * 4);
    EXPECT_EQ(DataManager::getSkillAttack(1, 0), 25);
    // Level 2 adds one step of -2 to -23. Rounding down instead would make the step -3 and the
    // result -26.
    EXPECT_EQ(DataManager::getSkillAttack(2, 0), -25);
    EXPECT_EQ(DataManager::getSkillAttack(2, 1), -27);
    // Two levels gained at 2 each: 25 + 4 = 29, and one more step with k 1.
    skill2_lv = 3;
    EXPECT_EQ(DataManager::getSkillAttack(1, 0), 29);
    EXPECT_EQ(DataManager::getSkillAttack(1, 1), 31);

    EXPECT_EQ(DataManager::getSkillCD(1), 20);
    EXPECT_EQ(DataManager::getSkillJinbiShengji(0), 100 + 50 * 3);
    EXPECT_EQ(DataManager::getSkillJinbiShiji(0), 4750);  // sum of 250, 300, ... 700
    skill2_lv = 1;
    EXPECT_EQ(DataManager::getSkillJinbiShengji(1), 100);
    // At level 1 the ten prices run from 100 to 550 in steps of 50.
    EXPECT_EQ(DataManager::getSkillJinbiShiji(1), 3250);
    // The third skill is at level 2, so its increments count from 1 to 10, which add up to 55.
    EXPECT_EQ(DataManager::getSkillJinbiShiji(2), 3000 + 7 * 55);

    // The indexes just outside the three skills; the getters answer 0 instead of reading past the
    // table.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(DataManager::getSkillAttack(bad, 0), 0);
        EXPECT_EQ(DataManager::getSkillCD(bad), 0);
        EXPECT_EQ(DataManager::getSkillJinbiShengji(bad), 0);
        EXPECT_EQ(DataManager::getSkillJinbiShiji(bad), 0);
        EXPECT_EQ(DataManager::getSkillLv(bad), 0);
        EXPECT_EQ(DataManager::getSkillJihuo(bad), 0);
    }
}

TEST_F(ProgressTest, WeaponFormulas) {
    auto weaponAt = [](int i, int attack, int miss, int bighit, int lv) {
        WeaponData[i].ATTACK = attack;
        WeaponData[i].MISS = miss;
        WeaponData[i].BIGHIT = bighit;
        WeaponData[i].LV = lv;
    };
    // Attack grows from level 1 by 5, 10 and 20 for these three weapons: the first at level 4 has
    // 30 + 5 * 3 = 45.
    weaponAt(0, 30, 3, 7, 4);
    weaponAt(1, 60, 1, -3, 2);
    weaponAt(2, 100, 0, 5, 5);
    EXPECT_EQ(DataManager::getWeaponAttack(0, 0), 45);
    EXPECT_EQ(DataManager::getWeaponAttack(0, 1), 50);
    EXPECT_EQ(DataManager::getWeaponAttack(1, 0), 70);
    EXPECT_EQ(DataManager::getWeaponAttack(1, 1), 80);
    EXPECT_EQ(DataManager::getWeaponAttack(2, 0), 180);
    EXPECT_EQ(DataManager::getWeaponAttack(2, 1), 200);
    // Real division: 3 * 4 / 10 is 1.2, not 1.
    EXPECT_FLOAT_EQ(DataManager::getWeaponMiss(0, 0), 1.2f);
    // Unlike attack, miss and bighit use the whole level, not the levels gained: with k 1 this is
    // 3 * 5 / 10 = 1.5.
    EXPECT_FLOAT_EQ(DataManager::getWeaponMiss(0, 1), 1.5f);
    EXPECT_FLOAT_EQ(DataManager::getWeaponBighit(0, 0), 2.8f);
    EXPECT_FLOAT_EQ(DataManager::getWeaponBighit(0, 1), 3.5f);
    EXPECT_FLOAT_EQ(DataManager::getWeaponMiss(1, 0), 0.2f);
    EXPECT_FLOAT_EQ(DataManager::getWeaponBighit(1, 1), -0.9f);
    EXPECT_EQ(DataManager::getWeaponJinbiShengji(0), 13000);
    // Ten prices from 13000 to 22000, each 1000 above the one before.
    EXPECT_EQ(DataManager::getWeaponJinbiShiji(0), 175000);
    EXPECT_EQ(DataManager::getWeaponJinbiShengji(2), 14000);
    EXPECT_EQ(DataManager::getWeaponJinbiShiji(2), 185000);
    EXPECT_EQ(DataManager::getWeaponLv(1), 2);
    for (int bad : {-1, 3}) {
        EXPECT_EQ(DataManager::getWeaponAttack(bad, 0), 0);
        EXPECT_EQ(DataManager::getWeaponMiss(bad, 0), 0.0f);
        EXPECT_EQ(DataManager::getWeaponBighit(bad, 0), 0.0f);
        EXPECT_EQ(DataManager::getWeaponJinbiShengji(bad), 0);
        EXPECT_EQ(DataManager::getWeaponJinbiShiji(bad), 0);
        EXPECT_EQ(DataManager::getWeaponLv(bad), 0);
        EXPECT_EQ(DataManager::getWeaponJihuo(bad), 0);
    }
}

TEST_F(ProgressTest, MotorbikeFormulas) {
    auto moto = [](int i, int defence, int attack, int jinbi, int j, int d, int lv) {
        MotoData[i].DEFENCE = defence;
        MotoData[i].ATTACK = attack;
        MotoData[i].JINBI = jinbi;
        MotoData[i].JINBISHENGJI = j;
        MotoData[i].JINBISHENGJI_DIZENG = d;
        MotoData[i].LV = lv;
    };
    // At level 3 two steps are gained: defence 23 + 4 * 2 = 31, and coins 125 + 12 * 2 = 149.
    moto(0, 23, 14, 125, 200, 30, 3);  // 23 / 5 = 4, 14 / 5 = 2, 125 / 10 = 12
    moto(1, -9, 4, -19, 50, 5, 1);     // -9 / 5 = -1 and -19 / 10 = -1 toward zero (not -2)
    EXPECT_EQ(DataManager::getMotoDefence(0, 0), 31);
    EXPECT_EQ(DataManager::getMotoDefence(0, 1), 35);
    EXPECT_EQ(DataManager::getMotoAttack(0, 0), 18);
    EXPECT_EQ(DataManager::getMotoAttack(0, 1), 20);
    EXPECT_EQ(DataManager::getMotoJinbi(0, 0), 149);
    EXPECT_EQ(DataManager::getMotoJinbi(0, 1), 161);
    EXPECT_EQ(DataManager::getMotoJinbiShengji(0), 260);
    // Ten prices from 260 to 530 in steps of 30.
    EXPECT_EQ(DataManager::getMotoJinbiShiji(0), 3950);
    EXPECT_EQ(DataManager::getMotoDefence(1, 0), -9);
    EXPECT_EQ(DataManager::getMotoDefence(1, 1), -10);
    EXPECT_EQ(DataManager::getMotoAttack(1, 5), 4);  // 4 / 5 = 0: no growth
    EXPECT_EQ(DataManager::getMotoJinbi(1, 2), -21);
    EXPECT_EQ(DataManager::getMotoJinbiShengji(1), 50);
    // At level 1 the increments count from 0 to 9, which add up to 45, on top of ten times the
    // base price of 50.
    EXPECT_EQ(DataManager::getMotoJinbiShiji(1), 5 * 45 + 500);
    for (int bad : {-1, 3}) {
        EXPECT_EQ(DataManager::getMotoDefence(bad, 0), 0);
        EXPECT_EQ(DataManager::getMotoAttack(bad, 0), 0);
        EXPECT_EQ(DataManager::getMotoJinbi(bad, 0), 0);
        EXPECT_EQ(DataManager::getMotoJinbiShengji(bad), 0);
        EXPECT_EQ(DataManager::getMotoJinbiShiji(bad), 0);
        EXPECT_EQ(DataManager::getMotoLv(bad), 0);
        EXPECT_EQ(DataManager::getMotoJihuo(bad), 0);
    }
}

TEST_F(ProgressTest, AbsurdLevelsSaturateInsteadOfOverflowing) {
    setHero();
    // With k 1 the level itself just reaches INT_MAX, so the multiplication after it is what has
    // to saturate. The global is set directly, because loading would have limited it.
    heroLv = INT_MAX - 1;
    EXPECT_EQ(DataManager::getHeroHpMax(1), INT_MAX);
    EXPECT_EQ(DataManager::getHeroJinbiShiji(), INT_MAX);
    EXPECT_EQ(DataManager::getNextHeroLvExp(), INT_MAX);
    // Raising the level must stop at the top as well: INT_MAX - 1 plus INT_MAX does not fit in an
    // int.
    DataManager::setHeroLvUp(INT_MAX);
    EXPECT_EQ(heroLv, INT_MAX);
}

TEST(FloatToStr, DefaultStreamFormatting) {
    // A default stream prints six significant digits: 100000 still fits, 1234567 switches to
    // exponent form, and 2.0 loses its point. Six digits also hide the binary error in 0.3f and
    // 5.8f.
    const std::pair<float, const char*> cases[] = {
        {1.5f, "1.5"},
        {2.0f, "2"},
        {0.3f, "0.3"},
        {5.8f, "5.8"},
        {-0.25f, "-0.25"},
        {100000.0f, "100000"},
        {1234567.0f, "1.23457e+06"},
        {0.0f, "0"},
    };
    for (const auto& [v, s] : cases) EXPECT_EQ(DataManager::FloatToStr(v), s) << v;
    EXPECT_EQ(DataManager::IntToStr(-42), "-42");
    EXPECT_EQ(DataManager::IntToStr(8), "8");
}
