// Tasks with their wave and road-map texts, talks, the tutorial and the misc tables.
#include "SettingsFixture.h"
#include "config/ConfigLoader.h"

namespace {

// One row of the table: `text` is cut into groups of four bytes, the first two giving a number for
// `first` and the last two a number for `second`. Both lists have the same length, which is also
// the count expected from the parser.
struct GroupCase {
    const char* name;
    std::string text;
    std::vector<int> first;
    std::vector<int> second;
};

// Joins `n` copies of `s`; an `n` of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// The parser does not check for digits: each half is (byte - '0') * 10 + (next byte - '0'). So
// "ab" gives 49 * 10 + 50 = 540 and "!?" gives -15 * 10 + 15 = -135. Bytes above 127 must be taken
// as unsigned, so 0xE4 0xB8 gives 180 * 10 + 136 = 1936; read as signed char they would come out
// negative. A remainder shorter than four bytes is dropped, and so are groups past the limit.
TEST(ParseGroups, TableOfTexts) {
    const std::vector<GroupCase> cases = {
        {"empty", "", {}, {}},
        {"one group", "0205", {2}, {5}},
        {"one trailing char ignored", "02051", {2}, {5}},
        {"three trailing chars ignored", "0205510", {2}, {5}},
        {"shorter than a group", "020", {}, {}},
        {"two groups", "01035101", {1, 51}, {3, 1}},
        {"letters by the formula",
         "ab!?",
         {('a' - '0') * 10 + ('b' - '0')},
         {('!' - '0') * 10 + ('?' - '0')}},
        {"bytes above 127 as unsigned codes",
         "\xE4\xB8\xADx",
         {(0xE4 - '0') * 10 + (0xB8 - '0')},
         {(0xAD - '0') * 10 + ('x' - '0')}},
        {"NUL bytes", std::string(4, '\0'), {-48 * 10 - 48}, {-48 * 10 - 48}},
        {"exactly the limit", repeat("0601", kMaxWaveGroups), std::vector<int>(kMaxWaveGroups, 6),
         std::vector<int>(kMaxWaveGroups, 1)},
        {"more groups than kept", repeat("0102", 10000) + "99", std::vector<int>(kMaxWaveGroups, 1),
         std::vector<int>(kMaxWaveGroups, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> first = {7, 7, 7}, second = {7};  // stale contents must go
        int n = ConfigLoader::parseGroups(c.text, kMaxWaveGroups, first, second, "test");
        // The returned count must agree with the length of both output lists, since callers store
        // it next to them.
        EXPECT_EQ(n, (int)c.first.size());
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

// Builds task.xml and talk.xml entries as text, so that each test can write a small file, run the
// loaders and look at the global tables. A record's index is (scene - 1) * 6 + (task - 1): scene 2
// starts at 6 and scene 6 at 30.
class TaskFileTest : public SettingsTest {
protected:
    // A task entry with the given waves and road map.
    static std::string task(int s, int t, int taskMax, const std::vector<std::string>& waves,
                            const std::string& road, const std::string& intro = "") {
        // WAVE is taken from the number of wave texts, so it agrees with the ENEMY keys here; a
        // test that wants them to disagree has to build its entry by hand. The other constants are
        // the values that TaskFieldsWavesAndRoadMap expects back.
        std::vector<std::string> f = {integer("SCENE", s),
                                      integer("TASK", t),
                                      integer("TASKMAX", taskMax),
                                      text("INTRO", intro),
                                      integer("GAMETYPE", 3),
                                      integer("WAVEINTERVAL", 1500),
                                      integer("WAVE", (int)waves.size()),
                                      integer("MAPFRONT", 8),
                                      integer("2GAI3", 9),
                                      text("ROADMAP", road)};
        // Wave keys count from 1 while the vector counts from 0: waves[0] becomes ENEMY1.
        for (size_t i = 0; i < waves.size(); ++i)
            f.push_back(text("ENEMY" + std::to_string(i + 1), waves[i]));
        // The scene and task numbers are simply joined, so task(6, 1, ...) is named TASK61, the
        // name the log messages use.
        return entry("TASK" + std::to_string(s) + std::to_string(t), f);
    }
    // `max` and `lines` are separate so that the stated MAX can be lower or higher than the number
    // of lines really present. Line i has role i, side 10 + i and text "line" + i, which lets a
    // test see which line landed in which slot.
    static std::string talk(int s, int t, int max, int lines) {
        std::vector<std::string> f = {integer("MAX", max)};
        for (int i = 1; i <= lines; ++i) {
            f.push_back(integer("ROLE" + std::to_string(i), i));
            f.push_back(integer("ROLE" + std::to_string(i) + "SIDE", 10 + i));
            f.push_back(text("TEXT" + std::to_string(i), "line" + std::to_string(i)));
        }
        return entry("TALK0" + std::to_string(s) + std::to_string(t), f);
    }
};

TEST_F(TaskFileTest, TaskFieldsWavesAndRoadMap) {
    write("task.xml", plist({task(1, 1, 1, {"01035101", "0205", ""}, "01030201", "第一关")}));
    ConfigLoader::loadingTaskData();
    const TaskRecord& r = TaskData[0];
    EXPECT_EQ(r.SCENE, 1);
    EXPECT_EQ(r.TASK, 1);
    EXPECT_EQ(r.TASKMAX, 1);
    EXPECT_EQ(r.INTRO, "第一关");
    EXPECT_EQ(r.GAMETYPE, 3);
    EXPECT_EQ(r.WAVEINTERVAL, 1500);
    EXPECT_EQ(r.MAPFRONT, 8);
    EXPECT_EQ(r.TWOGAI3, 9);
    ASSERT_EQ(r.WAVE, 3);
    EXPECT_EQ(r.waveTexts, (std::vector<std::string>{"01035101", "0205", ""}));
    // The empty third wave still takes a slot in every list, with a count of 0, so that index w
    // means the same wave in all of them.
    EXPECT_EQ(r.waveGroupCount, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(r.waveEnemyType, (std::vector<std::vector<int>>{{1, 51}, {2}, {}}));
    EXPECT_EQ(r.waveEnemyCount, (std::vector<std::vector<int>>{{3, 1}, {5}, {}}));
    EXPECT_EQ(r.ROADMAP, "01030201");
    EXPECT_EQ(r.roadMapCount, 2);
    // The road map uses the same four-character groups as the waves: "0103" is number 1 with
    // repeat 3, "0201" is number 2 with repeat 1.
    EXPECT_EQ(r.roadMapNumber, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.roadMapRepeat, (std::vector<int>{3, 1}));
}

// Scene 1 offers six tasks and six talks but states a TASKMAX of 4, so slots 4 and 5 must keep
// their zero defaults in both tables.
TEST_F(TaskFileTest, TaskMaxGovernsWhichTasksAndTalksAreRead) {
    std::vector<std::string> tasks, talks;
    for (int t = 1; t <= 6; ++t) {
        tasks.push_back(task(1, t, 4, {"0101"}, "0101"));
        talks.push_back(talk(1, t, 1, 1));
    }
    tasks.push_back(task(2, 1, 0, {"0101"}, "0101"));  // zero TASKMAX: scene without tasks
    talks.push_back(talk(2, 1, 1, 1));
    write("task.xml", plist(tasks));
    write("talk.xml", plist(talks));
    // Tasks are loaded before talks: a talk entry has no TASKMAX of its own, and the limit on
    // talks comes from the task data.
    ConfigLoader::loadingTaskData();
    ConfigLoader::loadingTalkData();
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(TaskData[t].TASK, t < 4 ? t + 1 : 0);
        EXPECT_EQ(TaskData[t].WAVE, t < 4 ? 1 : 0);
        EXPECT_EQ(TalkData[t].MAX, t < 4 ? 1 : 0);
        EXPECT_EQ(TalkData[t].TEXT[0], t < 4 ? "line1" : "");
    }
    // Scene 2 counts as a scene although it has no tasks. The ASSERT ends the test here if it does
    // not, before slot 6, the first of scene 2, is looked at.
    ASSERT_EQ(campaignScenes(), 2);
    // The file gives SCENE 2 for this entry, but with a TASKMAX of 0 the record is left at its
    // defaults.
    EXPECT_EQ(TaskData[6].SCENE, 0);
    EXPECT_EQ(TalkData[6].MAX, 0);
}

// Each scene owns exactly six slots. Without the clamp, scene 1's tasks 7 to 9 would fall on
// indices 6 to 8, which belong to scene 2, and scene 6's would run past index 35.
TEST_F(TaskFileTest, TaskMaxAboveSixStaysInsideTheScene) {
    std::vector<std::string> tasks, talks;
    for (int t = 1; t <= 9; ++t) {
        tasks.push_back(task(6, t, 9, {"0101"}, "0101"));
        talks.push_back(talk(6, t, 1, 1));
    }
    for (int t = 1; t <= 9; ++t) tasks.push_back(task(1, t, 9, {"0101"}, "0101"));
    // The only task with wave "0202": enemy type 2 in slot 6 proves that the slot was filled from
    // TASK21 and not by a task of scene 1.
    tasks.push_back(task(2, 1, 1, {"0202"}, "0202"));
    for (int s = 3; s <= 5; ++s) tasks.push_back(task(s, 1, 0, {"0101"}, "0101"));
    write("task.xml", plist(tasks));
    write("talk.xml", plist(talks));
    ConfigLoader::loadingTaskData();
    ConfigLoader::loadingTalkData();
    EXPECT_TRUE(logged("TASK61 TASKMAX is 9"));
    // The record holds the clamped value, not the 9 from the file, so code that loops up to
    // TASKMAX stays within the scene.
    EXPECT_EQ(TaskData[30].TASKMAX, 6);
    EXPECT_EQ(TaskData[35].TASK, 6);
    EXPECT_EQ(TalkData[35].MAX, 1);
    EXPECT_EQ(TaskData[0].TASKMAX, 6);
    EXPECT_EQ(TaskData[6].TASK, 1);  // scene 2 is its own, not scene 1's tasks 7 .. 9
    EXPECT_EQ(TaskData[6].waveEnemyType[0], (std::vector<int>{2}));
}

// These entries are built by hand because the wave count must disagree with the ENEMY keys. Only
// the first one carries TASKMAX, and its 4 is what lets the other three be read.
TEST_F(TaskFileTest, WaveCountEdgeCases) {
    std::vector<std::string> f = {integer("TASKMAX", 4), integer("WAVE", 2), text("ENEMY1", "0303")};
    std::vector<std::string> huge = {integer("WAVE", 1000000), text("ENEMY1", "0404")};
    std::vector<std::string> negative = {integer("WAVE", -5), text("ENEMY1", "0404")};
    std::vector<std::string> longRoad = {text("ROADMAP", repeat("0203", 500) + "x"), text("ENEMY1", "0101")};
    write("task.xml", plist({entry("TASK11", f), entry("TASK12", huge), entry("TASK13", negative),
                             entry("TASK14", longRoad)}));
    ConfigLoader::loadingTaskData();
    // A wave key that is missing gives a wave without groups.
    EXPECT_EQ(TaskData[0].WAVE, 2);
    EXPECT_EQ(TaskData[0].waveGroupCount, (std::vector<int>{1, 0}));
    EXPECT_EQ(TaskData[0].waveEnemyType[1].size(), 0u);
    // The wave count is kept within the limit so that it always agrees with the arrays.
    EXPECT_EQ(TaskData[1].WAVE, kMaxTaskWaves);
    EXPECT_EQ((int)TaskData[1].waveTexts.size(), kMaxTaskWaves);
    EXPECT_EQ(TaskData[1].waveEnemyType[0], (std::vector<int>{4}));
    EXPECT_TRUE(logged("TASK12 WAVE is 1000000"));
    // A negative count becomes 0, and the ENEMY1 text that is present is not read.
    EXPECT_EQ(TaskData[2].WAVE, 0);
    EXPECT_TRUE(TaskData[2].waveTexts.empty());
    // Missing "WAVE": no waves; TASKMAX of a later task does not matter.
    EXPECT_EQ(TaskData[3].WAVE, 0);
    EXPECT_EQ(TaskData[3].roadMapCount, kMaxRoadMapGroups);
    EXPECT_EQ((int)TaskData[3].roadMapNumber.size(), kMaxRoadMapGroups);
    // The last group kept is still a whole "0203", so its repeat is 3; the groups past the limit
    // and the stray "x" are dropped.
    EXPECT_EQ(TaskData[3].roadMapRepeat.back(), 3);
}

// The second file no longer has TASK12. Its slot must be blank afterwards, which holds only if
// loading clears the old records instead of just overwriting the ones it finds.
TEST_F(TaskFileTest, ReadingTasksAgainStartsFromZero) {
    write("task.xml", plist({task(1, 1, 2, {"0101"}, "0101"), task(1, 2, 2, {"0101"}, "0101")}));
    ConfigLoader::loadingTaskData();
    write("task.xml", plist({task(1, 1, 1, {"0101"}, "0101")}));
    ConfigLoader::loadingTaskData();
    EXPECT_EQ(TaskData[1].TASK, 0);
    EXPECT_TRUE(TaskData[1].waveTexts.empty());
}

TEST_F(TaskFileTest, TalkReadsOnlyMaxLinesAndClampsAboveEight) {
    // Scene 1 is present without tasks, so the three talks of scene 2 land in slots 6, 7 and 8.
    // Its TASKMAX of 3 is needed for all three to be read.
    write("task.xml", plist({task(1, 1, 0, {}, ""), task(2, 1, 3, {}, ""), task(2, 2, 3, {}, ""),
                             task(2, 3, 3, {}, "")}));
    // Three cases: a MAX below the lines present, one above the eight lines a record can hold, and
    // a negative one.
    write("talk.xml", plist({talk(2, 1, 3, 8), talk(2, 2, 12, 12), talk(2, 3, -1, 2)}));
    ConfigLoader::loadingTaskData();
    ConfigLoader::loadingTalkData();
    const TalkRecord& a = TalkData[6];
    EXPECT_EQ(a.MAX, 3);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.ROLE[i], i < 3 ? i + 1 : 0);
        EXPECT_EQ(a.SIDE[i], i < 3 ? 11 + i : 0);
        EXPECT_EQ(a.TEXT[i], i < 3 ? "line" + std::to_string(i + 1) : "");
    }
    const TalkRecord& b = TalkData[7];
    EXPECT_EQ(b.MAX, 8);
    EXPECT_EQ(b.TEXT[7], "line8");
    EXPECT_TRUE(logged("TALK022 MAX is 12"));
    EXPECT_EQ(TalkData[8].MAX, 0);
    EXPECT_EQ(TalkData[8].TEXT[0], "");
}

TEST_F(SettingsTest, GuideTalksAndEnemyGroups) {
    auto talkEntry = [](int n) {
        std::string k = "TALK0" + std::to_string(n);
        std::vector<std::string> f = {integer("ROLE1", n * 10 + 1), integer("ROLE2", n * 10 + 2),
                                      integer("ROLE3", n * 10 + 3), text("TEXT1", k + "a"),
                                      text("TEXT2", k + "b"),       text("TEXT3", k + "c")};
        return entry(k, f);
    };
    std::vector<std::string> entries;
    for (int n = 1; n <= 7; ++n) entries.push_back(talkEntry(n));
    // ENEMYCOUNTn belongs to the ENEMYTYPE keys whose first digit is n - 1, so ENEMYCOUNT3 goes
    // with types 21 to 23. Where several kinds are listed the count may not exceed their number;
    // with a single kind it may.
    entries.push_back(
        entry("GUIDETASK", {integer("ENEMYTYPE01", 1), integer("ENEMYTYPE02", 2), integer("ENEMYCOUNT1", 5),
                            integer("ENEMYTYPE11", 3), integer("ENEMYTYPE12", 4), integer("ENEMYCOUNT2", 2),
                            integer("ENEMYTYPE21", 5), integer("ENEMYTYPE22", 6), integer("ENEMYTYPE23", 1),
                            integer("ENEMYCOUNT3", 3), integer("ENEMYTYPE31", 2), integer("ENEMYTYPE32", 3),
                            integer("ENEMYTYPE33", 4), integer("ENEMYTYPE34", 5), integer("ENEMYCOUNT4", -2),
                            integer("ENEMYTYPE41", 6), integer("ENEMYCOUNT5", 12), integer("ENEMYTYPE51", 51),
                            integer("ENEMYCOUNT6", 1)}));
    write("guide.xml", plist(entries));
    ConfigLoader::loadingGuideData();

    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const GuideTalk& t = GuideData.talk(i);
        std::string k = "TALK0" + std::to_string(i + 1);
        EXPECT_EQ(t.ROLE1, (i + 1) * 10 + 1);
        EXPECT_EQ(t.ROLE2, (i + 1) * 10 + 2);
        EXPECT_EQ(t.TEXT1, k + "a");
        EXPECT_EQ(t.TEXT2, k + "b");
        // Only the sixth talk has a third line.
        EXPECT_EQ(t.lines, i == 5 ? 3 : 2);
        EXPECT_EQ(t.ROLE3, i == 5 ? 63 : 0);
        EXPECT_EQ(t.TEXT3, i == 5 ? "TALK06c" : "");
    }
    EXPECT_EQ(GuideData.ENEMYTYPE01, 1);
    EXPECT_EQ(GuideData.ENEMYTYPE02, 2);
    EXPECT_EQ(GuideData.ENEMYCOUNT1, 2);  // 5 kept within the two kinds listed
    EXPECT_TRUE(logged("ENEMYCOUNT1 is 5"));
    EXPECT_EQ(GuideData.ENEMYTYPE11, 3);
    EXPECT_EQ(GuideData.ENEMYTYPE12, 4);
    EXPECT_EQ(GuideData.ENEMYCOUNT2, 2);
    EXPECT_EQ(GuideData.ENEMYTYPE21, 5);
    EXPECT_EQ(GuideData.ENEMYTYPE22, 6);
    EXPECT_EQ(GuideData.ENEMYTYPE23, 1);
    EXPECT_EQ(GuideData.ENEMYCOUNT3, 3);
    EXPECT_EQ(GuideData.ENEMYTYPE31, 2);
    EXPECT_EQ(GuideData.ENEMYTYPE32, 3);
    EXPECT_EQ(GuideData.ENEMYTYPE33, 4);
    EXPECT_EQ(GuideData.ENEMYTYPE34, 5);
    // The -2 becomes 0, while the four types listed for this group are still read.
    EXPECT_EQ(GuideData.ENEMYCOUNT4, 0);
    EXPECT_EQ(GuideData.ENEMYTYPE41, 6);
    EXPECT_EQ(GuideData.ENEMYCOUNT5, 12);  // one kind for every enemy: no limit
    EXPECT_EQ(GuideData.ENEMYTYPE51, 51);
    EXPECT_EQ(GuideData.ENEMYCOUNT6, 1);
}

TEST_F(SettingsTest, MiscTables) {
    // The order matters: keys[i] is the text expected at desStrData[i], so GOODS3_1 and GOODS6_1
    // sit at the end, not beside GOODS3 and GOODS6. The list must have at least kDesStrCount
    // entries, because the check below indexes it up to that count.
    const char* keys[] = {"JINENG1", "JINENG2", "JINENG3", "GOODS1",   "GOODS2",  "GOODS3",
                          "GOODS4",  "GOODS5",  "GOODS6",  "GOODS3_1", "GOODS6_1"};
    std::vector<std::string> strings;
    for (const char* k : keys) strings.push_back(text(k, std::string("d-") + k));
    std::vector<std::string> bonus;
    for (int i = 1; i <= 6; ++i) {
        bonus.push_back(integer("EXP" + std::to_string(i), i * 100));
        // JINBI is written as a text value, unlike EXP, and must still arrive as a number. JINBI4
        // is left out on purpose, so bonusData[3].JINBI is expected to be 0.
        if (i != 4) bonus.push_back(text("JINBI" + std::to_string(i), std::to_string(i * 1000)));
    }
    write("misc.xml",
          plist({entry("STRING", strings),
                 entry("DATA", {integer("ENEMY_THINK", 800), real("ENEMY_HIT_INTERVAL", "1200")}),
                 entry("BONUS", bonus),
                 entry("MESSAGE", {text("MESSAGE1", "退出游戏？"), text("MESSAGE2", "second")})}));
    // No task file is loaded in this test, so the scene count is set by hand, and before the load.
    setCampaignScenes(6);  // a bonus for each scene
    ConfigLoader::loadingMiscData();
    for (int i = 0; i < kDesStrCount; ++i) EXPECT_EQ(desStrData[i], std::string("d-") + keys[i]);
    EXPECT_EQ(enemyThink, 800);
    // The file stores this one as a real, whereas ENEMY_THINK is an integer.
    EXPECT_EQ(enemyHitInterval, 1200);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bonusData[i].EXP, (i + 1) * 100);
        EXPECT_EQ(bonusData[i].JINBI, i == 3 ? 0 : (i + 1) * 1000);
    }
    EXPECT_EQ(msgData[0], "退出游戏？");
    EXPECT_EQ(msgData[1], "second");
}
