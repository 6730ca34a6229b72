// The tutorial's reward: a first finish stores 10000 gold in the same write as the tutorial's
// flags, and the hub counts it up from the gold held before; a player whose record, restored from
// the cloud meanwhile, says the tutorial was done keeps the record's gold.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/HostCallbacks.h"
#include "event/Event.h"
#include "game/guide/GuideFixture.h"
#include "hub/HubDump.h"
#include "hub/common/HubNotice.h"
#include "screenkit/LabelNumberChange.h"
#include "progress/ProgressData.h"
#include "scene/Label.h"
#include "storage/UserDefault.h"

namespace {

// The stored file as each save found it, read just before the save begins.
std::vector<nlohmann::json> gOnDisk;
void recordOnDisk(const char* step) {
    if (std::strcmp(step, "open") != 0) return;
    std::ifstream in(qv::UserDefault::getDataDirectory() + "/prefs.json");
    gOnDisk.push_back(nlohmann::json::parse(in, nullptr, false));
}

int value(const nlohmann::json& prefs, const char* key, int def) {
    if (!prefs.is_object() || !prefs.contains(key) || !prefs[key].is_number_integer()) return def;
    return prefs[key].get<int>();
}

class TutorialGold : public GuideFixture {
protected:
    void TearDown() override {
        qv::UserDefault::setFaultHook(nullptr);
        gOnDisk.clear();
        GuideFixture::TearDown();
    }
    HubNotice* notice() const { return HubNotice::shownOn(qv::Director::getInstance()->getRunningScene()); }
};

}  // namespace

TEST_F(TutorialGold, AFirstFinishGrantsItWithTheFlagsAndTheHubCountsItUp) {
    bootIntoGuide();
    ASSERT_EQ(heroJinbi, 0);
    qv::UserDefault::setFaultHook(&recordOnDisk);
    playThrough(Way::Keys);
    qv::UserDefault::setFaultHook(nullptr);
    ASSERT_EQ(guide(), nullptr);
    EXPECT_EQ(heroJinbi, 10000);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0), 10000);
    // No state the store ever held has the flag without the gold, or the gold without the flag.
    recordOnDisk("open");
    for (const nlohmann::json& prefs : gOnDisk)
        EXPECT_EQ(value(prefs, "GUIDE_OR_NOT", 1) == 0, value(prefs, "HEROJINBI", 0) == 10000)
            << prefs.dump();
    // The hub counts the gold up from what the player held, once its entry pop-up (the first
    // day's login reward) is closed.
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(sceneName(), "MapScene");
    ASSERT_FALSE(hubToJson()["popups"].empty());
    HubNotice* n = notice();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isHeld());
    EXPECT_FALSE(n->isVisible()) << "not hidden under the pop-up";
    for (int i = 0; i < 25; ++i) frame();  // the pop-up answers keys once it has shown for 0.4 s
    press(qv::KeyCode::BACK);
    for (int i = 0; i < 30 && !hubToJson()["popups"].empty(); ++i) frame();
    ASSERT_TRUE(hubToJson()["popups"].empty());
    frame();
    ASSERT_EQ(notice(), n);
    EXPECT_FALSE(n->isHeld());
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getText(), "新手奖励");
    auto* count =
        dynamic_cast<LabelNumberChange*>(n->getAmount()->getActionByTag(LabelNumberChange::kCountTag));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getFrom(), 0);
    EXPECT_EQ(count->getTo(), 10000);
    for (int i = 0; i < 80; ++i) frame();
    ASSERT_EQ(notice(), n);
    EXPECT_EQ(n->getAmount()->getString(), "10000");
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(notice(), nullptr) << "the notice goes by itself";
    // Only once: the next start is a player who has finished it.
    restart();
    bootAsGuest();
    ASSERT_TRUE(runUntil([&] { return sceneName() == "MapScene"; }, 600));
    EXPECT_EQ(heroJinbi, 10000);
}

TEST_F(TutorialGold, ARecordRestoredMeanwhileKeepsItsOwnGold) {
    bootIntoGuide();
    // The host's login delivers the player's record while the tutorial runs: done elsewhere.
    loginSuccess(
        42,
        R"({"bloodBottle":5,"fanpai":[],"gold":777,"guide":0,"hasMoto2":0,"hasMoto3":0,"hasWeapon2":0,)"
        R"("hasWeapon3":0,"heroExp":0,"heroLv":4,"loginDate":"20250101","loginDays":2,"moto1Lv":1,)"
        R"("moto2Lv":1,"moto3Lv":1,"passedLevel":6,"skill2Lv":1,"weapon1Lv":1,"weapon2Lv":1,"weapon3Lv":1})");
    frame();
    ASSERT_EQ(heroJinbi, 777);
    playThrough(Way::Keys);
    ASSERT_EQ(guide(), nullptr);
    EXPECT_EQ(heroJinbi, 777);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0), 777);
    frame();
    EXPECT_EQ(notice(), nullptr);
}
