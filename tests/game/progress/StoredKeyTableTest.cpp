// The table of stored keys drives loading, the snapshot both ways and the dump, so a wrong row
// (a key twice, a snapshot member on the wrong key, a local key sent to the cloud) breaks all of
// them at once. These cases hold the table to what each row must say.
#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "ProgressFixture.h"
#include "progress/GameData.h"
#include "progress/ProgressDump.h"
#include "progress/ProgressKeys.h"

namespace {

std::vector<const progress::StoredKey*> rows() {
    int n = 0;
    const progress::StoredKey* r = progress::storedKeys(n);
    std::vector<const progress::StoredKey*> out;
    for (int i = 0; i < n; ++i) out.push_back(&r[i]);
    return out;
}

}  // namespace

TEST_F(ProgressTest, EveryRowSaysOneThingOnce) {
    std::set<std::string> keys, snapshotNames, dumpNames;
    for (const progress::StoredKey* r : rows()) {
        EXPECT_TRUE(keys.insert(r->key).second) << "key twice: " << r->key;
        if (r->snapshotName) {
            EXPECT_TRUE(snapshotNames.insert(r->snapshotName).second) << r->snapshotName;
            // A member is an integer, a text, or the card-flip family: exactly one of them.
            const int kinds =
                (r->snapshotInt ? 1 : 0) + (r->snapshotText ? 1 : 0) + (progress::isFamily(*r) ? 1 : 0);
            EXPECT_EQ(kinds, 1) << r->key;
        }
        if (r->dumpName) {
            EXPECT_TRUE(dumpNames.insert(r->dumpName).second) << r->dumpName;
            EXPECT_NE(r->field, nullptr) << r->key << ": the dump reads the variable";
        }
        if (r->loads) {
            EXPECT_NE(r->field, nullptr) << r->key;
        }
        if (r->snapshotText || r->count > 0) {
            EXPECT_FALSE(r->loads) << r->key;
        }
    }
    // The snapshot has its twenty members; the keys of this device stay out of it.
    EXPECT_EQ(snapshotNames.size(), 20u);
    for (const char* local :
         {"uid", "UI_GUIDESTAGE", "MOTO_TYPE", "CAN_PLAYSOUND", "SKILL1_LV", "SKILL3_LV", "SKILL2_JIHUO",
          "BFYEAR", "FANPAI_PENDING", "CLOUD_UNSENT", "CLOUD_AGREED", "CLOUD_LASTUID", "LANGUAGE"}) {
        const progress::StoredKey* r = progress::findStoredKey(local);
        ASSERT_NE(r, nullptr) << local;
        EXPECT_EQ(r->snapshotName, nullptr) << local;
    }
}

TEST_F(ProgressTest, KeysAreFoundAsTheStoreNamesThem) {
    const struct {
        const char* key;
        const char* row;  // the row's key; null when no row holds it
    } cases[] = {
        {"HEROLV", "HEROLV"},
        {"FANPAI0", "FANPAI"},
        {"FANPAI35", "FANPAI"},
        {"FANPAI36", nullptr},
        {"FANPAI07", nullptr},
        {"FANPAI", nullptr},
        {"FANPAI_PENDING", "FANPAI_PENDING"},
        {"HEROLVX", nullptr},
        {"herolv", nullptr},
        {"LOGINDATE", "LOGINDATE"},
        {"CLOUD_AGREED", "CLOUD_AGREED"},
    };
    for (const auto& c : cases) {
        const progress::StoredKey* r = progress::findStoredKey(c.key);
        if (!c.row) {
            EXPECT_EQ(r, nullptr) << c.key;
        } else {
            ASSERT_NE(r, nullptr) << c.key;
            EXPECT_STREQ(r->key, c.row) << c.key;
        }
    }
}

// Each integer member of the snapshot reads its own key and writes it back there.
TEST_F(ProgressTest, EachSnapshotMemberTravelsUnderItsOwnKey) {
    int value = 100;
    for (const progress::StoredKey* r : rows())
        if (r->snapshotInt) storeInt(r->key, value++);
    qv::UserDefault::getInstance()->setStringForKey("LOGINDATE", "20260102");
    storeInt("FANPAI4", 1);
    const nlohmann::json j = nlohmann::json::parse(GameData().toJson());
    value = 100;
    for (const progress::StoredKey* r : rows())
        if (r->snapshotInt) {
            EXPECT_EQ(j.at(r->snapshotName), value++) << r->key;
        }
    EXPECT_EQ(j.at("loginDate"), "20260102");
    // The members the cloud merge compares hold their own keys' values.
    const GameData g;
    EXPECT_EQ(g.passedLevel, storedInt("PASSED_LEVEL"));
    EXPECT_EQ(g.heroLv, storedInt("HEROLV"));
    EXPECT_EQ(g.heroExp, storedInt("HEROEXP"));
    EXPECT_EQ(g.loginDays, storedInt("LOGINDAYS"));
    EXPECT_EQ(g.gold, storedInt("HEROJINBI"));
    EXPECT_EQ(j.at("fanpai"), nlohmann::json::array({4}));

    // Into a fresh store: the same keys receive the same values.
    GameData snapshot(GameData::Source::Defaults);
    std::string error;
    ASSERT_TRUE(GameData::fromJson(j.dump(), snapshot, error)) << error;
    reopenStore();
    GameData::clearUserInfo();
    GameData::setServerData(snapshot);
    value = 100;
    for (const progress::StoredKey* r : rows())
        if (r->snapshotInt) {
            EXPECT_EQ(storedInt(r->key), value++) << r->key;
        }
    EXPECT_EQ(storedInt("FANPAI4"), 1);
}

// Loading fills each loaded variable from its key, and the dump shows it under its name.
TEST_F(ProgressTest, LoadingAndTheDumpFollowTheTable) {
    for (const progress::StoredKey* r : rows())
        if (r->loads) storeInt(r->key, 1);
    DataManager::loadingLocalData();
    const nlohmann::json dump = progressToJson();
    for (const progress::StoredKey* r : rows()) {
        if (!r->loads) continue;
        EXPECT_EQ(*r->field, 1) << r->key;
        if (r->dumpName) {
            EXPECT_EQ(dump.at(r->dumpName), 1) << r->key;
        }
    }
    EXPECT_EQ(dump.at("weaponLv"), nlohmann::json::array({1, 1, 1}));
    EXPECT_EQ(dump.at("motoLv"), nlohmann::json::array({1, 1, 1}));
}
