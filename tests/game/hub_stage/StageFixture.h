// One hub screen on its own, on the real asset pack: a fresh engine and data folder, the settings
// read as the loading scene reads them, the sheets and animations the loading scene preloads, a
// fixed random seed, then the screen in a running scene. A fixed-priority key listener behind
// every screen stands for the hub: it records each key a screen let through.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "screenkit/Today.h"
#include "app/HostCallbacks.h"
#include "app/SceneRouter.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Random.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "fight/FightDump.h"
#include "fight/FightGlobals.h"
#include "hub/common/HubGlobals.h"
#include "screenkit/ScreenLayer.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qv::Director::reset();
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::ui::SceneReader::clearReported();
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        qv::UserDefault::setDataDirectory(data.path());
        qv::UserDefault::reload();
        qv::AudioEngine::getInstance()->setBackend(std::make_unique<qv::SilentAudio>());
        qv::setLogToStderr(false);
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
        resetFightGlobals();
        resetHubGlobals();
        resetSceneRouter();
        ConfigLoader::loadingAll();
        todayOverride = "20261224";
        qv::Random::setFixedSeed(11);
        registerFightModule();
        // What the loading scene preloads and these screens expect to find.
        auto* frames = qv::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("publish/ui/ui_zhujiemian.plist");
        frames->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
        auto* anims = qv::armature::ArmatureDataManager::getInstance();
        anims->addArmatureFileInfo("armature/ani_guangxiao.ExportJson");
        anims->addArmatureFileInfo("armature/ani_duigou.ExportJson");
        anims->addArmatureFileInfo("armature/ui_caozuochenggong0.png", "armature/ui_caozuochenggong0.plist",
                                   "armature/ui_caozuochenggong.ExportJson");
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });

        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
        auto* behind = qv::EventListenerKeyboard::create();
        behind->onKeyReleased = [this](int key, qv::Event*) { passedOn.push_back(key); };
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    }

    void TearDown() override {
        qv::removeLogSink(sink);
        qv::Director::reset();
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::Random::clearFixedSeed();
        todayOverride.clear();
        resetHubGlobals();
        resetFightGlobals();
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
        resetSceneRouter();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::setLogToStderr(true);
    }

    // Every animation and sheet of the pack, as a fight needs them (a test that starts one).
    static void preloadAll() {
        namespace fs = std::filesystem;
        const fs::path root = QUORVEX_ASSET_DIR;
        std::error_code ec;
        for (const char* dir : {"armature", "publish/ui"}) {
            for (const auto& entry : fs::directory_iterator(root / dir, ec)) {
                const std::string rel = std::string(dir) + "/" + entry.path().filename().string();
                if (entry.path().extension() == ".ExportJson")
                    qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(rel);
                else if (entry.path().extension() == ".plist")
                    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel);
            }
        }
    }

    // The screen in the scene; a panel or pop-up as the player meets it: past its first 0.4 s,
    // when it starts to answer keys.
    template <class T>
    T* show(T* layer, int z = 0) {
        scene->addChild(layer, z);
        if (auto* s = dynamic_cast<ScreenLayer*>(static_cast<qv::Node*>(layer)))
            for (int i = 0; i < 60 && !s->keysReady(); ++i) frames(1);
        return layer;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) qv::Director::getInstance()->tick();
    }

    // A key pressed and released now; true when a screen kept the release from the hub behind.
    bool release(int code) {
        const size_t before = passedOn.size();
        qv::Director::getInstance()->getEventDispatcher()->dispatchKey(code, true);
        qv::Director::getInstance()->getEventDispatcher()->dispatchKey(code, false);
        return passedOn.size() == before;
    }

    // A touch (begin and end) at a widget's centre, through the engine's touch dispatch.
    void tap(qv::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        const qv::Vec2 at = w->getWorldPosition();
        auto* d = qv::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(qv::EventTouch::Code::Began, 0, at);
        d->dispatchTouch(qv::EventTouch::Code::Ended, 0, at);
    }

    static qv::ui::Widget* widget(qv::Node* root, const std::string& name) {
        return qv::ui::Helper::seekWidgetByName(root, name);
    }

    void store(const std::string& key, int v) { qv::UserDefault::getInstance()->setIntegerForKey(key, v); }
    void store(const std::string& key, const std::string& v) {
        qv::UserDefault::getInstance()->setStringForKey(key, v);
    }

    int countLog(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir data;
    qv::Scene* scene = nullptr;
    std::vector<int> passedOn;
    std::vector<std::string> logLines;
    int sink = -1;
};

namespace kc = qv::KeyCode;
