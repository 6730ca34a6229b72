// Every picture the art tool made for the built pack shows something: no sheet frame and no
// image comes out as an empty, fully transparent rectangle (as a template that draws only a
// missing label would).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/FileUtils.h"
#include "render/Image.h"
#include "storage/PlistReader.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// True when some pixel of the rectangle is not fully transparent.
bool drawsSomething(const qv::Image& img, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h && y < img.height; ++y)
        for (int x = x0; x < x0 + w && x < img.width; ++x)
            if (img.pixels[(size_t(y) * img.width + x) * 4 + 3] > 0) return true;
    return false;
}

class PackArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = QUORVEX_ASSET_DIR;
        stamp_ = readAll(root_ / ".artgen-stamp");
        if (stamp_.empty()) GTEST_SKIP() << "the asset pack has no generated art";
        qv::FileUtils::setAssetRoot(root_.string());
    }
    void TearDown() override { qv::FileUtils::setAssetRoot(""); }

    // The generator's own files: one line per file, a hash, a space, the path.
    std::vector<std::string> ownFiles(const std::string& ext) const {
        std::vector<std::string> out;
        std::istringstream in(stamp_);
        std::string line;
        while (std::getline(in, line)) {
            size_t sp = line.find(' ');
            if (sp == std::string::npos) continue;
            std::string path = line.substr(sp + 1);
            if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
                out.push_back(path);
        }
        return out;
    }

    fs::path root_;
    std::string stamp_;
};

TEST_F(PackArtTest, EverySheetFrameDrawsSomething) {
    int frames = 0;
    for (const auto& plist : ownFiles(".plist")) {
        qv::ValueMap root = qv::PlistReader::readDictionary(plist);
        auto fr = root.find("frames");
        auto meta = root.find("metadata");
        if (fr == root.end() || meta == root.end()) continue;  // an emitter without frames
        std::string dir = plist.substr(0, plist.rfind('/') + 1);
        std::string texture = dir + meta->second.asValueMap().at("textureFileName").asString();
        qv::Image sheet;
        ASSERT_TRUE(sheet.loadAsset(texture)) << texture;
        for (const auto& [name, v] : fr->second.asValueMap()) {
            int x = 0, y = 0, w = 0, h = 0;
            std::string rect = v.asValueMap().at("frame").asString();
            ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4)
                << plist << " " << name;
            EXPECT_TRUE(drawsSomething(sheet, x, y, w, h)) << plist << ": frame " << name << " is empty";
            ++frames;
        }
    }
    EXPECT_GT(frames, 100);
}

TEST_F(PackArtTest, EveryImageDrawsSomething) {
    for (const auto& png : ownFiles(".png")) {
        qv::Image img;
        ASSERT_TRUE(img.loadAsset(png)) << png;
        EXPECT_TRUE(drawsSomething(img, 0, 0, img.width, img.height)) << png << " is empty";
    }
}

}  // namespace
