// The Android launcher art the art tool renders from android/art: every picture of its table at
// its size, the banner's name drawn on it (its text colour over a good share of the picture), and
// a missing source named rather than skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "artgen/ArtAndroid.h"
#include "artgen/ArtGenerator.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

const std::string kSvg = std::string(QUORVEX_SOURCE_DIR) + "/android/art";

TEST(AndroidArt, RendersEveryPictureAtItsSize) {
    testsupport::TempDir res;
    std::vector<std::string> errors;
    ASSERT_TRUE(artgen::renderAndroidArt(kSvg, res.path(), artgen::ArtgenOptions().font, errors))
        << (errors.empty() ? "" : errors.front());
    for (const artgen::AndroidArt& a : artgen::androidArtTable()) {
        qv::Image image;
        ASSERT_TRUE(image.loadFile(res.path() + "/" + a.target)) << a.target;
        EXPECT_EQ(image.width, a.width) << a.target;
        EXPECT_EQ(image.height, a.height) << a.target;
    }
    // The banner's white lettering: without the name (a font that failed) hardly a pixel is white.
    qv::Image banner;
    ASSERT_TRUE(banner.loadFile(res.path() + "/drawable-xhdpi/banner.png"));
    int white = 0;
    for (size_t i = 0; i + 3 < banner.pixels.size(); i += 4)
        if (banner.pixels[i] > 240 && banner.pixels[i + 1] > 240 && banner.pixels[i + 2] > 240) ++white;
    EXPECT_GT(white, 320 * 180 / 20) << "the game's name is not on the banner";
}

TEST(AndroidArt, AMissingSourceIsNamed) {
    testsupport::TempDir svg, res;
    std::vector<std::string> errors;
    EXPECT_FALSE(artgen::renderAndroidArt(svg.path(), res.path(), artgen::ArtgenOptions().font, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("icon.svg"), std::string::npos) << errors.front();
}

}  // namespace
