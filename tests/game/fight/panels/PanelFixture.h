// In-process fixture for the fight's end and pause panels and the hub's small dialogs: a fresh
// engine on the built asset pack, silent audio, a recording host activity, a fresh data folder,
// fresh game globals and a running scene. The panels load their own sheets and animations.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screenkit/MsgboxGlobals.h"
#include "hostcall/HostBridge.h"
#include "app/HostCallbacks.h"
#include "screenkit/MusicPlay.h"
#include "hostcall/RecordingHostActivity.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "hub/common/HubGlobals.h"
#include "fight/FightGlobals.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

// Gives each test an engine in a known state and helpers to drive it. SetUp empties the shared
// caches and game globals and then starts a scene; the helpers queue input, which takes effect at
// the next tick. Sound requests, host calls and log lines are recorded and can be counted
// afterwards. TearDown undoes the hooks that point into this object, so a derived fixture that
// overrides SetUp or TearDown must call these too.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's singletons outlive a test, so they are cleared before the new scene loads
        // anything from them.
        qv::Director::reset();
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::ui::SceneReader::clearReported();
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        qv::UserDefault::setDataDirectory(data.path());
        auto silent = std::make_unique<qv::SilentAudio>();
        // The raw pointer is taken before the move hands ownership to the engine. It is for
        // reading requests during the test and must not be used once TearDown has replaced the
        // backend.
        audio = silent.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(silent));
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
        resetMsgboxGlobals();
        resetFightGlobals();
        resetHubGlobals();
        canPlaySound = 1;
        // The bridge is given the address of a member, so TearDown has to clear it before this
        // object goes away.
        setHostActivity(&host);
        qv::setLogToStderr(false);
        // Added after the resets, so their messages stay out of logLines. The lambda captures
        // this, which is why the sink must be removed again in TearDown.
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
        frame();
    }

    void TearDown() override {
        qv::removeLogSink(sink);
        qv::setLogToStderr(true);
        qv::Director::reset();
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        setHostActivity(nullptr);
        resetFightGlobals();
        resetHubGlobals();
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
    }

    void frame() { qv::Director::getInstance()->tick(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Queues the press and the release together; neither is handled until the next frame. Use
    // keys() to have the frames run as well.
    void press(int keyCode) {
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::KeyDown, keyCode, 0, {}});
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::KeyUp, keyCode, 0, {}});
    }
    // One frame per key, so each key sees the state the previous one left.
    void keys(const std::vector<int>& codes) {
        for (int k : codes) {
            press(k);
            frame();
        }
    }
    void touchBegin(const qv::Vec2& p) {
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchBegin, 0, 0, p});
    }
    void touchEnd(const qv::Vec2& p) {
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchEnd, 0, 0, p});
    }
    // The point is read once, before the frame runs, so a panel that slides in should be at rest
    // first. Press and release are both handled in the same frame.
    void tap(qv::ui::Widget* w) {
        const qv::Vec2 p = w->getWorldPosition();
        touchBegin(p);
        touchEnd(p);
        frame();
    }

    // A layer behind the panel counting the key releases that reach it.
    int* listenBehind(int z = 0) {
        auto* behind = qv::Layer::create();
        auto* l = qv::EventListenerKeyboard::create();
        // Only releases are counted, so one press() adds 1 and not 2.
        l->onKeyReleased = [this](int, qv::Event*) { ++heardBehind; };
        // Scene-graph priority ties the listener to the layer's place in the scene: a panel with a
        // higher z is asked first and can keep the key to itself.
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind);
        scene->addChild(behind, z);
        return &heardBehind;
    }

    // Effects started with the file of `t`.
    int effectsPlayed(MusicType t) const {
        int n = 0;
        // Matched by file, so two sound types that shared a file would be counted together.
        for (const auto& r : audio->requestsOf("playEffect"))
            if (r.path == MusicPlay::fileOf(t)) ++n;
        return n;
    }
    std::vector<RecordingHostActivity::Call> analytics() const {
        return host.callsOf("uploadDataPointThree");
    }
    // Counts matching lines; a line that holds the text twice counts once.
    int countLog(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir data;
    RecordingHostActivity host;
    qv::SilentAudio* audio = nullptr;
    qv::Scene* scene = nullptr;
    int heardBehind = 0;
    int sink = -1;
    std::vector<std::string> logLines;
};
