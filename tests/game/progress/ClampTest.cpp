// Stored progress is outside input: each value is brought into its valid range where the game
// reads it, logged, and the store keeps what it held.
#include <climits>
#include <vector>

#include "ProgressFixture.h"
#include "base/Log.h"
#include "progress/GameData.h"
#include "progress/Saturate.h"

namespace {

// One stored value and what loading must make of it: `var` points at the global the game plays
// with, so one loop can check heroes, skills, weapons and motorbikes alike.
struct ClampCase {
    const char* key;
    int stored;
    int* var;
    int expected;
};

// Collects log lines while a test runs, so a test can check that a corrected value was reported as
// well as changed.
class ProgressClamp : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The sink captures `this`, so TearDown has to remove it before the fixture goes away;
        // `sink_` holds the id needed for that.
        sink_ = qv::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        qv::removeLogSink(sink_);
        ProgressTest::TearDown();
    }
    // Both texts must stand in the same line; the key in one message and "playing with" in another
    // do not count.
    bool loggedAbout(const std::string& key) const {
        for (const auto& l : lines)
            if (l.find(key) != std::string::npos && l.find("playing with") != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int sink_ = 0;
};

}  // namespace

TEST_F(ProgressClamp, EachStoredValueIsClampedToItsRangeLoggedAndKeptInTheStore) {
    // A skill whose costs grow: its level has a limit below INT_MAX.
    SkillData[2].JINBISHENGJI = 5000;
    SkillData[2].JINBISHENGJI_DIZENG = 2500;
    // Read only after the costs above are set, because a skill's limit follows from them.
    const int heroMax = DataManager::getHeroLvMax(), skill3Max = DataManager::getSkillLvMax(2);
    // Also guards the `skill3Max + 1` row below, which would overflow if the limit were INT_MAX.
    ASSERT_LT(skill3Max, INT_MAX);
    const ClampCase cases[] = {
        {"HEROLV", INT_MIN, &heroLv, 1},
        {"HEROLV", 0, &heroLv, 1},
        {"HEROLV", INT_MAX, &heroLv, heroMax},
        {"HEROLV", heroMax, &heroLv, heroMax},  // the highest level an upgrade reaches
        {"HEROEXP", -5, &heroExp, 0},
        {"HEROXUEPING", -1, &heroXueping, 0},
        {"HEROJINBI", INT_MIN, &heroJinbi, 0},
        {"HEROJINBI", INT_MAX, &heroJinbi, INT_MAX},  // at the top, but valid
        {"SKILL2_JIHUO", 7, &skill2_jihuo, 1},
        {"SKILL3_JIHUO", -7, &skill3_jihuo, 0},
        {"SKILL1_LV", -3, &skill1_lv, 1},
        {"SKILL3_LV", INT_MAX, &skill3_lv, skill3Max},
        {"SKILL3_LV", skill3Max + 1, &skill3_lv, skill3Max},
        {"WEAPON2_LV", 0, &WeaponData[1].LV, 1},
        {"WEAPON3_JIHUO", 2, &weapon3_jihuo, 1},
        {"PASSED_LEVEL", -1, &passedLevel, 0},
        {"PASSED_LEVEL", 37, &passedLevel, 36},
        {"PASSED_LEVEL", 36, &passedLevel, 36},  // the whole campaign cleared
        {"GUIDE_OR_NOT", 5, &guide_or_not, 0},   // anything but 1: the tutorial is done
        {"GUIDE_OR_NOT", -5, &guide_or_not, 0},
        {"MOTO1_LV", INT_MIN, &MotoData[0].LV, 1},
        {"MOTO3_JIHUO", INT_MAX, &moto3_jihuo, 1},
        {"BFMONTH", 13, &bf_month, 12},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Several rows share a key, so a line left from the row before could pass for this one's.
        lines.clear();
        storeInt(c.key, c.stored);
        DataManager::loadingLocalData();
        EXPECT_EQ(*c.var, c.expected);
        EXPECT_EQ(storedInt(c.key), c.stored) << "the store keeps what it held";
        // A log line is due exactly when the value had to change: PASSED_LEVEL 37 becomes 36 and
        // is reported, while 36 loads silently.
        EXPECT_EQ(loggedAbout(c.key), c.stored != c.expected);
        // Removes the key so that the next row loads with only its own value out of range.
        qv::UserDefault::getInstance()->deleteValueForKey(c.key);
    }
}

TEST_F(ProgressClamp, ACloudRecordOfExtremesIsStoredAsSentAndPlayedInRange) {
    // Flags are held to 0..1 rather than tested for non-zero: hasMoto2 -1 ends as 0, hasMoto3
    // 2147483647 as 1.
    const std::string record =
        R"({"bloodBottle":-2147483648,"fanpai":[],"gold":-2147483648,"guide":2147483647,"hasMoto2":-1,)"
        R"("hasMoto3":2147483647,"hasWeapon2":2147483647,"hasWeapon3":-2147483648,"heroExp":-1,)"
        R"("heroLv":2147483647,"loginDate":"19000101","loginDays":0,"moto1Lv":-2147483648,"moto2Lv":0,)"
        R"("moto3Lv":2147483647,"passedLevel":2147483647,"skill2Lv":-2147483648,"weapon1Lv":0,)"
        R"("weapon2Lv":2147483647,"weapon3Lv":-1})";
    // No separate load follows, so this call must both write the store and refresh the variables
    // checked below.
    DataManager::onGetDataComplete(REQUEST_SUCCESS, record);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(storedInt("HEROJINBI"), INT_MIN) << "stored as sent";
    EXPECT_EQ(storedInt("HEROLV"), INT_MAX);
    EXPECT_EQ(heroJinbi, 0);
    EXPECT_EQ(heroXueping, 0);
    EXPECT_EQ(heroExp, 0);
    EXPECT_EQ(heroLv, DataManager::getHeroLvMax());
    EXPECT_EQ(guide_or_not, 0) << "a guide flag other than 1 means the tutorial is done";
    EXPECT_EQ(passedLevel, 36);
    EXPECT_EQ(skill2_lv, 1);
    EXPECT_EQ(WeaponData[0].LV, 1);
    EXPECT_EQ(WeaponData[1].LV, DataManager::getWeaponLvMax(1));
    EXPECT_EQ(MotoData[0].LV, 1);
    EXPECT_EQ(moto2_jihuo, 0);
    EXPECT_EQ(moto3_jihuo, 1);
    EXPECT_EQ(weapon2_jihuo, 1);
    EXPECT_EQ(weapon3_jihuo, 0);
    // Every number the screens and the fight derive stays a sane, non-negative value.
    for (int k = 0; k <= 1; ++k) {
        // Hero and second weapon now stand at their highest levels, where a sum wrapping past
        // INT_MAX would typically turn negative.
        EXPECT_GT(DataManager::getHeroHpMax(k), 0);
        EXPECT_GT(DataManager::getHeroJinbiShiji(), 0);
        EXPECT_GT(DataManager::getWeaponJinbiShiji(1), 0);
    }
    // An upload sends the record back as it was stored.
    EXPECT_EQ(GameData(GameData::Source::Store).gold, INT_MIN);
}

TEST(Saturate, AdditionsStopAtTheEndsOfTheRange) {
    struct Row {
        int a, b, sum;
    };
    // Covers both ends and plain sums: INT_MAX - 5 plus 10 would pass the top by 5 and stops at
    // INT_MAX, while -5 + 3 stays exactly -2.
    const Row rows[] = {{INT_MAX, 1, INT_MAX},
                        {INT_MAX - 5, 10, INT_MAX},
                        {INT_MIN, -1, INT_MIN},
                        {100, 23, 123},
                        {-5, 3, -2}};
    for (const Row& r : rows) EXPECT_EQ(progress::addSat(r.a, r.b), r.sum) << r.a << " + " << r.b;
    EXPECT_EQ(progress::mulSat(INT_MAX, 3), INT_MAX);
    // Saturation keeps the sign: a negative product too large to hold stops at INT_MIN, not
    // INT_MAX.
    EXPECT_EQ(progress::mulSat(INT_MIN, 2), INT_MIN);
}
