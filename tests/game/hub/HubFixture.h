// Boots the real game in a fresh data folder with the tutorial done, as a guest, up to the hub.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenkit/Today.h"
#include "app/HostCallbacks.h"
#include "game/app/BootFixture.h"
#include "hub/HubDump.h"
#include "hub/common/HubGlobals.h"
#include "hub/MapScene.h"
#include "hub/common/SubLayer.h"
#include "event/Event.h"
#include "storage/UserDefault.h"
#include "ui/Button.h"

class HubFixture : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        todayOverride = "20250610";
        prefs()->setIntegerForKey("GUIDE_OR_NOT", 0);
        // Today's reward already taken: entries open nothing but what a test asks for.
        prefs()->setStringForKey("LOGINDATE", "20250610");
    }
    void TearDown() override {
        todayOverride.clear();
        BootFixture::TearDown();
    }

    static qv::UserDefault* prefs() { return qv::UserDefault::getInstance(); }

    // Boots and runs until the hub runs (the guest login arrives once loading is done). The
    // entry's pop-ups (the bulletin board of a day already rewarded) are closed with Back,
    // unless the test is about them.
    void bootToHub(bool closeEntryPopups = true) {
        boot();
        for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame());
        loginSuccess(0, "");
        for (int i = 0; i < 10 && sceneName() != "MapScene"; ++i) ASSERT_TRUE(frame());
        ASSERT_EQ(sceneName(), "MapScene");
        ASSERT_NE(pMapScene, nullptr);
        ASSERT_TRUE(frame());  // the hub's first frame: its entry pop-ups
        if (closeEntryPopups) closePopups();
    }

    // Back on each visible pop-up until none is left (each answers keys after 0.4 s and closes
    // in 0.3 s).
    void closePopups() {
        for (int i = 0; i < 4 && !hub()->visiblePopups().empty(); ++i) {
            pastKeyGuard();
            key(qv::KeyCode::BACK, 30);
        }
    }

    MapScene* hub() const { return pMapScene; }
    nlohmann::ordered_json dump() const { return hubToJson(); }

    // Releases `key` and runs `frames` frames (slides take 0.5 s).
    void key(int keyCode, int frames = 1) {
        press(keyCode);
        for (int i = 0; i < frames; ++i) frame();
    }
    // The shown sub-screen at the edge of its own graph: it lets the next key through to the hub.
    void handOver() {
        if (SubLayer* sub = hub()->getSubLayer(hub()->getCurrentTab())) sub->requestFocusView(nullptr);
    }
    // From the tab row down through the sub-screen to the settings row.
    void toSettingsRow() {
        key(qv::KeyCode::DOWN_ARROW);
        handOver();
        key(qv::KeyCode::DOWN_ARROW);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void touchWidget(qv::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        const qv::Vec2 p = w->getWorldPosition();
        touch(p.x, p.y);
        frame();
    }
};
