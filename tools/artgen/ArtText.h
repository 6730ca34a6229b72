// ArtText: the project's TrueType font registered for pango (and so for the text of the SVG
// sources), and UTF-8 text (Chinese included) rendered with it into canvases for the glyphs of
// bitmap fonts. Only that font is known, so the art does not change with the fonts installed.
// Works without a display. When the font cannot be opened, usable() is false and every call
// gives an empty canvas, so the rest of the art still comes out.
#pragma once
#include <string>

#include "artgen/ArtCanvas.h"

namespace artgen {

struct GlyphMetrics {
    int ascent = 0;      // pixels above the baseline
    int lineHeight = 0;  // recommended line distance
};

class ArtText {
public:
    explicit ArtText(std::string fontFile);
    ~ArtText();
    ArtText(const ArtText&) = delete;
    ArtText& operator=(const ArtText&) = delete;

    bool usable() const { return ok_; }
    const std::string& fontFile() const { return file_; }
    // The font's family name, for font-family in SVG text ("sans-serif" when none).
    const std::string& family() const { return family_; }

    // Text of `pixelSize` in colour `c` with a dark outline of `outline` pixels (0: none).
    ArtCanvas render(const std::string& text, int pixelSize, const RGBA& c, int outline);
    // Width and height `render` would give without outline.
    bool measure(const std::string& text, int pixelSize, int& w, int& h);
    GlyphMetrics metrics(int pixelSize);

private:
    std::string file_;
    std::string family_ = "sans-serif";
    bool ok_ = false;
    void* fontMap_ = nullptr;  // PangoFontMap
};

}  // namespace artgen
