// A campaign of seven scenes is the content's choice: with a seventh scene in "setting/task.xml"
// (and its talks and bonus), every table has room for it, a victory in it opens the next task
// and records its card flip in the cloud snapshot, and its last task grants its bonus.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/ConfigDump.h"
#include "fight/BonusLayer.h"
#include "game/fight/FightFixture.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"
#include "storage/UserDefault.h"

namespace {

class SevenScenes : public FightFixture {
protected:
    void SetUp() override {
        bootEngine(7);
        qv::FileUtils::setAssetRoot(testsupport::sevenSceneAssets());
        resetConfigData();
        fighttest::loadSettings();
        for (auto& t : TalkData) t.MAX = 0;
    }

    // Wins task `task` of scene 7 from `passed` cleared tasks: the victory panel closed with OK.
    void winSeventh(int task, int passed) {
        plainTask(taskNumber(6, task));
        passedLevel = passed;
        ASSERT_NE(startFight(6, task), nullptr);
        fight->outcome = 1;
        frames(1);
        ASSERT_NE(pBonusLayer, nullptr);
        pBonusLayer->starsDone = true;
        pBonusLayer->close();
        frames(1);
    }
};

TEST_F(SevenScenes, EveryTableIsSizedFromTheTaskFile) {
    EXPECT_EQ(campaignScenes(), 7);
    EXPECT_EQ(campaignTasks(), 42);
    EXPECT_EQ(TaskData.size(), 42u);
    EXPECT_EQ(TalkData.size(), 42u);
    ASSERT_EQ(bonusData.size(), 7u);
    EXPECT_EQ(bonusData[6].JINBI, testsupport::kSeventhBonusGold);
    EXPECT_EQ(TaskData[taskNumber(6, 0)].SCENE, 7);
    EXPECT_GT(TaskData[taskNumber(6, 0)].WAVE, 0);
    EXPECT_EQ(configToJson()["campaign"]["scenes"], 7);
}

TEST_F(SevenScenes, AWonSevenOneStoresProgress37AndItsCardFlipReachesTheSnapshot) {
    winSeventh(0, 36);
    EXPECT_EQ(passedLevel, 37);
    // The hub the victory hands over to shows the next task, 7-2.
    EXPECT_EQ(flashScene, 6);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("PASSED_LEVEL", 0), 37);
    EXPECT_EQ(DataManager::getFanPai(6, 0), 1);
    EXPECT_EQ(DataManager::getFanPaiPending(), 36);
    const GameData snapshot(GameData::Source::Store);
    EXPECT_NE(std::find(snapshot.fanpai.begin(), snapshot.fanpai.end(), 36), snapshot.fanpai.end());
    EXPECT_EQ(nlohmann::json::parse(snapshot.toJson())["passedLevel"], 37);
    // And the record comes back on another device of the same content.
    std::string error;
    GameData back;
    ASSERT_TRUE(GameData::fromJson(snapshot.toJson(), back, error)) << error;
    EXPECT_EQ(back.fanpai, snapshot.fanpai);
}

TEST_F(SevenScenes, TheLastTaskOfSceneSevenGrantsItsBonus) {
    const int gold = heroJinbi;
    winSeventh(5, 41);
    EXPECT_EQ(passedLevel, 42);
    EXPECT_EQ(heroJinbi, gold + testsupport::kSeventhBonusGold);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0),
              gold + testsupport::kSeventhBonusGold);
}

// The shipped six scenes keep their limits: no task past 36 opens, no card flip past 35 is kept.
TEST_F(FightFixture, TheShippedCampaignEndsAtTask36) {
    ASSERT_EQ(campaignScenes(), 6);
    plainTask(35);
    passedLevel = 35;
    ASSERT_NE(startFight(5, 5), nullptr);
    fight->outcome = 1;
    frames(1);
    ASSERT_NE(pBonusLayer, nullptr);
    pBonusLayer->starsDone = true;
    pBonusLayer->close();
    frames(1);
    EXPECT_EQ(passedLevel, 36);
    std::string error;
    GameData g;
    ASSERT_TRUE(GameData::fromJson(GameData(GameData::Source::Store).toJson(), g, error)) << error;
    g.fanpai.push_back(36);
    GameData back;
    ASSERT_TRUE(GameData::fromJson(g.toJson(), back, error)) << error;
    EXPECT_EQ(std::count(back.fanpai.begin(), back.fanpai.end(), 36), 0);
}

}  // namespace
