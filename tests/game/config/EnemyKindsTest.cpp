// The enemy-kind table against the shipped content: one row per "ENEMY<code>" entry of
// "setting/enemy.xml" and back, each row of the right class (a boss entry carries the boss
// fields), records numbered without gaps, every kind a task names in the table.
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "base/Value.h"
#include "config/ConfigData.h"
#include "config/ConfigFields.h"
#include "config/ConfigLoader.h"
#include "config/EnemyKinds.h"
#include "storage/PlistReader.h"

#ifdef QUORVEX_ASSET_DIR
namespace {
// Holds the kEnemyKinds table, the shipped enemy file and the shipped tasks against each other.
// The first test goes from each row to its file entry, comparing the entry's keys with the field
// table of the row's class, and then from the file's entries back to the rows. The second loads
// all tables and follows the codes in the tasks' waves through enemyKind to a filled record. Both
// reach the files through the AssetRoot guard, which has to be created before anything is read.
template <typename R>
std::set<std::string> keysOf(const std::vector<Field<R>>& fields) {
    std::set<std::string> keys;
    // Run-time fields are never read from the file, so an entry is complete without them.
    for (const Field<R>& f : fields)
        if (f.kind != FieldKind::RunTime) keys.insert(f.key);
    return keys;
}

// The member initializer runs before the constructor body, so the old root is saved before it is
// replaced. The destructor puts it back even when an ASSERT leaves the test early.
struct AssetRoot {
    std::string previous = qv::FileUtils::getAssetRoot();
    AssetRoot() { qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR); }
    ~AssetRoot() { qv::FileUtils::setAssetRoot(previous); }
};
}  // namespace

TEST(EnemyKinds, EveryRowHasItsEntryAndEveryEntryItsRow) {
    AssetRoot root;
    const qv::ValueMap file = qv::PlistReader::readDictionary("setting/enemy.xml");
    ASSERT_FALSE(file.empty());
    const std::set<std::string> npcKeys = keysOf(npcFields()), bossKeys = keysOf(bossFields());

    std::set<int> codes;
    // Keyed by the boss flag, because NpcData and BossData are numbered separately: record 0 may
    // occur once in each.
    std::map<bool, std::set<int>> records;
    for (const EnemyKind& k : kEnemyKinds) {
        SCOPED_TRACE("kind " + std::to_string(k.code));
        EXPECT_TRUE(codes.insert(k.code).second) << "two rows of one code";
        EXPECT_TRUE(records[k.boss].insert(k.record).second) << "two rows on one record";
        // Compares addresses: the lookup must return this very row, not merely one with the same
        // code.
        EXPECT_EQ(enemyKind(k.code), &k);
        auto it = file.find("ENEMY" + std::to_string(k.code));
        if (it == file.end()) {
            ADD_FAILURE() << "no entry ENEMY" << k.code;
            // Moves on to the next row, so one missing entry does not hide the others.
            continue;
        }
        const qv::ValueMap& entry = it->second.asValueMap();
        std::set<std::string> keys;
        for (const auto& [key, value] : entry) keys.insert(key);
        // The sets must be equal, so a missing key fails as well as one too many.
        EXPECT_EQ(keys, k.boss ? bossKeys : npcKeys) << "the entry is not of the row's class";
        auto id = entry.find("ID");
        ASSERT_NE(id, entry.end());
        EXPECT_EQ(id->second.asInt(), k.code);
        auto name = entry.find("NAME");
        ASSERT_NE(name, entry.end());
        const std::string animation = "armature/" + name->second.asString() + ".ExportJson";
        EXPECT_TRUE(std::filesystem::exists(std::string(QUORVEX_ASSET_DIR) + "/" + animation)) << animation;
    }
    // Records count from 0 with no gap: NpcData and BossData are sized by the rows.
    for (bool boss : {false, true}) {
        const int n = boss ? kBossKinds : kOrdinaryKinds;
        EXPECT_EQ((int)records[boss].size(), n);
        if (!records[boss].empty()) {
            // With n different records counted from 0, a highest one of n - 1 leaves no room for a
            // gap. Records 0, 1 and 3 would be three in number but end at 3 instead of 2. An empty
            // set has no last element, hence the condition.
            EXPECT_EQ(*records[boss].rbegin(), n - 1);
        }
    }
    for (const auto& [key, value] : file) {
        (void)value;
        if (key.rfind("ENEMY", 0) != 0) continue;
        // The prefix "ENEMY" is five characters long, so "ENEMY51" is looked up as 51.
        EXPECT_NE(enemyKind(std::atoi(key.c_str() + 5)), nullptr) << key << " has no row";
    }
}

TEST(EnemyKinds, EveryKindATaskNamesHasARowAndItsRecordIsRead) {
    AssetRoot root;
    resetConfigData();
    ConfigLoader::loadingAll();
    for (int i = 0; i < campaignTasks(); ++i)
        for (const std::vector<int>& wave : TaskData[i].waveEnemyType)
            for (int code : wave) {
                const EnemyKind* k = enemyKind(code);
                // Has to be an ASSERT, as the next line dereferences the row.
                ASSERT_NE(k, nullptr) << "task " << i + 1 << " names kind " << code;
                // The record number counts within its own class, so the boss flag must choose the
                // table first.
                const std::string& name = k->boss ? BossData[k->record].NAME : NpcData[k->record].NAME;
                EXPECT_FALSE(name.empty()) << "kind " << code;
            }
    resetConfigData();
}
#endif
