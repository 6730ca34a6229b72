// The --dump-config object, and the real asset pack filling every table.
#include "SettingsFixture.h"
#include "config/ConfigDump.h"
#include "config/ConfigLoader.h"

// Feeds the configuration tables from two sources and looks at what comes out. The first half
// writes small files through the fixture, loads only tasks and guide, sets a few other tables by
// hand, and compares the object from configToJson field by field. The second half is compiled only
// when QUORVEX_ASSET_DIR is defined; it loads the real pack, walks the tables and dumps them once
// more. Both halves work on the same global tables, so the second resets them before loading and
// again at its end.
TEST_F(SettingsTest, DumpHasEveryTableShapedLikeIt) {
    // The byte FF can never occur in UTF-8; it travels through the loader into TaskData and is
    // what the last two checks of this test are about.
    write("task.xml",
          plist({entry("TASK11", {integer("TASKMAX", 1), integer("WAVE", 1), text("ENEMY1", "0103"),
                                  text("ROADMAP", "0102"), text("INTRO", "bad \xFF byte")})}));
    write("guide.xml", plist({entry("TALK06", {integer("ROLE3", 7), text("TEXT3", "third")})}));
    ConfigLoader::loadingTaskData();
    ConfigLoader::loadingGuideData();
    // These tables are not loaded from a file here. Setting them directly shows that the dump
    // reads the live tables, not the files.
    HeroData.HITG = 17;
    WeaponData[2].LV = 4;
    bonusData[0].JINBI = 600;
    enemyThink = 900;

    nlohmann::json c = configToJson();
    for (const char* name :
         {"HeroData", "WeaponData", "SkillData", "MotoData", "NpcData", "BossData", "TaskData", "TalkData",
          "GuideData", "desStrData", "msgData", "enemyThink", "enemyHitInterval", "bonusData", "campaign"})
        EXPECT_TRUE(c.contains(name)) << name;
    EXPECT_EQ(c["HeroData"]["HITG"], 17);
    EXPECT_EQ(c["WeaponData"].size(), 3u);
    EXPECT_EQ(c["WeaponData"][2]["LV"], 4);
    EXPECT_EQ(c["MotoData"].size(), 3u);
    EXPECT_EQ(c["NpcData"].size(), 6u);
    EXPECT_EQ(c["BossData"][0].size(), 21u);  // every field
    // One scene in the file: six task records, one bonus.
    EXPECT_EQ(c["campaign"], nlohmann::json::parse(R"({"scenes": 1, "tasksPerScene": 6, "tasks": 6})"));
    // Stops the test here if the size is wrong, since the checks below index into the first
    // record.
    ASSERT_EQ(c["TaskData"].size(), 6u);
    const auto& t = c["TaskData"][0];
    EXPECT_EQ(t["waveTexts"], nlohmann::json::array({"0103"}));
    // A wave text is read two digits at a time: "0103" is kind 01 and count 03. One wave with one
    // group gives arrays nested one deep, [[1]] and [[3]].
    EXPECT_EQ(t["waveEnemyType"], nlohmann::json::parse("[[1]]"));
    EXPECT_EQ(t["waveEnemyCount"], nlohmann::json::parse("[[3]]"));
    EXPECT_EQ(t["waveGroupCount"], nlohmann::json::parse("[1]"));
    // The road map text is split the same way: "0102" is map 01 repeated 02 times, which makes a
    // single road map entry.
    EXPECT_EQ(t["roadMapNumber"], nlohmann::json::parse("[1]"));
    EXPECT_EQ(t["roadMapRepeat"], nlohmann::json::parse("[2]"));
    EXPECT_EQ(t["roadMapCount"], 1);
    EXPECT_EQ(c["TalkData"].size(), 6u);
    EXPECT_EQ(c["TalkData"][0]["ROLE"].size(), 8u);
    EXPECT_EQ(c["TalkData"][0]["TEXT"].size(), 8u);
    ASSERT_EQ(c["GuideData"]["talks"].size(), 7u);
    // Only a talk with a third line has ROLE3 and TEXT3. TALK06 is index 5, so index 0 must lack
    // the key altogether rather than show a zero.
    EXPECT_FALSE(c["GuideData"]["talks"][0].contains("ROLE3"));
    EXPECT_EQ(c["GuideData"]["talks"][5]["ROLE3"], 7);
    EXPECT_EQ(c["GuideData"]["talks"][5]["TEXT3"], "third");
    EXPECT_TRUE(c["GuideData"].contains("ENEMYCOUNT6"));
    EXPECT_EQ(c["desStrData"].size(), 11u);
    EXPECT_EQ(c["msgData"].size(), 2u);
    EXPECT_EQ(c["enemyThink"], 900);
    EXPECT_EQ(c["bonusData"].size(), 1u);
    EXPECT_EQ(c["bonusData"][0]["JINBI"], 600);
    // A text that is not UTF-8 still writes.
    std::string out;
    // By default nlohmann's dump() throws on a string that is not UTF-8. It passes only because
    // the bad byte was replaced before, by U+FFFD, whose three bytes are EF BF BD.
    EXPECT_NO_THROW(out = c.dump());
    EXPECT_NE(out.find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

#ifdef QUORVEX_ASSET_DIR
TEST(RealSettings, FillTheTables) {
    std::string dir = QUORVEX_ASSET_DIR;
    // The skip returns from the test, so it has to come before the asset root is changed.
    if (!std::filesystem::exists(dir + "/setting/task.xml")) GTEST_SKIP() << "no settings in " << dir;
    std::string previous = qv::FileUtils::getAssetRoot();
    qv::FileUtils::setAssetRoot(dir);
    resetConfigData();
    // The shipped content must keep within every limit the readers enforce.
    std::vector<std::string> complaints;
    // Every line logged during the load counts as a complaint, so the loader must stay silent on
    // good content. The sink holds a reference to the local vector and must be removed before that
    // goes out of scope.
    int sink = qv::addLogSink([&](const std::string& line) { complaints.push_back(line); });
    ConfigLoader::loadingAll();
    qv::removeLogSink(sink);
    qv::FileUtils::setAssetRoot(previous);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(complaints.empty()) << complaints.front();

    EXPECT_GT(HeroData.HP, 0);
    EXPECT_GT(HeroData.ATTACK, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(WeaponData[i].NAME.empty()) << i;
        EXPECT_FALSE(SkillData[i].NAME.empty()) << i;
        EXPECT_GT(SkillData[i].ATTACK, 0) << i;
        EXPECT_FALSE(MotoData[i].NAME.empty()) << i;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(NpcData[i].HP, 0) << i;
        EXPECT_GT(BossData[i].HP, 0) << i;
    }
    int tasks = 0;
    for (int s = 0; s < 6; ++s) {
        // Tasks lie scene after scene, six to each: scene 2, task 3 is record 2 * 6 + 3 = 15. The
        // first record of a scene carries its TASKMAX.
        EXPECT_EQ(TaskData[s * 6].TASKMAX, 6) << "scene " << s;
        for (int t = 0; t < 6; ++t) {
            const TaskRecord& r = TaskData[s * 6 + t];
            // A record without waves is passed over here but not forgotten: the total of 36 after
            // the loops then comes out short.
            if (r.WAVE <= 0) continue;
            ++tasks;
            SCOPED_TRACE("task " + std::to_string(s * 6 + t));
            EXPECT_GT(r.roadMapCount, 0);
            for (int w = 0; w < r.WAVE; ++w) {
                EXPECT_GT(r.waveGroupCount[w], 0) << "wave " << w;
                for (int g = 0; g < r.waveGroupCount[w]; ++g) {
                    int kind = r.waveEnemyType[w][g];
                    // Ordinary enemies have the codes 1 to 6 and bosses 51 to 56.
                    EXPECT_TRUE((kind >= 1 && kind <= 6) || (kind >= 51 && kind <= 56)) << kind;
                    EXPECT_GT(r.waveEnemyCount[w][g], 0);
                }
            }
            EXPECT_GE(TalkData[s * 6 + t].MAX, 0);
        }
    }
    EXPECT_EQ(tasks, 36);
    EXPECT_FALSE(GuideData.talk1.TEXT1.empty());
    EXPECT_GT(GuideData.ENEMYCOUNT1, 0);
    EXPECT_GT(enemyThink, 0);
    EXPECT_GT(enemyHitInterval, 0);
    EXPECT_FALSE(msgData[0].empty());
    for (int i = 0; i < 6; ++i) EXPECT_GT(bonusData[i].JINBI, 0) << i;
    for (int i = 0; i < kDesStrCount; ++i) EXPECT_FALSE(desStrData[i].empty()) << i;
    std::string dump;
    EXPECT_NO_THROW(dump = configToJson().dump());
    EXPECT_NE(dump.find("\"TaskData\""), std::string::npos);
    resetConfigData();
}
#endif
