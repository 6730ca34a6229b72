// Who speaks a talk line: the ROLE names an enemy kind or a boss, anything else is the rider;
// the speaker's name is its description up to the colon.
#include <gtest/gtest.h>

#include "config/ConfigData.h"
#include "fight/TalkSpeaker.h"

namespace {

class TalkSpeakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetConfigData();
        NpcData[0].NAME = "xiaoguai1";
        NpcData[0].INTRO = "街头混混：挥着拳头一拥而上。";
        NpcData[5].NAME = "xiaoguai6";
        NpcData[5].INTRO = "小喽啰:只会摇旗呐喊";
        BossData[0].NAME = "Scarecrow";
        BossData[0].INTRO = "稻草人：城郊麦田里的怪人。";
        BossData[5].NAME = "two_face";
        BossData[5].INTRO = "军火之王";
        // Kind 3 has a description but no animation to draw it with.
        NpcData[2].INTRO = "飞车刀手：出刀又快又狠。";
    }
    void TearDown() override { resetConfigData(); }
};

TEST_F(TalkSpeakerTest, RoleNamesTheSpeaker) {
    struct Row {
        int role;
        int kind;  // 0: the rider
        const char* figure;
        const char* name;
    };
    const Row rows[] = {
        {1, 1, "xiaoguai1", "街头混混"},
        {6, 6, "xiaoguai6", "小喽啰"},
        {51, 51, "Scarecrow", "稻草人"},
        {56, 56, "two_face", "军火之王"},
        {0, 0, "", ""},
        {-1, 0, "", ""},
        {7, 0, "", ""},
        {50, 0, "", ""},
        {57, 0, "", ""},
        {3, 0, "", ""},  // no animation: the rider speaks
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.role);
        const TalkSpeaker s = TalkSpeaker::forRole(r.role);
        EXPECT_EQ(s.kind, r.kind);
        EXPECT_EQ(s.isRider(), r.kind == 0);
        EXPECT_EQ(s.figure, r.figure);
        EXPECT_EQ(s.name, r.name);
    }
}

TEST(TalkSpeakerName, IsTheDescriptionUpToItsFirstColon) {
    const std::pair<const char*, const char*> rows[] = {
        {"街头混混：挥着拳头：一拥而上", "街头混混"},
        {"Thug: fists", "Thug"},
        {"双面人:正面：反面", "双面人"},
        {"小丑首领", "小丑首领"},
        {"", ""},
        {"：开头就是冒号", ""},
    };
    for (auto [intro, name] : rows) EXPECT_EQ(TalkSpeaker::nameOf(intro), name) << intro;
}

}  // namespace
