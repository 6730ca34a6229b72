// Common set-up of the scene tests: a fresh director, empty caches, a running scene and a
// temporary asset root holding a small generated sprite sheet.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "engine/storage/TempFolder.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::Director::reset();
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qv::FileUtils::setAssetRoot(assets.path());
        scene = qv::Scene::create();
        qv::Director::getInstance()->runWithScene(scene);
        sink = qv::addLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        qv::removeLogSink(sink);
        qv::Director::getInstance()->setRenderer(nullptr);
        qv::Director::reset();
        qv::TextureCache::purge();
        qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }

    // A w x h image whose pixel (x, y) has red = x, green = y, blue 255, alpha 255.
    void writeCoordinateImage(const std::string& name, int w, int h) {
        std::vector<uint8_t> px((size_t)w * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[((size_t)y * w + x) * 4];
                p[0] = (uint8_t)x;
                p[1] = (uint8_t)y;
                p[2] = 255;
                p[3] = 255;
            }
        ASSERT_TRUE(qv::writePng(assets.file(name), w, h, px.data()));
    }
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(assets.file(name), std::ios::binary) << text;
    }
    int countLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    TempFolder assets;
    qv::Scene* scene = nullptr;
    std::vector<std::string> logLines;
    int sink = 0;
};
