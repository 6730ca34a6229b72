// Preference keys and defaults, write-through setters, loading and saving the progress.
#include "ProgressFixture.h"
#include "progress/ProgressDump.h"
#include "progress/ProgressStore.h"

namespace {

// Ties a preference key to the address of the global or table field the loader fills from it, with
// the value expected when the key is absent. Holding a pointer lets one row both spoil the
// variable before a load and check it afterwards.
struct StoredVar {
    const char* key;
    int* var;
    int def;
};

// Every row loadingLocalData reads; weapon and motorbike levels live in the tables.
std::vector<StoredVar> localRows() {
    // A row's position matters, because EveryStoredValueLandsInItsVariable derives test values
    // from the index. MOTO_TYPE and CAN_PLAYSOUND have no row, since loadingLocalData leaves their
    // variables alone.
    return {{"HEROLV", &heroLv, 1},
            {"HEROEXP", &heroExp, 0},
            {"HEROXUEPING", &heroXueping, 3},
            {"HEROJINBI", &heroJinbi, 0},
            {"SKILL2_JIHUO", &skill2_jihuo, 1},
            {"SKILL3_JIHUO", &skill3_jihuo, 1},
            {"SKILL1_LV", &skill1_lv, 1},
            {"SKILL2_LV", &skill2_lv, 1},
            {"SKILL3_LV", &skill3_lv, 1},
            {"WEAPON1_LV", &WeaponData[0].LV, 1},
            {"WEAPON2_LV", &WeaponData[1].LV, 1},
            {"WEAPON3_LV", &WeaponData[2].LV, 1},
            {"WEAPON2_JIHUO", &weapon2_jihuo, 0},
            {"WEAPON3_JIHUO", &weapon3_jihuo, 0},
            {"PASSED_LEVEL", &passedLevel, 0},
            {"BFYEAR", &bf_year, 0},
            {"BFMONTH", &bf_month, 0},
            {"BFDAY", &bf_day, 0},
            {"GUIDE_OR_NOT", &guide_or_not, 1},
            {"MOTO1_LV", &MotoData[0].LV, 1},
            {"MOTO2_LV", &MotoData[1].LV, 1},
            {"MOTO3_LV", &MotoData[2].LV, 1},
            {"MOTO2_JIHUO", &moto2_jihuo, 0},
            {"MOTO3_JIHUO", &moto3_jihuo, 0}};
}

}  // namespace

TEST_F(ProgressTest, FreshInstallationDefaults) {
    // -99 is no row's default, so a variable the loader skipped would still hold it and fail the
    // comparison below.
    for (const auto& r : localRows()) *r.var = -99;
    DataManager::loadingLocalData();
    for (const auto& r : localRows()) EXPECT_EQ(*r.var, r.def) << r.key;
    // All three skills available, only the first weapon and motorbike.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DataManager::getSkillJihuo(i), 1) << i;
    EXPECT_EQ(DataManager::getWeaponJihuo(0), 1);
    EXPECT_EQ(DataManager::getWeaponJihuo(1), 0);
    EXPECT_EQ(DataManager::getWeaponJihuo(2), 0);
    EXPECT_EQ(DataManager::getMotoJihuo(0), 1);
    EXPECT_EQ(DataManager::getMotoJihuo(1), 0);
    EXPECT_EQ(DataManager::getMotoType(), 0);
    EXPECT_EQ(DataManager::getFanPai(0, 0), 0);
    // Loading reads but never writes.
    EXPECT_FALSE(qv::UserDefault::getInstance()->hasKey("HEROLV"));
}

TEST_F(ProgressTest, EveryStoredValueLandsInItsVariable) {
    std::vector<StoredVar> rows = localRows();
    // A distinct value inside each row's range: flags the other way, dates and the campaign
    // position within theirs (values outside are clamped, see ClampTest).
    auto valueFor = [&](size_t i) {
        // The copy into a std::string is needed for ends_with and starts_with, which a plain const
        // char* does not offer.
        const std::string key = rows[i].key;
        // Flipping the default (SKILL2_JIHUO 1 becomes 0, WEAPON2_JIHUO 0 becomes 1) makes a
        // loader that ignores the store fail, while the value stays a legal flag.
        if (key.ends_with("_JIHUO") || key == "GUIDE_OR_NOT") return 1 - rows[i].def;
        if (key == "PASSED_LEVEL") return 20;
        // The three date rows sit at indices 15, 16 and 17, so they get 3 + 6 = 9, 3 + 7 = 10 and
        // 3 + 8 = 11, all different and each valid as a month or a day.
        if (key.starts_with("BF")) return 3 + (int)i % 9;
        // The remaining rows run from 100 for HEROLV at index 0 to 121 for MOTO3_LV at index 21,
        // so two keys swapped in the loader would be noticed.
        return 100 + (int)i;
    };
    for (size_t i = 0; i < rows.size(); ++i) storeInt(rows[i].key, valueFor(i));
    // Both stored values differ from what memory holds (motoType 0 after the reset, canPlaySound
    // 1), so a load that touched either variable would show.
    storeInt("MOTO_TYPE", 2);
    storeInt("CAN_PLAYSOUND", 0);
    canPlaySound = 1;
    DataManager::loadingLocalData();
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(*rows[i].var, valueFor(i)) << rows[i].key;
    // The motorbike ridden and the sound switch are read elsewhere.
    EXPECT_EQ(motoType, 0);
    EXPECT_EQ(canPlaySound, 1);
    // The getter reads the store and also copies the result into motoType. That is why motoType is
    // checked for 0 before this call and for 2 after it.
    EXPECT_EQ(DataManager::getMotoType(), 2);
    EXPECT_EQ(motoType, 2);
}

TEST_F(ProgressTest, SettersWriteThroughAndSurviveARestart) {
    // Brings the levels to their default of 1. The level setters add to the current level instead
    // of replacing it, so the expected numbers below are 1 plus the argument: hero 1 + 2 = 3,
    // third weapon 1 + 4 = 5.
    DataManager::loadingLocalData();
    // A level-up clears the experience. Starting from 55 makes the stored 0 a result of
    // setHeroLvUp and not a leftover.
    heroExp = 55;
    DataManager::setHeroLvUp(2);
    DataManager::setHeroJinbi(-30);  // stored as given; read back as 0
    DataManager::setHeroXueping(7);
    DataManager::setSkillLv(0, 1);
    DataManager::setSkillLv(1, 2);
    DataManager::setSkillLv(2, 3);
    DataManager::setSkillJihuo(1);
    DataManager::setWeaponLv(0, 1);
    DataManager::setWeaponLv(2, 4);
    DataManager::setWeaponJihuo(2);
    DataManager::setMotoLv(1, 2);
    DataManager::setMotoJihuo(1);
    DataManager::setMotoType(1);
    // The key number is first index * 6 + second index, here 1 * 6 + 2 = 8, hence FANPAI8 in the
    // table below.
    DataManager::setFanPai(1, 2);

    // Item indices count from 0 but key names from 1, so setWeaponLv(2, 4) shows up as WEAPON3_LV.
    // A key that was never written reads as storedInt's fallback of -12345, which matches no row.
    const std::pair<const char*, int> expected[] = {
        {"HEROLV", 3},        {"HEROEXP", 0},   {"HEROJINBI", -30},  {"HEROXUEPING", 7}, {"SKILL1_LV", 2},
        {"SKILL2_LV", 3},     {"SKILL3_LV", 4}, {"SKILL2_JIHUO", 1}, {"WEAPON1_LV", 2},  {"WEAPON3_LV", 5},
        {"WEAPON3_JIHUO", 1}, {"MOTO2_LV", 3},  {"MOTO2_JIHUO", 1},  {"MOTO_TYPE", 1},   {"FANPAI8", 1},
    };
    reopenStore();
    for (const auto& [key, v] : expected) EXPECT_EQ(storedInt(key), v) << key;
    // These are the neighbours of the written keys. FANPAI13 is what setFanPai(1, 2) would hit
    // with its arguments swapped, 2 * 6 + 1.
    for (const char* untouched : {"SKILL3_JIHUO", "WEAPON2_JIHUO", "WEAPON2_LV", "MOTO3_JIHUO", "FANPAI13"})
        EXPECT_FALSE(qv::UserDefault::getInstance()->hasKey(untouched)) << untouched;

    // Wipes the variables the setters changed, so that the getters below can only pass on values
    // loaded back from the store.
    resetProgressData();
    DataManager::loadingLocalData();
    EXPECT_EQ(DataManager::getHeroLv(), 3);
    EXPECT_EQ(DataManager::getHeroExp(), 0);
    EXPECT_EQ(DataManager::getHeroJinbi(), 0) << "negative gold is played as none";
    EXPECT_EQ(DataManager::getHeroXueping(), 7);
    EXPECT_EQ(DataManager::getSkillLv(2), 4);
    EXPECT_EQ(DataManager::getWeaponLv(2), 5);
    EXPECT_EQ(DataManager::getWeaponJihuo(2), 1);
    EXPECT_EQ(DataManager::getMotoLv(1), 3);
    EXPECT_EQ(DataManager::getMotoJihuo(1), 1);
    EXPECT_EQ(DataManager::getMotoType(), 1);
    EXPECT_EQ(DataManager::getFanPai(1, 2), 1);
    EXPECT_EQ(DataManager::getFanPai(2, 1), 0);
}

TEST_F(ProgressTest, FirstItemsAndBadIndicesChangeNothing) {
    // The first skill, weapon and motorbike are owned from the start, so unlocking them has
    // nothing to record and must not create a key.
    DataManager::setSkillJihuo(0);
    DataManager::setWeaponJihuo(0);
    DataManager::setMotoJihuo(0);
    DataManager::setSkillLv(3, 1);
    DataManager::setWeaponLv(-1, 1);
    DataManager::setMotoLv(3, 1);
    DataManager::setSkillJihuo(7);
    DataManager::setMotoType(3);  // not a motorbike
    reopenStore();
    // With names counting from 1, skill index 3 would have produced SKILL4_LV and weapon index -1
    // WEAPON0_LV. Their absence shows the index is checked before a key is built.
    for (const char* key :
         {"SKILL1_JIHUO", "WEAPON1_JIHUO", "MOTO1_JIHUO", "MOTO_TYPE", "SKILL4_LV", "WEAPON0_LV"})
        EXPECT_FALSE(qv::UserDefault::getInstance()->hasKey(key)) << key;
    storeInt("WEAPON1_JIHUO", 0);
    EXPECT_EQ(DataManager::getWeaponJihuo(0), 1);  // whatever the store says
    // A stored motorbike outside the three is ridden as the first one.
    storeInt("MOTO_TYPE", 9);
    EXPECT_EQ(DataManager::getMotoType(), 0);
}

TEST_F(ProgressTest, LoadingSaveDataReadsTheAccountFirst) {
    struct Case {
        const char* name;
        bool storeUid;
        int uid;
        int expectedUid;
        bool loads;
    };
    // A uid of 0 still loads the local progress, while a negative one ends loadingSaveData once
    // loginUid is set. The hero variables then keep the 0 left by the reset, although HEROLV 9 is
    // in the store.
    const Case cases[] = {{"no account", false, 0, 0, true},
                          {"logged in", true, 77, 77, true},
                          {"negative account", true, -1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the account left by the previous case has to go before the
        // next one decides whether to write its own.
        qv::UserDefault::getInstance()->deleteValueForKey("uid");
        if (c.storeUid) storeInt("uid", c.uid);
        storeInt("HEROLV", 9);
        resetProgressData();
        ProgressStore::loadingSaveData();
        EXPECT_EQ(loginUid, c.expectedUid);
        EXPECT_EQ(heroLv, c.loads ? 9 : 0);
        // HEROXUEPING is not stored here. A 3 therefore means the loader applied its default, and
        // a 0 means it never ran.
        EXPECT_EQ(heroXueping, c.loads ? 3 : 0);
    }
}

TEST_F(ProgressTest, SavingHeroDataRepeatsRiderValuesAndSound) {
    // Assigned directly, past the write-through setters, so savingHeroData is the only thing that
    // can put these values in the store.
    heroLv = 4;
    heroExp = 321;
    heroXueping = 2;
    heroJinbi = 12345;
    canPlaySound = 0;
    ProgressStore::savingHeroData();
    reopenStore();
    EXPECT_EQ(storedInt("HEROLV"), 4);
    EXPECT_EQ(storedInt("HEROEXP"), 321);
    EXPECT_EQ(storedInt("HEROXUEPING"), 2);
    EXPECT_EQ(storedInt("HEROJINBI"), 12345);
    EXPECT_EQ(storedInt("CAN_PLAYSOUND"), 0);
}

TEST_F(ProgressTest, InFightSceneFlag) {
    EXPECT_FALSE(DataManager::getInFightScene());
    inFightScene = true;
    EXPECT_TRUE(DataManager::getInFightScene());
}

TEST_F(ProgressTest, DumpNamesEveryVariableAndFormula) {
    DataManager::loadingLocalData();
    // Known inputs for the formulas checked below. They are set after the load because loading
    // would put the levels back to 1.
    HeroData.HP = 480;
    SkillData[1].ATTACK = 25;
    skill2_lv = 3;
    WeaponData[2].LV = 5;
    loginUid = 8;
    nlohmann::json p = progressToJson();
    // is_number_integer rejects JSON booleans as well as reals, so the flags have to be dumped as
    // 0 or 1.
    for (const char* name :
         {"heroLv",    "heroExp",      "heroXueping", "heroJinbi",     "skill2_jihuo",  "skill3_jihuo",
          "skill1_lv", "skill2_lv",    "skill3_lv",   "weapon2_jihuo", "weapon3_jihuo", "passedLevel",
          "bf_year",   "bf_month",     "bf_day",      "guide_or_not",  "moto2_jihuo",   "moto3_jihuo",
          "motoType",  "canPlaySound", "loginUid",    "loginResult"})
        EXPECT_TRUE(p.contains(name) && p[name].is_number_integer()) << name;
    EXPECT_EQ(p["loginUid"], 8);
    EXPECT_EQ(p["heroXueping"], 3);
    EXPECT_EQ(p["weaponLv"], nlohmann::json::array({1, 1, 5}));
    EXPECT_EQ(p["motoLv"], nlohmann::json::array({1, 1, 1}));
    const auto& f = p["formulas"];
    EXPECT_EQ(f["getHeroHpMax"], nlohmann::json::array({480, 580}));
    for (const char* op : {"getHeroAttack", "getHeroDefence", "getHeroMiss", "getHeroBighit"})
        EXPECT_EQ(f[op].size(), 2u) << op;
    EXPECT_EQ(f["getNextHeroLvExp"], 780);
    EXPECT_EQ(f["getHeroJinbiShengji"], 10000);
    EXPECT_EQ(f["getHeroJinbiShiji"], 145000);
    // Index 1 is the second skill, computed from the ATTACK of 25 and the skill2_lv of 3 set
    // above.
    EXPECT_EQ(f["getSkillAttack"][1], nlohmann::json::array({29, 31}));
    // These formulas give one entry for each of the three items, and each entry is a pair of
    // values. The group after this one gives a single number per item.
    for (const char* op : {"getSkillAttack", "getWeaponAttack", "getWeaponMiss", "getWeaponBighit",
                           "getMotoDefence", "getMotoAttack", "getMotoJinbi"}) {
        ASSERT_EQ(f[op].size(), 3u) << op;
        for (const auto& item : f[op]) EXPECT_EQ(item.size(), 2u) << op;
    }
    for (const char* op : {"getSkillJinbiShengji", "getSkillJinbiShiji", "getWeaponJinbiShengji",
                           "getWeaponJinbiShiji", "getMotoJinbiShengji", "getMotoJinbiShiji"}) {
        ASSERT_EQ(f[op].size(), 3u) << op;
        for (const auto& item : f[op]) EXPECT_TRUE(item.is_number()) << op;
    }
    // Index 2 is the third weapon, whose level was raised to 5 above, so the price depends on the
    // level in the table.
    EXPECT_EQ(f["getWeaponJinbiShengji"][2], 14000);
}
