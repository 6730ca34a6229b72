// One upgrade screen on the real asset pack, the way the hub shows it: a fresh engine and data
// folder, the settings and animations loaded, the screen at local order 3 of the running scene
// and, behind it, a stand-in for the hub that records every key the screen lets through. Keys and
// touches go through the engine's input queue, exactly as the host delivers them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "game/fight/FightFixture.h"
#include "hub/common/HubGlobals.h"
#include "hub/upgrade/UpgradeScreen.h"
#include "progress/DataManager.h"
#include "ui/Helper.h"
#include "ui/Widget.h"

namespace upgradetest {

constexpr int kLeft = 26, kRight = 27, kUp = 28, kDown = 29, kOk = 164, kBack = 6;
constexpr int kPadLeft = 159, kPadRight = 160, kPadUp = 161, kPadDown = 162, kPadOk = 163;

// The hub's place in the key order: behind the screen, it hears what the screen leaves alone.
class KeyCatcher : public qv::Layer {
public:
    static KeyCatcher* create() {
        auto* k = new KeyCatcher();
        k->autorelease();
        auto* l = qv::EventListenerKeyboard::create();
        l->onKeyReleased = [k](int code, qv::Event*) { k->heard.push_back(code); };
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, k);
        return k;
    }
    std::vector<int> heard;
};

}  // namespace upgradetest

class ScreenFixture : public FightFixture {
protected:
    // Callable again inside a test for the next row of a table: every row starts from its own
    // empty data folder, so no row sees the keys the one before stored.
    void SetUp() override {
        FightFixture::SetUp();
        resetHubGlobals();
        save = std::make_unique<testsupport::TempDir>();
        qv::UserDefault::setDataDirectory(save->path());
        qv::UserDefault::reload();
        resetProgressData();
        canPlaySound = 1;
        DataManager::loadingLocalData();
    }

    // Makes `layer` the shown screen and lets its panel slide in.
    template <class T>
    T* show(T* layer) {
        qv::Scene* scene = qv::Scene::create();
        catcher = upgradetest::KeyCatcher::create();
        scene->addChild(catcher, 0);
        scene->addChild(layer, 3);
        qv::Director::getInstance()->runWithScene(scene);
        screen = layer;
        frames(30);
        return layer;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) qv::Director::getInstance()->tick();
    }
    // A key released on the remote; true when the screen consumed it.
    bool press(int code) {
        const size_t before = catcher->heard.size();
        key(code, true);
        key(code, false);
        frames(1);
        return catcher->heard.size() == before;
    }
    void tap(qv::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        const qv::Vec2 at = w->getWorldPosition();
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchBegin, 0, 1, at});
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchEnd, 0, 1, at});
        frames(1);
    }
    qv::ui::Widget* widget(const std::string& name) const {
        return qv::ui::Helper::seekWidgetByName(screen->getRootWidget(), name);
    }
    std::string focus() const { return screen->getFocusName(); }
    static int stored(const char* key) { return qv::UserDefault::getInstance()->getIntegerForKey(key, -777); }
    // Looped effects still sounding (the garage's gun).
    int loopsSounding() const {
        int n = 0;
        for (const auto& [id, e] : audio->effects)
            if (e.loop && !e.paused) ++n;
        return n;
    }

    std::unique_ptr<testsupport::TempDir> save;
    upgradetest::KeyCatcher* catcher = nullptr;
    UpgradeScreen* screen = nullptr;
};
