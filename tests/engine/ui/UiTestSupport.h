// Shared pieces of the ui tests: a temporary asset root, a renderer that records what it is
// asked to draw, touch input through the director, and a clean engine state per test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "ui/SceneReader.h"

namespace uitest {

// A fresh asset root under the temporary folder, removed afterwards.
class TempAssets {
public:
    TempAssets() {
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base && *base ? base : "/tmp") + "/qv-ui-XXXXXX";
        if (char* made = ::mkdtemp(templ.data())) root_ = made;
        previous_ = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(root_);
    }
    ~TempAssets() {
        qv::FileUtils::setAssetRoot(previous_);
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(root_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::string previous_;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        id_ = qv::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { qv::removeLogSink(id_); }
    int countContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// Keeps every triangle it is asked to draw.
class RecordingRenderer : public qv::NullRenderer {
public:
    void drawTriangles(const qv::Texture* t, const qv::Vertex* v, int count, qv::BlendMode b) override {
        qv::NullRenderer::drawTriangles(t, v, count, b);
        vertices.insert(vertices.end(), v, v + count);
        textures.push_back(t);
    }
    std::vector<qv::Vertex> vertices;
    std::vector<const qv::Texture*> textures;
};

// Every test starts with no scene, no listeners, no cached frames and no reported files.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean() {
        qv::Director::reset();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::TextureCache::purge();
        qv::ui::SceneReader::clearReported();
    }

    // Puts `content` into a new running scene.
    static qv::Scene* run(qv::Node* content) {
        qv::Scene* s = qv::Scene::create();
        s->addChild(content);
        qv::Director::getInstance()->runWithScene(s);
        return s;
    }

    static void touch(qv::InputEvent::Kind kind, float x, float y) {
        qv::InputEvent e{};
        e.kind = kind;
        e.location = qv::Vec2(x, y);
        qv::Director::getInstance()->queueInput(e);
        qv::Director::getInstance()->tick();
    }
    static void tap(float x, float y) {
        touch(qv::InputEvent::Kind::TouchBegin, x, y);
        touch(qv::InputEvent::Kind::TouchEnd, x, y);
    }
};

}  // namespace uitest
