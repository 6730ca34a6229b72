// Common set-up of the enemy tests: a fresh director with a running scene, the real enemy, task
// and misc settings of the asset pack, a recording audio backend, a fixed random seed, and small
// generated animations (known content sizes and movement names) for every armature an enemy
// builds, so that hit boxes, tracks and played movements can be checked exactly.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Random.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "director/Director.h"
#include "fight/Enemy.h"
#include "hub/common/HubGlobals.h"
#include "fight/FightGlobals.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"

// Builds a complete fight environment before each test and clears it away afterwards. SetUp()
// resets the global state, loads the settings, installs the audio backend and registers the
// armatures before the scene runs; spawn() then places enemies in that scene. The tests set the
// enemy's fields directly and read the results from the enemy itself, from the recorded audio
// requests or from the log lines. These two sizes are given to every NPC and boss body, so an
// expected hit box follows from them and the body scale alone.
constexpr float kBodyW = 100, kBodyH = 120;

class EnemyTest : public ::testing::Test {
protected:
    static constexpr long kSeed = 12345;

    // The order matters: the globals are reset before the settings are loaded into them, and the
    // settings must be there before registerArmatures(), which takes the armature names from
    // NpcData and BossData.
    void SetUp() override {
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        resetConfigData();
        resetProgressData();
        resetFightGlobals();
        resetHubGlobals();
        resetHostCallbacks();
        canPlaySound = 1;
        ConfigLoader::loadingEnemyData();
        ConfigLoader::loadingTaskData();
        ConfigLoader::loadingMiscData();
        auto backend = std::make_unique<qv::SilentAudio>();
        // The raw pointer is taken before the move, because the engine owns the backend
        // afterwards. It serves the tests only as long as the engine keeps that backend, which
        // TearDown() ends.
        audio = backend.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(backend));
        qv::Random::setFixedSeed(kSeed);
        // With a fixed seed set, this restarts the generator from that seed instead of the clock;
        // peekDraw() depends on the same behaviour.
        qv::Random::seedFromClock();
        registerArmatures();
        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }

    void TearDown() override {
        // The sink's lambda holds `this`, so it has to go before the fixture does. Removing it
        // first also keeps the messages of the clean-up out of logLines.
        qv::removeLogSink(sink);
        qv::Director::reset();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::Random::clearFixedSeed();
        resetFightGlobals();
        resetHubGlobals();
        resetHostCallbacks();
    }

    static qv::armature::ArmatureData makeData(const std::string& name, qv::Size size,
                                               const std::vector<std::string>& movements) {
        qv::armature::ArmatureData d;
        d.name = name;
        d.contentSize = size;
        qv::armature::BoneData bone;
        bone.name = "root";
        d.bones.push_back(bone);
        for (const std::string& m : movements) {
            qv::armature::MovementData md;
            md.name = m;
            md.duration = 10;
            // Only the walk repeats; attacks, hits and deaths run once through their duration and
            // end.
            md.loop = (m == "walk");
            d.movements.push_back(md);
        }
        return d;
    }

    void registerArmatures() {
        auto* store = qv::armature::ArmatureDataManager::getInstance();
        store->clear();
        const std::vector<std::string> body = {"walk",    "attack_1", "attack_2", "skill_1",
                                               "skill_2", "beaten",   "dead"};
        for (const NpcRecord& n : NpcData) store->addArmatureData(makeData(n.NAME, {kBodyW, kBodyH}, body));
        for (const BossRecord& b : BossData) store->addArmatureData(makeData(b.NAME, {kBodyW, kBodyH}, body));
        store->addArmatureData(
            makeData("blasts", {50, 50}, {"blast_big", "blast_small", "blast_hurt", "blast_penxue"}));
        store->addArmatureData(makeData("skille_1_1", {40, 40}, {"hit"}));
        store->addArmatureData(makeData("skilled_3_1", {40, 40}, {"hit"}));
        store->addArmatureData(makeData("ani_penwu", {80, 40}, {"ani_penwu"}));
        store->addArmatureData(makeData("poison_lvye", {80, 40}, {"poison"}));
    }

    // A new enemy of `type` placed at `pos` in the running scene, set up as the fight does it.
    Enemy* spawn(EnemyType type, qv::Vec2 pos, int level = 1) {
        auto* e = new Enemy(type, level);
        e->autorelease();
        e->setVisibleSize({800, 480});
        e->setPosition(pos);
        e->nextPosition = pos;
        e->setTag(80004);
        e->roadWidth = 1600;
        // The road ends at 46 % of the visible height: 480 * 0.46 = 220.8.
        e->roadTop = 480 * 0.46f;
        e->setState(ES_IDLE);
        scene->addChild(e);
        return e;
    }

    // The value the next random draw will give (the generator is re-seeded to replay it).
    double peekDraw() {
        // Each call takes a fresh seed (1001, 1002, ...), so repeated calls give different values.
        // Only the first draw after the call is predicted, so call this directly before the code
        // under test, with nothing in between that might draw.
        const long seed = ++reseeds + 1000;
        qv::Random::setFixedSeed(seed);
        qv::Random::seedFromClock();
        const double r = qv::Random::next01();
        qv::Random::seedFromClock();
        return r;
    }

    // Covers everything recorded since the requests were last cleared, so tests that count sounds
    // clear audio->requests right before the action.
    std::vector<std::string> effectPaths() const {
        std::vector<std::string> out;
        for (const auto& r : audio->requestsOf("playEffect")) out.push_back(r.path);
        return out;
    }

    // Counts lines equal to the whole text; a line that merely contains it does not count.
    int countLog(const std::string& text) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l == text) ++n;
        return n;
    }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) qv::Director::getInstance()->tick();
    }

    qv::Scene* scene = nullptr;
    qv::SilentAudio* audio = nullptr;
    // Filled from the end of SetUp() on, so messages logged while the settings load are not in
    // here.
    std::vector<std::string> logLines;
    int sink = 0;
    long reseeds = 0;
};
