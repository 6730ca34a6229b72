// The scene backdrops of the built pack: every road-map layer that scrolls joins its next copy
// without a seam, the six scenes of the campaign look different from each other, and a task
// whose name says night rides a road at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "render/Image.h"
#include "storage/PlistReader.h"

namespace {

// Mean colour distance (alpha-weighted RGB and alpha, 0..255) between two pixel columns.
double columnDistance(const qv::Image& img, int a, int b) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* p = &img.pixels[(size_t(y) * img.width + a) * 4];
        const uint8_t* q = &img.pixels[(size_t(y) * img.width + b) * 4];
        double d = std::fabs(double(p[3]) - q[3]);
        for (int k = 0; k < 3; ++k) d += std::fabs(p[k] * p[3] / 255.0 - q[k] * q[3] / 255.0);
        sum += d / 4;
    }
    return sum / img.height;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean meanColour(const qv::Image& img) {
    Mean m;
    double n = 0;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        double a = img.pixels[i + 3] / 255.0;
        m.r += img.pixels[i] * a;
        m.g += img.pixels[i + 1] * a;
        m.b += img.pixels[i + 2] * a;
        n += a;
    }
    if (n > 0) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

class SceneArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        if (!qv::FileUtils::exists("map/scene1_4.png")) GTEST_SKIP() << "asset pack has no scene pictures";
    }
    void TearDown() override { qv::FileUtils::setAssetRoot(""); }
};

TEST_F(SceneArtTest, ScrollingLayersJoinTheirNextCopyWithoutASeam) {
    // remote layer, far buildings, road: each is drawn again one layer width further on
    for (int scene = 1; scene <= 6; ++scene)
        for (int layer : {2, 3, 4}) {
            std::string file = "map/scene" + std::to_string(scene) + "_" + std::to_string(layer) + ".png";
            qv::Image img;
            ASSERT_TRUE(img.loadAsset(file)) << file;
            ASSERT_EQ(img.width, 1280) << file;
            // The step from the last column to the first is one the picture makes inside as well:
            // no larger than the steps at its own edges of buildings, stripes and shapes.
            double seam = columnDistance(img, img.width - 1, 0);
            std::vector<double> steps;
            for (int x = 0; x + 1 < img.width; ++x) steps.push_back(columnDistance(img, x, x + 1));
            std::sort(steps.begin(), steps.end());
            double edge = steps[steps.size() * 97 / 100];
            EXPECT_LE(seam, edge * 1.5 + 2) << file << ": seam " << seam << ", edges inside up to " << edge;
        }
}

TEST_F(SceneArtTest, EachSceneHasItsOwnLook) {
    // sky, buildings and road of every scene differ from those of every other scene
    for (int layer : {1, 3, 4}) {
        Mean m[6];
        for (int scene = 1; scene <= 6; ++scene) {
            std::string file = "map/scene" + std::to_string(scene) + "_" + std::to_string(layer) + ".png";
            qv::Image img;
            ASSERT_TRUE(img.loadAsset(file)) << file;
            m[scene - 1] = meanColour(img);
        }
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b) {
                double d =
                    std::fabs(m[a].r - m[b].r) + std::fabs(m[a].g - m[b].g) + std::fabs(m[a].b - m[b].b);
                EXPECT_GT(d, 12) << "layer " << layer << ": scenes " << a + 1 << " and " << b + 1
                                 << " look alike";
            }
    }
}

double luminance(const std::string& file) {
    qv::Image img;
    if (!img.loadAsset(file)) return -1;
    Mean m = meanColour(img);
    return 0.3 * m.r + 0.59 * m.g + 0.11 * m.b;
}

TEST_F(SceneArtTest, TasksWhoseNamesSayNightRideARoadAtNight) {
    qv::ValueMap tasks = qv::PlistReader::readDictionary("setting/task.xml");
    auto firstMap = [](const qv::ValueMap& task) {
        auto it = task.find("ROADMAP");
        std::string road = it == task.end() ? "" : it->second.asString();
        return road.size() >= 4 ? (road[0] - '0') * 10 + (road[1] - '0') : 0;
    };
    auto isNight = [](const qv::ValueMap& task) {
        auto intro = task.find("INTRO");
        return intro != task.end() && intro->second.asString().find("夜") != std::string::npos;
    };
    int night = 0;
    for (const auto& [key, v] : tasks) {
        const qv::ValueMap& task = v.asValueMap();
        if (key.size() < 6 || !isNight(task)) continue;
        ++night;
        // the day road of the same scene ("TASK" + scene + task): the map of a task there by day
        int day = 0;
        for (const auto& [other, ov] : tasks)
            if (!day && other.compare(0, 5, key, 0, 5) == 0 && !isNight(ov.asValueMap()))
                day = firstMap(ov.asValueMap());
        ASSERT_NE(day, 0) << key << ": no task of its scene by day";
        const int m = firstMap(task);
        auto intro = task.find("INTRO");
        EXPECT_NE(m, day) << key << " (" << intro->second.asString() << ") rides the day road";
        for (int layer : {1, 4}) {
            const std::string suffix = "_" + std::to_string(layer) + ".png";
            double dark = luminance("map/scene" + std::to_string(m) + suffix);
            double light = luminance("map/scene" + std::to_string(day) + suffix);
            ASSERT_GE(dark, 0) << key << ": no picture for map " << m;
            EXPECT_LT(dark, light * 0.6)
                << key << ": layer " << layer << " of map " << m << " is no darker than the day's";
        }
    }
    EXPECT_GE(night, 2);  // 1-4 and 2-1 at least
}

}  // namespace
