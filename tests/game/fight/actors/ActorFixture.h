// Small in-process fixture for the fight's actors: a fresh engine on a temporary asset root,
// the rider's animations registered in code (bones "moto_1" .. "moto_14", the movements the
// state machine plays), a sheet of skin frames, a running scene and a fixed random seed.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "armature/ArmatureData.h"
#include "armature/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Random.h"
#include "config/ConfigData.h"
#include "director/Director.h"
#include "fight/Hero.h"
#include "fight/Joystick.h"
#include "progress/ProgressData.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "support/TestSupport.h"

namespace fightfixture {

// Gives actor tests a small world built in code instead of the real asset pack. The free helpers
// make animation data and register it with the shared armature manager; the fixture's SetUp calls
// them after clearing the engine's singletons, then fills the hero's settings and starts a scene.
// A test adds skin frames and a rider, moves the stick, advances time with frames() and reads the
// collected log lines. The engine state is global to the process, so SetUp and TearDown both reset
// it.
inline qv::armature::MovementData movement(const std::string& name, int frames, bool loop) {
    qv::armature::MovementData m;
    m.name = name;
    m.duration = frames;
    m.loop = loop;
    return m;
}

// The one default display gives the bone an index 0 that exists but shows nothing.
inline qv::armature::BoneData bone(const std::string& name) {
    qv::armature::BoneData b;
    b.name = name;
    b.displays.push_back({});  // an empty slot 0, as the placeholder art has
    return b;
}

// Registration goes into a process-wide manager under d.name, so it has to follow the clear() in
// SetUp and lasts until the next clear.
inline void registerArmature(const std::string& name, qv::Size size, const std::vector<std::string>& bones,
                             const std::vector<qv::armature::MovementData>& movements) {
    qv::armature::ArmatureData d;
    d.name = name;
    d.contentSize = size;
    for (const std::string& b : bones) d.bones.push_back(bone(b));
    d.movements = movements;
    qv::armature::ArmatureDataManager::getInstance()->addArmatureData(d);
}

}  // namespace fightfixture

class ActorFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        using fightfixture::movement;
        // Singletons keep their state between tests in one process, so leftovers are dropped
        // before anything new is registered.
        qv::Director::reset();
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::FileUtils::setAssetRoot(assets.path());
        auto silent = std::make_unique<qv::SilentAudio>();
        // The raw pointer is taken before the move, since silent is null afterwards. The engine
        // owns the backend, so audio is valid only until TearDown replaces it.
        audio = silent.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(silent));
        resetProgressData();
        // This must come before the HeroData and WeaponData values are set below, or it would wipe
        // them.
        resetConfigData();
        resetHostCallbacks();
        canPlaySound = 1;
        qv::Random::setFixedSeed(7);
        qv::Random::seedFromClock();
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });

        // Four bytes for each of the 64 pixels, all 255: a plain opaque white picture of 256
        // bytes.
        std::vector<uint8_t> px(8 * 8 * 4, 255);
        // If the sheet cannot be written, the assertion leaves SetUp; the test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(qv::writePng(assets.path() + "/skin.png", 8, 8, px.data()));

        HeroData.HP = 1000;
        HeroData.ATTACK = 50;
        HeroData.DEFENCE = 20;
        HeroData.MISSX = 5;
        HeroData.MISSG = 4;
        HeroData.HITX = 10;
        HeroData.HITG = 90;
        HeroData.BIGHITX = 3;
        HeroData.BIGHITG = 6;
        HeroData.RELIFETIME = 1000;
        HeroData.RELIFEHP = 5;
        HeroData.HITGROUP_INTERVAL = 300;
        HeroData.BIGHIT_INTERVAL = 400;
        heroLv = 1;
        heroXueping = 0;
        for (int i = 0; i < 3; ++i) WeaponData[i].LV = 1;

        std::vector<std::string> riderBones;
        // Bone names count from 1, so the loop runs through 14 inclusive.
        for (int b = 1; b <= 14; ++b) riderBones.push_back("moto_" + std::to_string(b));
        // Only "walk" loops; the attacks, skills and "beaten" run once and so have an end that a
        // test can wait for.
        fightfixture::registerArmature(
            "baoli", qv::Size(100, 80), riderBones,
            {movement("walk", 20, true), movement("attack_1", 30, false), movement("attack_2", 30, false),
             movement("skill_1", 30, false), movement("skill_2", 30, false), movement("skill_3", 30, false),
             movement("beaten", 20, false)});
        fightfixture::registerArmature(
            "blasts", qv::Size(60, 60), {"fx"},
            {movement("blast_penxue", 10, false), movement("blast_big", 10, false)});
        fightfixture::registerArmature("baolie", qv::Size(60, 60), {"fx"}, {movement("aura", 10, true)});
        fightfixture::registerArmature("skilled_3_1", qv::Size(60, 60), {"fx"},
                                       {movement("burst", 10, false)});
        fightfixture::registerArmature("baolie_dc", qv::Size(30, 20), {"moto_10", "moto_11"},
                                       {movement("moto_walk", 10, true), movement("moto_attack", 10, true)});
        fightfixture::registerArmature("missile", qv::Size(80, 20), {"body"}, {movement("fly", 10, true)});
        fightfixture::registerArmature("poison_lvye", qv::Size(100, 50), {"cloud"},
                                       {movement("drift", 10, true)});

        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
        // One tick passes before the test body, so the scene has already been run once when a test
        // starts counting frames.
        qv::Director::getInstance()->tick();
    }

    void TearDown() override {
        // Removed first, so that messages logged during the resets below do not reach logLines.
        qv::removeLogSink(sink);
        qv::Director::reset();
        // Destroys the silent backend; audio must not be used after this.
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::Random::clearFixedSeed();
        resetProgressData();
        resetConfigData();
        resetHostCallbacks();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }

    // Adds an 8 x 8 frame of the test sheet under `name`.
    void addFrame(const std::string& name) {
        // Each name refers to the same full 8 x 8 picture, so frames differ by name and not by
        // content. The file name is relative to the asset root set in SetUp.
        qv::SpriteFrameCache::getInstance()->addSpriteFrame(
            qv::SpriteFrame::create("skin.png", qv::Rect(0, 0, 8, 8)), name);
    }

    // A rider in the running scene at the fight's start position, steered by `stick` (`held`).
    Hero* makeHero() {
        Hero* h = new Hero();
        h->setVisibleSize(qv::Size(800, 480));
        // With the 800 x 480 size this is (225.6, 220.8).
        h->setPosition(0.282f * 800, 0.46f * 480);
        h->followJoystick(stick);
        scene->addChild(h);
        // addChild takes its own reference, so the one from new is given up here. The scene then
        // owns the rider, and the returned pointer is good only while it stays there.
        h->release();
        return h;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) qv::Director::getInstance()->tick();
    }

    // Counts log lines that contain the text, not occurrences: a line with two matches counts
    // once. Lines logged since the sink was added in SetUp are included.
    int countLog(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir assets;
    qv::Scene* scene = nullptr;
    qv::SilentAudio* audio = nullptr;
    Joystick stick;
    // An alias of the stick's flag, so setting held moves the stick. It must be declared after
    // stick, because members are initialised in declaration order.
    bool& held = stick.held;
    // Stays -1 until SetUp registers the sink.
    int sink = -1;
    std::vector<std::string> logLines;
};
