// Boots a fight in-process on the real asset pack: a fresh engine and data folder, the settings
// read as the loading scene reads them, every animation and sprite sheet of the pack registered,
// a fixed random seed, then FightScene::scene(S, T) as the running scene.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "fight/FightDump.h"
#include "hub/common/HubGlobals.h"
#include "fight/FightGlobals.h"
#include "fight/FightScene.h"
#include "fight/Hero.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"
#include "tiled/TMXTiledMap.h"
#include "ui/SceneReader.h"

namespace fighttest {

// Every animation and sprite sheet of the pack, as the loading scene preloads them.
inline void preloadContent() {
    namespace fs = std::filesystem;
    const fs::path root = QUORVEX_ASSET_DIR;
    std::error_code ec;
    for (const char* dir : {"armature", "publish/ui", "publish"}) {
        for (const auto& entry : fs::directory_iterator(root / dir, ec)) {
            const std::string rel = std::string(dir) + "/" + entry.path().filename().string();
            if (entry.path().extension() == ".ExportJson")
                qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(rel);
            else if (entry.path().extension() == ".plist")
                qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel);
        }
    }
}

// Reads every settings file (once per process: the tables are reset and read again per test).
inline void loadSettings() { ConfigLoader::loadingAll(); }

}  // namespace fighttest

class FightFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bootEngine(7);
        // Most tests want the fight without its opening dialogue.
        for (auto& t : TalkData) t.MAX = 0;
    }

    void TearDown() override {
        qv::removeLogSink(sink);
        qv::Director::reset();
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::Random::clearFixedSeed();
        resetFightGlobals();
        resetHubGlobals();
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
        resetSceneRouter();
        FightScene::parentScene = nullptr;
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }

    void bootEngine(long seed) {
        qv::Director::reset();
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::TMXTiledMap::purgeCache();
        qv::ui::SceneReader::clearReported();
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        qv::UserDefault::setDataDirectory(data.path());
        qv::UserDefault::reload();
        auto silent = std::make_unique<qv::SilentAudio>();
        audio = silent.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(silent));
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
        resetFightGlobals();
        resetHubGlobals();
        resetSceneRouter();
        FightScene::parentScene = nullptr;
        canPlaySound = 1;
        fighttest::loadSettings();
        fighttest::preloadContent();
        qv::Random::setFixedSeed(seed);
        registerFightModule();
        if (sink < 0) sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }

    // Builds the fight and makes it the running scene.
    FightScene* startFight(int s = 0, int t = 0) {
        qv::Scene* scene = FightScene::scene(s, t);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        qv::Director::getInstance()->runWithScene(scene);
        fight = pFightScene;
        return fight;
    }

    // An empty task: no waves, one road map; tests fill in what they need.
    static TaskRecord& plainTask(int index = 0) {
        TaskRecord& t = TaskData[index];
        t.WAVE = 0;
        t.waveTexts.clear();
        t.waveEnemyType.clear();
        t.waveEnemyCount.clear();
        t.waveGroupCount.clear();
        if (t.roadMapCount < 1) {
            t.roadMapNumber = {1};
            t.roadMapRepeat = {1};
            t.roadMapCount = 1;
        }
        return t;
    }

    // Appends a wave of `count` enemies of one kind.
    static void addWave(TaskRecord& t, int kind, int count) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d%02d", kind, count);
        t.waveTexts.push_back(text);
        t.waveEnemyType.push_back({kind});
        t.waveEnemyCount.push_back({count});
        t.waveGroupCount.push_back(1);
        t.WAVE = (int)t.waveTexts.size();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) qv::Director::getInstance()->tick();
    }

    // Runs frames until `done` holds or `limit` frames have passed; returns whether it held.
    bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            qv::Director::getInstance()->tick();
        }
        return done();
    }

    void key(int code, bool down) {
        qv::InputEvent e{down ? qv::InputEvent::Kind::KeyDown : qv::InputEvent::Kind::KeyUp, code, 0, {}};
        qv::Director::getInstance()->queueInput(e);
    }

    int countLog(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir data;
    qv::SilentAudio* audio = nullptr;
    FightScene* fight = nullptr;
    int sink = -1;
    std::vector<std::string> logLines;
};
