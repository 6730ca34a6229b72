// Pictures with text in both languages: each drawn label of the manifests, Chinese and English,
// fits its picture at a size that still reads. The templates shrink a label until it fits (down
// to 8 px); a label that had to shrink below the limit is a text to shorten.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "artgen/ArtGenerator.h"
#include "artgen/ArtManifest.h"
#include "artgen/ArtTemplates.h"
#include "artgen/ArtText.h"

namespace {

// The size the template draws the label at (the first text of the picture), 0 when none.
int labelPx(const artgen::ImageSpec& s, artgen::ArtText& text) {
    const std::string svg = artgen::templateSvg(s, text);
    static const std::regex size("<text[^>]*font-size=\"([0-9]+)\"");
    std::smatch m;
    return std::regex_search(svg, m, size) ? std::stoi(m[1]) : 0;
}

// The smallest size that reads on a TV across the room, and how far English may shrink below the
// Chinese of the same picture.
constexpr int kMinPx = 12;
constexpr double kMinShare = 0.6;

TEST(PictureTextFitTest, EveryDrawnLabelFitsItsPictureInBothLanguages) {
    artgen::ArtText text(artgen::ArtgenOptions().font);
    ASSERT_TRUE(text.usable());
    artgen::Manifest m = artgen::loadManifests(std::string(QUORVEX_SOURCE_DIR) + "/assets/art");
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    int checked = 0;
    auto check = [&](const artgen::ImageSpec& s) {
        if (s.labelEn.empty()) return;
        artgen::ImageSpec en = s;
        en.label = s.labelEn;
        en.pictogramLabel = s.label;
        const int zh = labelPx(s, text), px = labelPx(en, text);
        if (zh == 0 && px == 0) return;  // a pictogram button: the label is not drawn
        ++checked;
        EXPECT_GE(zh, kMinPx) << s.path << ": \"" << s.label << "\" shrinks to " << zh << " px";
        EXPECT_GE(px, kMinPx) << s.path << ": \"" << s.labelEn << "\" shrinks to " << px << " px";
        EXPECT_GE(px, zh * kMinShare)
            << s.path << ": \"" << s.labelEn << "\" shrinks to " << px << " px, the Chinese is " << zh;
    };
    for (const auto& s : m.images) check(s);
    for (const auto& sh : m.sheets)
        for (const auto& f : sh.frames) check(f);
    EXPECT_GT(checked, 0);
}

}  // namespace
