// ArtText: UTF-8 text (Chinese included) rendered with a TrueType font into canvases, for the
// labels on placeholder images and the glyphs of bitmap fonts. Works without a display. When the
// font cannot be opened every call gives an empty canvas, so the rest of the art still comes out.
#pragma once
#include <map>
#include <string>

#include "artgen/ArtCanvas.h"

typedef struct _TTF_Font TTF_Font;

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

    bool usable();
    const std::string& fontFile() const { return file_; }

    // Text in colour `c` with a dark outline of `outline` pixels (0: none).
    ArtCanvas render(const std::string& text, int pointSize, const RGBA& c, int outline);
    // Width and height `render` would give without outline.
    bool measure(const std::string& text, int pointSize, int& w, int& h);
    GlyphMetrics metrics(int pointSize);
    // The largest size up to `maxPoint` (at least 6) whose text fits into w x h.
    int fitSize(const std::string& text, int maxPoint, int w, int h);

private:
    TTF_Font* font(int pointSize, int outline);

    std::string file_;
    bool initDone_ = false;
    bool initOk_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

}  // namespace artgen
