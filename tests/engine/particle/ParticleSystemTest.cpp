/*
 * Checks the particle emitter from reading its property list to the quads it hands to the
 * renderer. The tests generate small emitter files with mostly zero variances, so counts,
 * positions and sizes can be worked out by hand. Time passes only through the fixture's frames,
 * which ticks the director, so an emitter has to be in the running scene to change. Drawing is
 * observed through a recording renderer, and error reports through a log sink.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "engine/scene/RecordingRenderer.h"
#include "particle/ParticleSystemQuad.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/TextureCache.h"
#include "support/TestSupport.h"

using namespace qv;

namespace {
// std::to_string writes six decimals, so 0.25 becomes "0.250000" and -1 becomes "-1.000000".
std::string entry(const std::string& key, double v) {
    return "<key>" + key + "</key><real>" + std::to_string(v) + "</real>\n";
}

// A smoke emitter in the property-list form of the common particle editors.
std::string smokePlist(int maxParticles, double life, double speed, const std::string& extra = "") {
    // extra goes in just before the dictionary closes and must consist of whole key and value
    // pairs. No emission rate is written here, so tests that need a certain rate pass it that way.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" +
           std::string("<key>maxParticles</key><integer>") + std::to_string(maxParticles) + "</integer>\n" +
           entry("duration", -1) + entry("particleLifespan", life) + entry("particleLifespanVariance", 0) +
           entry("angle", 0) + entry("angleVariance", 0) + entry("speed", speed) + entry("speedVariance", 0) +
           entry("gravityx", 0) + entry("gravityy", 0) + entry("startParticleSize", 16) +
           entry("finishParticleSize", 32) + entry("startColorRed", 1) + entry("startColorGreen", 0.5) +
           entry("startColorBlue", 0.25) + entry("startColorAlpha", 1) + entry("finishColorAlpha", 0) +
           entry("emitterType", 0) + entry("blendFuncSource", 770) + entry("blendFuncDestination", 1) +
           "<key>textureFileName</key><string>yanwu.png</string>\n" + extra + "</dict></plist>\n";
}
}  // namespace

class ParticleTest : public ::testing::Test {
protected:
    // Each test has its own asset directory but uses the same relative names, so both caches are
    // emptied first; an entry from an earlier test would otherwise be found under the same name.
    void SetUp() override {
        Director::reset();
        Director::getInstance()->setRenderer(nullptr);
        TextureCache::purge();
        ParticleSystemQuad::purgeCache();
        FileUtils::setAssetRoot(assets.path());
        assets.write("armature/.keep", "");
        // Eight by eight pixels of four bytes, all 255, make an opaque white image.
        std::vector<uint8_t> px(8 * 8 * 4, 255);
        ASSERT_TRUE(writePng(assets.path() + "/armature/yanwu.png", 8, 8, px.data()));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        sink = addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        // The sink's callback writes to this fixture, so it has to be unregistered before the
        // fixture is destroyed.
        removeLogSink(sink);
        Director::getInstance()->setRenderer(nullptr);
        Director::reset();
        TextureCache::purge();
        ParticleSystemQuad::purgeCache();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->tick();
    }
    ParticleSystemQuad* emitter(int maxParticles, double life, double speed, const std::string& extra = "") {
        // The file name is the same on each call, so the cache is purged after writing; otherwise
        // a second emitter in one test could get the settings of the first.
        assets.write("armature/e.plist", smokePlist(maxParticles, life, speed, extra));
        ParticleSystemQuad::purgeCache();
        return ParticleSystemQuad::create("armature/e.plist");
    }
    // Counts matching lines, not matches: a line that contains the text twice adds one.
    int countLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    testsupport::TempDir assets;
    Scene* scene = nullptr;
    std::vector<std::string> logLines;
    int sink = 0;
};

TEST_F(ParticleTest, ReadsTheEmitterFile) {
    // Forty particles living 2 seconds give the rate expected below: 40 / 2 = 20 per second.
    assets.write("armature/ani_yanwu.plist", smokePlist(40, 2, 50));
    ParticleSystemQuad* p = ParticleSystemQuad::create("armature/ani_yanwu.plist");
    const ParticleSystem::Config& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_EQ(p->getTotalParticles(), 40);
    EXPECT_EQ(c.duration, ParticleSystem::DURATION_INFINITY);
    // No rate in the file: enough to keep the pool full over one lifespan.
    EXPECT_FLOAT_EQ(c.emissionRate, 20);
    EXPECT_FLOAT_EQ(c.speed, 50);
    EXPECT_FLOAT_EQ(c.startSize, 16);
    EXPECT_FLOAT_EQ(c.endSize, 32);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_TRUE(c.additive);
    // The file names only yanwu.png; the expected path shows that the name is resolved against the
    // directory of the emitter file.
    EXPECT_EQ(c.texture, "armature/yanwu.png");
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleTest, MissingOrUnusableFilesEmitNothingAndAreLoggedOnce) {
    // One file breaks off in the middle of its structure, the other is well formed but holds
    // nothing about particles. Together with the absent file they cover three different ways to
    // fail.
    assets.write("armature/broken.plist", "<plist><dict><key>maxParticles</key>");
    assets.write("armature/other.plist",
                 "<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>");
    for (const char* file : {"armature/none.plist", "armature/broken.plist", "armature/other.plist"}) {
        SCOPED_TRACE(file);
        logLines.clear();
        // The second round repeats the request for the same file, and the log count after the loop
        // shows that it added no second message.
        for (int i = 0; i < 2; ++i) {
            ParticleSystemQuad* p = ParticleSystemQuad::create(file);
            // A bad file still yields an object, which can be added to a scene and ticked and
            // simply has no particles.
            ASSERT_NE(p, nullptr);
            scene->addChild(p);
            frames(30);
            EXPECT_EQ(p->getParticleCount(), 0);
        }
        EXPECT_EQ(countLog(std::string("ParticleSystem: cannot use \"") + file), 1);
    }
}

TEST_F(ParticleTest, NeverMoreParticlesAliveThanTheLimit) {
    // At 1000 particles a second, each living 10 seconds, the emitter wants far more than the
    // limit at any moment, so only the limit can hold the number down.
    ParticleSystemQuad* p = emitter(50, 10, 10, entry("emissionRate", 1000));
    // The smoke trail of a missile: at most 5 particles.
    p->setTotalParticles(5);
    scene->addChild(p);
    int most = 0;
    for (int i = 0; i < 120; ++i) {
        // Checked after each single tick, so that a brief overshoot in the middle of the run is
        // caught too.
        frames(1);
        most = std::max(most, p->getParticleCount());
    }
    EXPECT_EQ(most, 5);
    // Lowering the limit drops the extra particles at once; raising it lets more in.
    p->setTotalParticles(2);
    // No tick runs between the two calls, so the surplus must already be gone when the setter
    // returns.
    EXPECT_EQ(p->getParticleCount(), 2);
    p->setTotalParticles(1000000);
    // An excessive request is cut to the fixed maximum and not taken over as given.
    EXPECT_EQ(p->getTotalParticles(), ParticleSystem::kMaxParticleLimit);
}

TEST_F(ParticleTest, GroupedParticlesMoveWithTheEmitterFreeOnesStay) {
    struct Case {
        ParticleSystem::PositionType type;
        float expectedXAfterEmitterMove;
        float expectedXAfterParentMove;
    };
    // Particles start at x = 100. Moving the emitter to 300 adds 200 only for GROUPED; moving the
    // parent by 50 then adds 50 for RELATIVE and GROUPED. That gives 100 and 100, 100 and 150, 300
    // and 350.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, 100, 100},
        {ParticleSystem::PositionType::RELATIVE, 100, 150},
        {ParticleSystem::PositionType::GROUPED, 300, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.type);
        Node* holder = Node::create();
        scene->addChild(holder);
        // Speed 0 and a life of 100 seconds keep the particles still and alive, so a change in x
        // can come only from moving the nodes.
        ParticleSystemQuad* p = emitter(5, 100, 0, entry("emissionRate", 60));
        p->setPositionType(c.type);
        // Positioned before joining the scene, so that no particle is emitted at the origin.
        p->setPosition(100, 100);
        holder->addChild(p);
        frames(10);
        p->stopSystem();  // no new particles: only the ones emitted at (100, 100)
        ASSERT_EQ(p->getParticleCount(), 5);
        p->setPosition(300, 100);
        frames(1);
        for (const Vec2& w : p->getParticleWorldPositions()) {
            EXPECT_NEAR(w.x, c.expectedXAfterEmitterMove, 1e-3);
            EXPECT_NEAR(w.y, 100, 1e-3);
        }
        holder->setPosition(50, 0);
        frames(1);
        for (const Vec2& w : p->getParticleWorldPositions())
            EXPECT_NEAR(w.x, c.expectedXAfterParentMove, 1e-3);

        // Drawn where they are: the quads' centres in design space match the world positions.
        RecordingRenderer rec;
        Director::getInstance()->setRenderer(&rec);
        Director::getInstance()->render();
        // The recorder is local to this loop pass, so the director must let go of it before the
        // pass ends.
        Director::getInstance()->setRenderer(nullptr);
        ASSERT_EQ(rec.draws.size(), 1u);
        const auto& v = rec.draws[0].vertices;
        // Five particles of six vertices each, two triangles per quad, make 30.
        ASSERT_EQ(v.size(), 30u);
        // Vertices 0 and 2 are opposite corners, so the mean of their x values is the centre of
        // the quad.
        EXPECT_NEAR((v[0].x + v[2].x) / 2, c.expectedXAfterParentMove, 1e-2);
        // Without this the emitter would still be drawn in the next pass, which expects exactly
        // one draw.
        holder->removeFromParent();
    }
}

TEST_F(ParticleTest, StopSystemDrainsAndAutoRemoveTakesTheEmitterAway) {
    ParticleSystemQuad* p = emitter(20, 0.5, 30, entry("emissionRate", 40));
    // Automatic removal takes the emitter out of the scene while the test still needs it, so the
    // test holds a reference of its own until the release at the end.
    p->retain();
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    frames(30);
    int alive = p->getParticleCount();
    EXPECT_GT(alive, 0);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    frames(1);
    // Once stopped, the emitter may only lose particles, so the number seen before is an upper
    // bound.
    EXPECT_LE(p->getParticleCount(), alive);
    frames(40);  // longer than a lifespan
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), nullptr);
    // Reset starts emitting again once back in a scene.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // The emitter removed itself when it finished, so it has to be added again before ticks can
    // reach it.
    scene->addChild(p);
    frames(10);
    EXPECT_GT(p->getParticleCount(), 0);
    p->release();
}

TEST_F(ParticleTest, DurationStopsTheEmitter) {
    ParticleSystemQuad* p = emitter(100, 0.2, 0, entry("emissionRate", 60));
    p->setDuration(0.25f);
    scene->addChild(p);
    // The two checks need 0.25 seconds to fall between the 10th and the 20th tick. At 60 ticks a
    // second these are at about 0.17 and 0.33 seconds.
    frames(10);
    EXPECT_TRUE(p->isActive());
    frames(10);
    EXPECT_FALSE(p->isActive());
    // Ending the duration only stops new particles; those already out live on for up to 0.2
    // seconds, which this wait outlasts.
    frames(30);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleTest, SameSeedSameEffectAndTheGameRandomStreamIsUntouched) {
    // Variances are switched on here because without them different seeds could not lead to
    // different particles.
    std::string varied = entry("emissionRate", 30) + entry("angleVariance", 180) +
                         entry("speedVariance", 40) + entry("particleLifespanVariance", 0.5) +
                         entry("sourcePositionVariancex", 20) + entry("gravityy", -30) +
                         entry("rotationStartVariance", 90);
    // Runs one emitter for 90 ticks and flattens each particle into seven floats, so that two runs
    // can be compared as plain vectors. The emitter is removed afterwards, so runs do not pile up
    // in the scene.
    auto run = [&](uint64_t seed) {
        ParticleSystemQuad* p = emitter(30, 1, 60, varied);
        p->setRandomSeed(seed);
        p->setPosition(400, 240);
        scene->addChild(p);
        frames(90);
        std::vector<float> state;
        for (const auto& q : p->getParticles())
            state.insert(state.end(),
                         {q.pos.x, q.pos.y, q.dir.x, q.size, q.rotation, q.timeToLive, q.color.a});
        p->removeFromParent();
        return state;
    };
    // The first seeding finds out what the sequence yields first; the second rewinds it. If the
    // particles drew from this generator during the run, the next value would no longer be the
    // expected one.
    srand48(1234);
    double expected = drand48();
    srand48(1234);
    std::vector<float> a = run(7);
    EXPECT_EQ(drand48(), expected) << "particles must not draw from the game's generator";
    std::vector<float> b = run(7);
    std::vector<float> c = run(8);
    // Two empty states would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    // The floats are compared exactly, so the same seed has to repeat each calculation and not
    // just come close.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, DrawsTexturedQuadsWithTheFileBlend) {
    RecordingRenderer rec;
    Director::getInstance()->setRenderer(&rec);
    ParticleSystemQuad* p = emitter(3, 10, 0, entry("emissionRate", 60));
    p->setPosition(200, 100);
    p->setScale(2);
    scene->addChild(p);
    frames(10);
    Director::getInstance()->render();
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].textureName, "armature/yanwu.png");
    EXPECT_EQ(rec.draws[0].blend, BlendMode::Additive);
    // The limit of 3 particles at six vertices each gives 18.
    ASSERT_EQ(rec.draws[0].vertices.size(), 18u);
    // Size 16 growing to 32 over 10 s, doubled by the emitter's scale: a little over 32 wide.
    const auto& v = rec.draws[0].vertices;
    // Vertices 0 and 1 span one horizontal edge. At 60 ticks a second the oldest particle is about
    // 0.17 seconds old, so its size is near 16 + 16 * 0.017 = 16.3, and doubled about 32.5.
    float w = v[1].x - v[0].x;
    EXPECT_GT(w, 32);
    EXPECT_LT(w, 34);
    EXPECT_NEAR((v[0].x + v[1].x) / 2, 200, 1e-3);
    EXPECT_EQ(v[0].color.r, 255);
    // A green of 0.5 is 127.5 on the 255 scale; the tolerance covers rounding and the slight fade
    // since birth.
    EXPECT_NEAR(v[0].color.g, 128, 2);
}

TEST_F(ParticleTest, TheBuiltSmokeTrailLoads) {
    std::string pack = testsupport::assetPack();
    // Replaces the temporary directory with the built assets, so this test reads the real emitter
    // file. It is skipped when the pack lacks that file.
    FileUtils::setAssetRoot(pack);
    if (!FileUtils::exists("armature/ani_yanwu.plist"))
        GTEST_SKIP() << "asset pack has no armature/ani_yanwu.plist";
    ParticleSystemQuad* p = ParticleSystemQuad::create("armature/ani_yanwu.plist");
    EXPECT_GT(p->getTotalParticles(), 0);
    p->setPositionType(ParticleSystem::PositionType::GROUPED);
    p->setTotalParticles(5);
    scene->addChild(p);
    frames(120);
    EXPECT_GT(p->getParticleCount(), 0);
    EXPECT_LE(p->getParticleCount(), 5);
    // The emitter file could load while naming an image that is not in the pack, so the resolved
    // texture path is checked as well.
    EXPECT_TRUE(FileUtils::exists(p->getTextureName())) << p->getTextureName();
}
