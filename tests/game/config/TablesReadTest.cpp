// Hero, weapon, skill, motorbike and enemy tables: every field comes from its own key, with the
// integer / real / text conversions, and missing files, entries and keys read as 0 or "".
#include "SettingsFixture.h"
#include "config/ConfigLoader.h"

namespace {

template <typename R>
struct IntField {
    const char* key;
    int R::*member;
};

// Writes distinct values under every integer key and checks that each lands in its own field.
template <typename R>
void expectEveryIntField(const std::vector<IntField<R>>& fields, const R& record, int base) {
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(record.*(fields[i].member), base + (int)i) << fields[i].key;
}

template <typename R>
std::vector<std::string> intEntries(const std::vector<IntField<R>>& fields, int base) {
    std::vector<std::string> out;
    for (size_t i = 0; i < fields.size(); ++i) out.push_back(integer(fields[i].key, base + (int)i));
    return out;
}

const std::vector<IntField<HeroRecord>> kHeroFields = {
    {"ID", &HeroRecord::ID},
    {"TYPE", &HeroRecord::TYPE},
    {"HP", &HeroRecord::HP},
    {"ATTACK", &HeroRecord::ATTACK},
    {"DEFENCE", &HeroRecord::DEFENCE},
    {"MISSX", &HeroRecord::MISSX},
    {"MISSG", &HeroRecord::MISSG},
    {"HITX", &HeroRecord::HITX},
    {"HITG", &HeroRecord::HITG},
    {"BIGHITX", &HeroRecord::BIGHITX},
    {"BIGHITG", &HeroRecord::BIGHITG},
    {"LV1", &HeroRecord::LV1},
    {"SPEED", &HeroRecord::SPEED},
    {"INTERVAL", &HeroRecord::INTERVAL},
    {"RELIFETIME", &HeroRecord::RELIFETIME},
    {"RELIFEHP", &HeroRecord::RELIFEHP},
    {"RELIFEMP", &HeroRecord::RELIFEMP},
    {"HITGROUP_INTERVAL", &HeroRecord::HITGROUP_INTERVAL},
    {"BIGHIT_INTERVAL", &HeroRecord::BIGHIT_INTERVAL},
};

const std::vector<IntField<NpcRecord>> kNpcFields = {
    {"ID", &NpcRecord::ID},
    {"TYPE", &NpcRecord::TYPE},
    {"HP", &NpcRecord::HP},
    {"ATTACK", &NpcRecord::ATTACK},
    {"DEFENCE", &NpcRecord::DEFENCE},
    {"DISTANCE", &NpcRecord::DISTANCE},
    {"MISSX", &NpcRecord::MISSX},
    {"MISSG", &NpcRecord::MISSG},
    {"HITX", &NpcRecord::HITX},
    {"HITG", &NpcRecord::HITG},
    {"BIGHITX", &NpcRecord::BIGHITX},
    {"BIGHITG", &NpcRecord::BIGHITG},
    {"EXP", &NpcRecord::EXP},
    {"HP_LV", &NpcRecord::HP_LV},
    {"ATTACK_LV", &NpcRecord::ATTACK_LV},
    {"DEFENCE_LV", &NpcRecord::DEFENCE_LV},
};

const std::vector<IntField<BossRecord>> kBossFields = {
    {"ID", &BossRecord::ID},
    {"TYPE", &BossRecord::TYPE},
    {"HP", &BossRecord::HP},
    {"ATTACK", &BossRecord::ATTACK},
    {"DEFENCE", &BossRecord::DEFENCE},
    {"DISTANCE", &BossRecord::DISTANCE},
    {"MISSX", &BossRecord::MISSX},
    {"MISSG", &BossRecord::MISSG},
    {"HITX", &BossRecord::HITX},
    {"HITG", &BossRecord::HITG},
    {"BIGHITX", &BossRecord::BIGHITX},
    {"BIGHITG", &BossRecord::BIGHITG},
    {"SKILLS", &BossRecord::SKILLS},
    {"SKILLG", &BossRecord::SKILLG},
    {"SKILLTIME", &BossRecord::SKILLTIME},
    {"EXP", &BossRecord::EXP},
    {"HP_LV", &BossRecord::HP_LV},
    {"ATTACK_LV", &BossRecord::ATTACK_LV},
    {"DEFENCE_LV", &BossRecord::DEFENCE_LV},
};

const std::vector<IntField<SkillRecord>> kSkillFields = {
    {"ID", &SkillRecord::ID},
    {"ATTACK", &SkillRecord::ATTACK},
    {"CD", &SkillRecord::CD},
    {"CDLONG", &SkillRecord::CDLONG},
    {"JINBISHENGJI", &SkillRecord::JINBISHENGJI},
    {"JINBISHENGJI_DIZENG", &SkillRecord::JINBISHENGJI_DIZENG},
};

const std::vector<IntField<MotoRecord>> kMotoFields = {
    {"ID", &MotoRecord::ID},
    {"DEFENCE", &MotoRecord::DEFENCE},
    {"ATTACK", &MotoRecord::ATTACK},
    {"JINBI", &MotoRecord::JINBI},
    {"JINBISHENGJI", &MotoRecord::JINBISHENGJI},
    {"JINBISHENGJI_DIZENG", &MotoRecord::JINBISHENGJI_DIZENG},
    {"CD", &MotoRecord::CD},
};

}  // namespace

TEST_F(SettingsTest, HeroFieldsComeFromTheirKeys) {
    auto fields = intEntries(kHeroFields, 100);
    fields.push_back(text("NAME", "骑手"));
    write("hero.xml", plist({entry("HERO1", fields), entry("HERO2", {integer("HP", 1)})}));
    ConfigLoader::loadingHeroData();
    expectEveryIntField(kHeroFields, HeroData, 100);
    EXPECT_EQ(HeroData.NAME, "骑手");
}

TEST_F(SettingsTest, IntegerConversionParsesTextAndTruncatesReals) {
    write("hero.xml",
          plist({entry("HERO1", {text("HP", "250"), text("ATTACK", "12abc"), text("DEFENCE", " -7"),
                                 real("MISSX", "3.9"), real("MISSG", "-3.9"), text("HITX", "abc"),
                                 integer("NAME", 42)})}));
    ConfigLoader::loadingHeroData();
    EXPECT_EQ(HeroData.HP, 250);
    EXPECT_EQ(HeroData.ATTACK, 12);
    EXPECT_EQ(HeroData.DEFENCE, -7);
    EXPECT_EQ(HeroData.MISSX, 3);
    EXPECT_EQ(HeroData.MISSG, -3);
    EXPECT_EQ(HeroData.HITX, 0);
    EXPECT_EQ(HeroData.NAME, "42");  // text conversion of a stored number
    EXPECT_EQ(HeroData.BIGHITX, 0);  // missing key
}

TEST_F(SettingsTest, WeaponRealsAreTruncatedTowardZero) {
    write("weapon.xml",
          plist({entry("WEAPON1", {integer("ID", 1), text("NAME", "刀"), text("INTRO", "short"),
                                   integer("TYPE", 4), integer("ATTACK", 30), real("MISS", "2.9"),
                                   real("HIT", "-1.5"), text("BIGHIT", "3.7")}),
                 entry("WEAPON2", {integer("MISS", 5), real("HIT", "1e12"), real("BIGHIT", "-1e12")}),
                 entry("WEAPON3", {integer("ATTACK", 9)})}));
    WeaponData[1].LV = 7;  // run-time level: reading must leave it alone
    ConfigLoader::loadingWeaponData();
    const WeaponRecord& w = WeaponData[0];
    EXPECT_EQ(w.ID, 1);
    EXPECT_EQ(w.NAME, "刀");
    EXPECT_EQ(w.INTRO, "short");
    EXPECT_EQ(w.TYPE, 4);
    EXPECT_EQ(w.ATTACK, 30);
    EXPECT_EQ(w.MISS, 2);
    EXPECT_EQ(w.HIT, -1);
    EXPECT_EQ(w.BIGHIT, 3);
    EXPECT_EQ(WeaponData[1].MISS, 5);
    EXPECT_EQ(WeaponData[1].HIT, INT_MAX);  // beyond 32 bits saturates
    EXPECT_EQ(WeaponData[1].BIGHIT, INT_MIN);
    EXPECT_EQ(WeaponData[1].LV, 7);
    EXPECT_EQ(WeaponData[2].ATTACK, 9);
    EXPECT_EQ(WeaponData[2].NAME, "");
}

TEST_F(SettingsTest, ReadingWeaponsResetsWeaponAndMotorbikeEvenWithoutFile) {
    weapon = 2;
    motoType = 1;
    ConfigLoader::loadingWeaponData();
    EXPECT_EQ(weapon, 0);
    EXPECT_EQ(motoType, 0);
    EXPECT_EQ(WeaponData[0].ATTACK, 0);
}

TEST_F(SettingsTest, SkillFileWithOnlyMotorbikesLeavesSkillsZero) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 3; ++i) {
        auto f = intEntries(kMotoFields, i * 100);
        f.push_back(text("NAME", "moto" + std::to_string(i)));
        f.push_back(text("INTRO", "intro" + std::to_string(i)));
        entries.push_back(entry("MOTO" + std::to_string(i), f));
    }
    write("skill.xml", plist(entries));
    ConfigLoader::loadingSkillData();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectEveryIntField(kMotoFields, MotoData[i], (i + 1) * 100);
        EXPECT_EQ(MotoData[i].NAME, "moto" + std::to_string(i + 1));
        EXPECT_EQ(MotoData[i].INTRO, "intro" + std::to_string(i + 1));
        EXPECT_EQ(SkillData[i].ATTACK, 0);
        EXPECT_EQ(SkillData[i].NAME, "");
    }
}

TEST_F(SettingsTest, SkillFieldsComeFromTheirKeys) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 3; ++i) {
        auto f = intEntries(kSkillFields, i * 10);
        f.push_back(text("INTRO", "s" + std::to_string(i)));
        entries.push_back(entry("SKILL" + std::to_string(i), f));
    }
    write("skill.xml", plist(entries));
    ConfigLoader::loadingSkillData();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectEveryIntField(kSkillFields, SkillData[i], (i + 1) * 10);
        EXPECT_EQ(SkillData[i].INTRO, "s" + std::to_string(i + 1));
        EXPECT_EQ(MotoData[i].DEFENCE, 0);
    }
}

TEST_F(SettingsTest, MissingBossEntryLeavesOnlyThatRecordEmpty) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 6; ++i) {
        auto f = intEntries(kNpcFields, i * 1000);
        f.push_back(text("NAME", "npc" + std::to_string(i)));
        entries.push_back(entry("ENEMY" + std::to_string(i), f));
    }
    for (int i = 51; i <= 56; ++i) {
        if (i == 54) continue;
        auto f = intEntries(kBossFields, i * 1000);
        f.push_back(text("NAME", "boss" + std::to_string(i)));
        f.push_back(text("INTRO", "b"));
        entries.push_back(entry("ENEMY" + std::to_string(i), f));
    }
    write("enemy.xml", plist(entries));
    ConfigLoader::loadingEnemyData();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expectEveryIntField(kNpcFields, NpcData[i], (i + 1) * 1000);
        EXPECT_EQ(NpcData[i].NAME, "npc" + std::to_string(i + 1));
        if (i == 3) {
            for (const auto& f : kBossFields) EXPECT_EQ(BossData[i].*(f.member), 0) << f.key;
            EXPECT_EQ(BossData[i].NAME, "");
            EXPECT_EQ(BossData[i].INTRO, "");
        } else {
            expectEveryIntField(kBossFields, BossData[i], (i + 51) * 1000);
            EXPECT_EQ(BossData[i].NAME, "boss" + std::to_string(i + 51));
        }
    }
}

TEST_F(SettingsTest, UnusableFilesReadAsEmpty) {
    write("hero.xml", "<plist><dict><key>HERO1</key><dict><key>HP</key><integer>5");  // truncated
    write("enemy.xml", plist({text("ENEMY1", "not a dictionary")}));
    HeroData.HP = 99;
    ConfigLoader::loadingHeroData();
    ConfigLoader::loadingEnemyData();
    ConfigLoader::loadingSkillData();  // no file at all
    EXPECT_EQ(HeroData.HP, 0);
    EXPECT_EQ(NpcData[0].HP, 0);
    EXPECT_EQ(SkillData[0].ATTACK, 0);
}
