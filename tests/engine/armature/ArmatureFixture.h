// Common set-up of the armature tests: a fresh director with a recording renderer, empty caches,
// a running scene and a temporary asset root holding a small sprite sheet and animation files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Skin.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "support/TestSupport.h"

// Remembers every textured quad it is asked to draw.
class QuadRecorder : public qv::NullRenderer {
public:
    // One recorded draw call: the texture name, empty when no texture was given, and a copy of its
    // vertices. The extent helpers start from v[0] and widen from there, so they need at least one
    // vertex.
    struct Quad {
        std::string texture;
        std::vector<qv::Vertex> v;
        float minX() const {
            float m = v[0].x;
            for (auto& p : v) m = std::min(m, p.x);
            return m;
        }
        float maxX() const {
            float m = v[0].x;
            for (auto& p : v) m = std::max(m, p.x);
            return m;
        }
        float minY() const {
            float m = v[0].y;
            for (auto& p : v) m = std::min(m, p.y);
            return m;
        }
        float maxY() const {
            float m = v[0].y;
            for (auto& p : v) m = std::max(m, p.y);
            return m;
        }
        float midX() const { return (minX() + maxX()) / 2; }
        float midY() const { return (minY() + maxY()) / 2; }
        float width() const { return maxX() - minX(); }
    };
    // Drops the draws of the frame before, so quads holds only what was drawn since the latest
    // beginFrame.
    void beginFrame(const qv::Color4B& c) override {
        NullRenderer::beginFrame(c);
        quads.clear();
    }
    // The vertices are copied out of the caller's array, so a record stays readable after that
    // array is reused or freed. One call makes one Quad, even when count covers several triangles.
    void drawTriangles(const qv::Texture* t, const qv::Vertex* v, int count, qv::BlendMode b) override {
        NullRenderer::drawTriangles(t, v, count, b);
        quads.push_back({t ? t->name : "", std::vector<qv::Vertex>(v, v + count)});
    }
    std::vector<Quad> quads;
};

// The sheet: "a.png" 8 x 8, "b.png" 8 x 8, "c.png" 16 x 8.
inline const char* kSheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
<key>b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>
<key>c.png</key><dict><key>frame</key><string>{{0,8},{16,8}}</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)";

// One armature with a body and a child blade bone, and movements for the timing tests.
inline const char* kHeroJson = R"({
  "name": "hero",
  "contentSize": [100, 80],
  "textures": ["sheet.plist"],
  "bones": [
    {"name": "body", "x": 0, "y": 10, "displays": ["a.png"]},
    {"name": "moto_14", "parent": "body", "x": 20, "y": 0, "z": 1, "displays": ["a.png", "b.png"]}
  ],
  "movements": [
    {"name": "walk", "duration": 10, "loop": true,
     "frames": {"body": [{"frame": 0, "x": 0}, {"frame": 10, "x": 10}]},
     "events": [{"frame": 3, "name": "step", "bone": "body"}]},
    {"name": "attack_1", "duration": 30,
     "events": [{"frame": 29, "name": "last"}, {"frame": 0, "name": "first"},
                {"frame": 10, "name": "attack-1", "bone": "moto_14"}, {"frame": 11, "name": "attack-1b", "bone": "moto_14"}]},
    {"name": "fast", "duration": 30, "speed": 2},
    {"name": "one", "duration": 1},
    {"name": "swap", "duration": 20,
     "frames": {"moto_14": [{"frame": 0, "display": 0}, {"frame": 10, "display": 1, "z": -1}]}},
    {"name": "blended", "duration": 10, "blend": 4}
  ]
})";

// Base of the armature tests. SetUp clears the state shared through singletons before it builds a
// scene, and TearDown clears it again, so no test sees another's armatures, frames or textures.
class ArmatureTest : public ::testing::Test {
protected:
    // The caches are emptied before the asset root moves to the temporary directory, so nothing
    // loaded from an earlier root can answer for a file of the same name.
    void SetUp() override {
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(&renderer);
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::FileUtils::setAssetRoot(assets.path());
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
        assets.write("armature/sheet.plist", kSheetPlist);
        // Opaque white RGBA pixels, 16 x 16, just large enough for the sheet: c.png starts at
        // (0,8) and is 16 x 8, so it ends at (16,16).
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        ASSERT_TRUE(qv::writePng(assets.path() + "/armature/sheet.png", 16, 16, px.data()));
        assets.write("armature/hero.ExportJson", kHeroJson);
        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
    }
    // The director keeps a pointer to the renderer member, so it is set to null here, while the
    // fixture still exists. The instance is asked for again after reset instead of being kept in a
    // variable.
    void TearDown() override {
        qv::removeLogSink(sink);
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::armature::ArmatureDataManager::getInstance()->clear();
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }

    // The hero armature, loaded and added to the running scene at (400, 240).
    qv::armature::Armature* hero() {
        // Tests call hero() more than once, so adding a file that is already loaded must return
        // true as well.
        EXPECT_TRUE(qv::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "armature/hero.ExportJson"));
        auto* a = qv::armature::Armature::create("hero");
        a->setPosition(400, 240);
        scene->addChild(a);
        return a;
    }
    // Records the events of an armature as text lines "<tick> frame <name> <origin> <current>"
    // and "<tick> move <type> <movement>".
    void record(qv::armature::Armature* a, const std::string& tag = "") {
        // The handler reads tick_ when the event arrives, not when record() is called. Frame lines
        // also end in " @" and the bone's name. A later setFrameEventCallFunc replaces this
        // handler, which tests use to record only movements.
        a->getAnimation()->setFrameEventCallFunc(
            [this, tag](qv::armature::Bone* b, const std::string& n, int o, int c) {
                events.push_back(tag + std::to_string(tick_) + " frame " + n + " " + std::to_string(o) + " " +
                                 std::to_string(c) + " @" + b->getName());
            });
        // With tag "b", a movement event of type 0 for "one" in the first tick becomes "b1 move 0
        // one".
        a->getAnimation()->setMovementEventCallFunc(
            [this, tag](qv::armature::Armature*, qv::armature::MovementEventType t, const std::string& id) {
                events.push_back(tag + std::to_string(tick_) + " move " + std::to_string((int)t) + " " + id);
            });
    }
    // tick_ goes up before the director runs, so events of the first tick carry 1. Calling the
    // director's tick() directly leaves the count as it is.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            ++tick_;
            qv::Director::getInstance()->tick();
        }
    }
    void render() { qv::Director::getInstance()->render(); }
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    int countLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    // Owned by the fixture; the director only gets its address.
    QuadRecorder renderer;
    testsupport::TempDir assets;
    // Set by SetUp and handed to the director; the fixture does not delete it.
    qv::Scene* scene = nullptr;
    std::vector<std::string> logLines;
    std::vector<std::string> events;
    int sink = 0;
    int tick_ = 0;
};
