// ArtCanvas: an RGBA8 picture (top row first, straight alpha) as the SVG renderer and the glyph
// baker hand it over, and the few colour helpers the SVG templates use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, not premultiplied
};

RGBA rgb(int r, int g, int b, int a = 255);
// "#rrggbb" or "#rrggbbaa"; false when the text is not of that shape.
bool parseColor(const std::string& text, RGBA& out);
RGBA mix(const RGBA& a, const RGBA& b, float t);
RGBA lighter(const RGBA& c, float amount);  // towards white
RGBA darker(const RGBA& c, float amount);   // towards black
RGBA withAlpha(const RGBA& c, float a);
// "#rrggbb" (the alpha is left to an opacity attribute).
std::string hexColor(const RGBA& c);

class ArtCanvas {
public:
    ArtCanvas() = default;
    ArtCanvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t>& pixels() { return px_; }

    // Copies another canvas over this one at (x, y) (source-over), or replaces the pixels.
    void draw(const ArtCanvas& src, int x, int y);
    void copy(const ArtCanvas& src, int x, int y);

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

}  // namespace artgen
