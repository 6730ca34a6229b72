// Hero, weapon, skill, motorbike and enemy tables: every field comes from its own key, with the
// integer / real / text conversions, and missing files, entries and keys read as 0 or "".
#include <cctype>
#include <set>

#include "SettingsFixture.h"
#include "base/Value.h"
#include "config/ConfigFields.h"
#include "config/ConfigLoader.h"
#include "storage/PlistReader.h"

namespace {

// A distinct value under every key of a record's field table: integers base + i, reals
// base + i + 0.75 (read truncated), texts "名" + (base + i).
template <typename R>
std::vector<std::string> entriesFor(const std::vector<Field<R>>& fields, int base) {
    std::vector<std::string> out;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The value follows from the position in the field table, so two fields with swapped keys
        // show up: with base 100 the first field gets 100, the second 101.
        const int v = base + (int)i;
        switch (fields[i].kind) {
            case FieldKind::Int:
                out.push_back(integer(fields[i].key, v));
                break;
            case FieldKind::Real:
                // The fraction .75 tells truncation from rounding: 100.75 must arrive as 100,
                // while rounding would give 101.
                out.push_back(real(fields[i].key, std::to_string(v) + ".75"));
                break;
            case FieldKind::Text:
                out.push_back(text(fields[i].key, "名" + std::to_string(v)));
                break;
            case FieldKind::RunTime:
                // The negative value is a trap: a reader that took this key would leave -v in the
                // field instead of the value it had before.
                out.push_back(integer(fields[i].key, -v));  // never read from the file
                break;
        }
    }
    return out;
}

// Each value written by entriesFor landed in its own field (run-time fields keep `runTime`).
template <typename R>
void expectEveryField(const std::vector<Field<R>>& fields, const R& r, int base, int runTime = 0) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field<R>& f = fields[i];
        // The same sum as in entriesFor, so a caller must pass the same field table and base to
        // both.
        const int v = base + (int)i;
        if (f.kind == FieldKind::Text) {
            EXPECT_EQ(r.*f.text, "名" + std::to_string(v)) << f.key;
        } else {
            // Integer, real and run-time fields all go through the number member pointer; only
            // texts use the other one.
            EXPECT_EQ(r.*f.number, f.kind == FieldKind::RunTime ? runTime : v) << f.key;
        }
    }
}

template <typename R>
void expectEveryFieldEmpty(const std::vector<Field<R>>& fields, const R& r) {
    // Run-time fields are included and must be 0 too, so this suits only records whose run-time
    // fields were not set beforehand.
    for (const Field<R>& f : fields) {
        if (f.kind == FieldKind::Text) {
            EXPECT_EQ(r.*f.text, "") << f.key;
        } else {
            EXPECT_EQ(r.*f.number, 0) << f.key;
        }
    }
}

}  // namespace

TEST_F(SettingsTest, HeroFieldsComeFromTheirKeys) {
    // HERO2 is a decoy: if the reader took it, HP would be 1 instead of its value from the base
    // 100 series.
    write("hero.xml",
          plist({entry("HERO1", entriesFor(heroFields(), 100)), entry("HERO2", {integer("HP", 1)})}));
    ConfigLoader::loadingHeroData();
    expectEveryField(heroFields(), HeroData, 100);
}

TEST_F(SettingsTest, IntegerConversionParsesTextAndTruncatesReals) {
    // Number texts are read up to the first character that does not fit: "12abc" gives 12, " -7"
    // gives -7 despite the leading space, "abc" gives 0. Reals lose their fraction toward zero, so
    // -3.9 becomes -3, where rounding down would give -4.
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
    // The real fields are given each form a file may hold: a real, an integer (5) and a text
    // ("3.7", read as 3). 1e12 lies far beyond the largest int, 2147483647. Converting such a
    // double directly is undefined in C++, so the reader has to clamp it first.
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
    // WEAPON3 exists but has only its ATTACK key; a missing key reads as empty without affecting
    // the one that is there.
    EXPECT_EQ(WeaponData[2].NAME, "");
}

// The loading scene resets the current weapon and motorbike there (tests/game/app).
TEST_F(SettingsTest, ReadingWeaponsCallsItsHookFirstEvenWithoutFile) {
    // The 5 is a marker from before the read. The hook must still find it, while afterwards the
    // missing file has turned it into 0.
    WeaponData[0].ATTACK = 5;
    std::vector<int> seen;  // the table's first attack as each call found it
    ConfigLoader::onWeaponTable = [&seen] { seen.push_back(WeaponData[0].ATTACK); };
    ConfigLoader::loadingWeaponData();
    // The hook outlives the test and refers to the local vector, so it must be cleared before the
    // test ends. The second load below also needs it empty.
    ConfigLoader::onWeaponTable = nullptr;
    // One element means the hook ran exactly once, and its value 5 that it ran before the table
    // was overwritten.
    EXPECT_EQ(seen, std::vector<int>{5});
    EXPECT_EQ(WeaponData[0].ATTACK, 0);
    ConfigLoader::loadingWeaponData();  // no hook: reads all the same
    EXPECT_EQ(WeaponData[0].ATTACK, 0);
}

TEST_F(SettingsTest, WeaponFieldsComeFromTheirKeysAndTheLevelStays) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 3; ++i)
        entries.push_back(entry("WEAPON" + std::to_string(i), entriesFor(weaponFields(), i * 10)));
    write("weapon.xml", plist(entries));
    // The file also carries a negative number under the level's key. Only a reader that leaves the
    // level alone keeps the 7 passed to expectEveryField below.
    for (auto& w : WeaponData) w.LV = 7;
    ConfigLoader::loadingWeaponData();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // File entries count from 1 and records from 0: WEAPON1 was written with base 10 and is
        // found at index 0, hence (i + 1) * 10.
        expectEveryField(weaponFields(), WeaponData[i], (i + 1) * 10, 7);
    }
}

// Skills and motorbikes share one file and one reader. Entries of one kind must fill their own
// table and leave the other at zero; the next test does the same the other way round.
TEST_F(SettingsTest, SkillFileWithOnlyMotorbikesLeavesSkillsZero) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 3; ++i)
        entries.push_back(entry("MOTO" + std::to_string(i), entriesFor(motoFields(), i * 100)));
    write("skill.xml", plist(entries));
    ConfigLoader::loadingSkillData();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectEveryField(motoFields(), MotoData[i], (i + 1) * 100);
        expectEveryFieldEmpty(skillFields(), SkillData[i]);
    }
}

TEST_F(SettingsTest, SkillFieldsComeFromTheirKeys) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 3; ++i)
        entries.push_back(entry("SKILL" + std::to_string(i), entriesFor(skillFields(), i * 10)));
    write("skill.xml", plist(entries));
    ConfigLoader::loadingSkillData();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectEveryField(skillFields(), SkillData[i], (i + 1) * 10);
        expectEveryFieldEmpty(motoFields(), MotoData[i]);
    }
}

TEST_F(SettingsTest, MissingBossEntryLeavesOnlyThatRecordEmpty) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 6; ++i)
        entries.push_back(entry("ENEMY" + std::to_string(i), entriesFor(npcFields(), i * 1000)));
    for (int i = 51; i <= 56; ++i) {
        // Boss 54 is left out. Boss codes start at 51, so it belongs to record 3, the one expected
        // to be empty below.
        if (i == 54) continue;
        entries.push_back(entry("ENEMY" + std::to_string(i), entriesFor(bossFields(), i * 1000)));
    }
    write("enemy.xml", plist(entries));
    ConfigLoader::loadingEnemyData();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expectEveryField(npcFields(), NpcData[i], (i + 1) * 1000);
        if (i == 3) {
            expectEveryFieldEmpty(bossFields(), BossData[i]);
        } else {
            // Record i comes from entry 51 + i, so record 0 starts at 51000 and record 5 at 56000.
            // A reader that closed the gap by moving later bosses up would fail from record 3 on.
            expectEveryField(bossFields(), BossData[i], (i + 51) * 1000);
        }
    }
}

TEST_F(SettingsTest, UnusableFilesReadAsEmpty) {
    // The text breaks off after HP's 5. The whole file has to count as unreadable: neither that 5
    // nor the 99 set below may be left in HP.
    write("hero.xml", "<plist><dict><key>HERO1</key><dict><key>HP</key><integer>5");  // truncated
    // Here the file itself is well formed, but the entry is a text where a dictionary is expected.
    write("enemy.xml", plist({text("ENEMY1", "not a dictionary")}));
    HeroData.HP = 99;
    ConfigLoader::loadingHeroData();
    ConfigLoader::loadingEnemyData();
    ConfigLoader::loadingSkillData();  // no file at all
    EXPECT_EQ(HeroData.HP, 0);
    EXPECT_EQ(NpcData[0].HP, 0);
    EXPECT_EQ(SkillData[0].ATTACK, 0);
}

#ifdef QUORVEX_ASSET_DIR
namespace {
template <typename R>
std::set<std::string> keysOf(const std::vector<Field<R>>& fields) {
    std::set<std::string> keys;
    // Run-time fields have no key in the shipped files, so listing them would report them as
    // missing.
    for (const Field<R>& f : fields)
        if (f.kind != FieldKind::RunTime) keys.insert(f.key);
    return keys;
}

// The keys of one shipped entry, without those the reader takes apart itself (numbered lists).
std::set<std::string> shippedKeys(const std::string& file, const std::string& entry,
                                  const std::string& numberedPrefix = std::string()) {
    const qv::ValueMap root = qv::PlistReader::readDictionary(file);
    std::set<std::string> keys;
    auto it = root.find(entry);
    // A missing entry gives an empty set, which the test below reports as a failure of its own.
    if (it == root.end()) return keys;
    for (const auto& [key, value] : it->second.asValueMap()) {
        (void)value;
        // Drops a key only if a digit follows the prefix: with "ENEMY", the key ENEMY1 goes, but
        // one continuing with a letter stays and needs a field. The length is tested before the
        // character is read, and the cast is there because isdigit is undefined for negative char
        // values.
        const bool numbered = !numberedPrefix.empty() && key.rfind(numberedPrefix, 0) == 0 &&
                              key.size() > numberedPrefix.size() &&
                              std::isdigit((unsigned char)key[numberedPrefix.size()]);
        if (!numbered) keys.insert(key);
    }
    return keys;
}
}  // namespace

// A key spelt wrong in a table, or a key added to the content without a field, shows here.
TEST(RealSettings, TablesNameEveryKeyOfTheShippedEntries) {
    const std::string previous = qv::FileUtils::getAssetRoot();
    qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
    // TALK06 is the talk with a third line, so its keys are spread over two field tables and have
    // to be joined before comparing.
    std::set<std::string> talkKeys = keysOf(guideTalkFields());
    for (const std::string& k : keysOf(guideThirdLineFields())) talkKeys.insert(k);
    struct Case {
        std::string file, entry, numbered;
        std::set<std::string> keys;
    };
    const Case cases[] = {
        {"setting/hero.xml", "HERO1", "", keysOf(heroFields())},
        {"setting/weapon.xml", "WEAPON1", "", keysOf(weaponFields())},
        {"setting/skill.xml", "SKILL1", "", keysOf(skillFields())},
        {"setting/skill.xml", "MOTO1", "", keysOf(motoFields())},
        {"setting/enemy.xml", "ENEMY1", "", keysOf(npcFields())},
        {"setting/enemy.xml", "ENEMY51", "", keysOf(bossFields())},
        {"setting/task.xml", "TASK11", "ENEMY", keysOf(taskFields())},
        {"setting/guide.xml", "GUIDETASK", "", keysOf(guideFields())},
        {"setting/guide.xml", "TALK06", "", talkKeys},
    };
    for (const Case& c : cases) {
        const std::set<std::string> shipped = shippedKeys(c.file, c.entry, c.numbered);
        // Without this, every field of the table would be reported as having no key, hiding the
        // real cause.
        if (shipped.empty()) {
            ADD_FAILURE() << c.file << " has no entry " << c.entry;
            continue;
        }
        // Two passes, one for each direction: first shipped keys that no field reads, then fields
        // whose key the entry lacks.
        for (const std::string& k : shipped)
            EXPECT_TRUE(c.keys.count(k)) << c.entry << " key " << k << " has no field";
        for (const std::string& k : c.keys)
            EXPECT_TRUE(shipped.count(k)) << c.entry << " field " << k << " has no key";
    }
    // Reached on every path, as the loop uses no check that leaves the test early. The global
    // tables were not loaded here, so they need no reset.
    qv::FileUtils::setAssetRoot(previous);
}
#endif
