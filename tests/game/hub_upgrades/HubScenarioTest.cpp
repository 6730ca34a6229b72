// The upgrade screens inside the real hub: the game booted headless on the asset pack in a fresh
// data folder, driven by the remote alone. Tabs are switched from the tab row, the focus enters
// the screen, OK buys, Up hands the focus back; the hub's dump names the focused widget.
#include <nlohmann/json.hpp>

#include "app/HostCallbacks.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "screenkit/StateDump.h"
#include "game/app/BootFixture.h"
#include "progress/DataManager.h"
#include "storage/UserDefault.h"

namespace {
constexpr int kLeft = 26, kRight = 27, kUp = 28, kDown = 29, kOk = 164, kBack = 6;
}

class HubUpgrades : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        auto silent = std::make_unique<qv::SilentAudio>();
        audio = silent.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(silent));
        auto* store = qv::UserDefault::getInstance();
        store->setIntegerForKey("GUIDE_OR_NOT", 0);
        store->setIntegerForKey("HEROJINBI", 200000);
        store->setStringForKey("LOGINDATE", "29991231");  // no login box today
        boot();
        // Loading, then the guest login the host activity answers with.
        for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame());
        loginSuccess(0, "");
        for (int i = 0; i < 30 && sceneName() != "MapScene"; ++i) ASSERT_TRUE(frame());
        ASSERT_EQ(sceneName(), "MapScene");
        frame();
        // Close whatever greets the player (the bulletin board).
        for (int i = 0; i < 4 && !hub()["popups"].empty(); ++i) key(kBack, 30);
        ASSERT_TRUE(hub()["popups"].empty());
    }
    nlohmann::ordered_json hub() {
        nlohmann::ordered_json all;
        StateDump::writeSections(all);
        return all.contains("hub") ? all["hub"] : nlohmann::ordered_json();
    }
    int loopsSounding() const {
        int n = 0;
        for (const auto& [id, e] : audio->effects)
            if (e.loop && !e.paused) ++n;
        return n;
    }
    qv::SilentAudio* audio = nullptr;

    void key(int code, int wait = 2) {
        press(code);
        for (int i = 0; i < wait; ++i) frame();
    }
};

TEST_F(HubUpgrades, EveryTabByTheRemote) {
    struct Tab {
        int tab;
        const char* first;  // focus on entering from the tab row
    };
    const Tab tabs[] = {{1, "Button_Jinbishshengji"},
                        {2, "Button_Jinbishengji"},
                        {3, "Image_Biaoti"},
                        {4, "Image_Biaoti"},
                        {5, "Button_Che"}};
    for (const Tab& t : tabs) {
        key(kRight, 45);  // the next tab, slid in
        ASSERT_EQ(hub()["tab"], t.tab);
        key(kDown, 2);
        EXPECT_EQ(hub()["focusArea"], 1) << "tab " << t.tab;
        EXPECT_EQ(hub()["focus"], t.first) << "tab " << t.tab;
        key(kUp, 2);  // the top edge of every screen: back to the tab row
        EXPECT_EQ(hub()["focusArea"], 0) << "tab " << t.tab;
    }
}

TEST_F(HubUpgrades, HeroUpgradeByKeysIsStoredAndCounted) {
    key(kRight, 45);
    key(kDown, 2);
    ASSERT_EQ(hub()["focus"], "Button_Jinbishshengji");
    key(kOk, 2);
    EXPECT_EQ(DataManager::getHeroLv(), 2);
    EXPECT_EQ(DataManager::getHeroJinbi(), 190000);
    key(kDown, 2);
    EXPECT_EQ(hub()["focus"], "Button_Shiji");
    key(kOk, 90);  // ten levels at level 2: 155000
    EXPECT_EQ(DataManager::getHeroLv(), 12);
    EXPECT_EQ(DataManager::getHeroJinbi(), 35000);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROLV", 0), 12);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0), 35000);
    // Down from the bottom button goes to the hub's settings row.
    key(kDown, 2);
    EXPECT_EQ(hub()["focusArea"], 2);
}

// Leaving the garage for the next tab while the preview's gun fires stops the gun and its loop.
TEST_F(HubUpgrades, LeavingTheGarageMidVolleyLeavesNoLoop) {
    for (int i = 0; i < 4; ++i) key(kRight, 45);
    ASSERT_EQ(hub()["tab"], 4);
    key(kDown, 2);
    ASSERT_EQ(hub()["focus"], "Image_Biaoti");
    key(kLeft, 8);  // bike 1 -> 3: the volley starts
    ASSERT_EQ(loopsSounding(), 1);
    key(kUp, 2);
    key(kRight, 3);  // the store tab: the garage slides out
    EXPECT_EQ(loopsSounding(), 0);
    for (int i = 0; i < 45; ++i) frame();
    EXPECT_EQ(hub()["tab"], 5);
    EXPECT_EQ(loopsSounding(), 0);
}
