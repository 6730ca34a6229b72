// The card flip that is due and not turned yet: a local key that survives a restart, reads only a
// task number, and is never part of what the cloud keeps.
#include <climits>

#include "ProgressFixture.h"
#include "progress/GameData.h"

TEST_F(ProgressTest, TheDueCardFlipSurvivesARestartAndStaysOffTheCloud) {
    EXPECT_EQ(DataManager::getFanPaiPending(), -1);
    const std::string snapshot = GameData(GameData::Source::Store).toJson();
    DataManager::setFanPaiPending(8);
    reopenStore();
    EXPECT_EQ(DataManager::getFanPaiPending(), 8);
    EXPECT_EQ(GameData(GameData::Source::Store).toJson(), snapshot) << "not in the snapshot";
    // A record from the cloud neither carries nor clears it.
    GameData record(GameData::Source::Defaults);
    record.gold = 900;
    record.fanpai = {8};
    DataManager::setServerData(record);
    EXPECT_EQ(DataManager::getFanPaiPending(), 8);
    DataManager::clearFanPaiPending();
    reopenStore();
    EXPECT_EQ(DataManager::getFanPaiPending(), -1);
    EXPECT_FALSE(qv::UserDefault::getInstance()->hasKey("FANPAI_PENDING"));
}

TEST_F(ProgressTest, OnlyATaskNumberIsADueCardFlip) {
    const struct {
        int stored, read;
    } cases[] = {{0, 0}, {35, 35}, {-1, -1}, {36, -1}, {-7, -1}, {INT_MAX, -1}, {INT_MIN, -1}};
    for (const auto& c : cases) {
        storeInt("FANPAI_PENDING", c.stored);
        EXPECT_EQ(DataManager::getFanPaiPending(), c.read) << c.stored;
    }
    DataManager::setFanPaiPending(3);
    for (int bad : {-1, 36, INT_MAX}) {
        DataManager::setFanPaiPending(bad);
        EXPECT_EQ(storedInt("FANPAI_PENDING"), 3) << bad << " is no task: the due flip stays";
    }
}
