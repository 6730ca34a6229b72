// ArtCanvas: an RGBA8 picture (top row first) with the few anti-aliased shapes the placeholder
// painter needs. Shapes are described by signed distance functions so edges come out smooth and
// identical on every run.
#pragma once
#include <cstdint>
#include <functional>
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

class ArtCanvas {
public:
    ArtCanvas() = default;
    ArtCanvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t>& pixels() { return px_; }

    // Paints colour `c` over pixel (x, y) with coverage `cover` (source-over).
    void blend(int x, int y, const RGBA& c, float cover = 1.0f);
    // Every pixel of the box whose centre is inside the shape; sdf(x, y) < 0 inside.
    // `paint(x, y)` gives the colour at that point.
    void fillShape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf,
                   const std::function<RGBA(float, float)>& paint);

    void fillRect(float x, float y, float w, float h, const RGBA& c);
    void fillRoundRect(float x, float y, float w, float h, float radius, const RGBA& top, const RGBA& bottom);
    void strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, const RGBA& c);
    void fillEllipse(float cx, float cy, float rx, float ry, const RGBA& c);
    void fillCircle(float cx, float cy, float r, const RGBA& c) { fillEllipse(cx, cy, r, r, c); }
    void strokeCircle(float cx, float cy, float r, float thickness, const RGBA& c);
    void line(float x0, float y0, float x1, float y1, float thickness, const RGBA& c);
    // Convex or concave polygon (even-odd), points as x0, y0, x1, y1, ...
    void fillPolygon(const std::vector<float>& xy, const RGBA& c);
    // Radial glow: colour c at the centre fading to transparent at radius r.
    void glow(float cx, float cy, float r, const RGBA& c);

    // Copies another canvas over this one at (x, y) (source-over), or replaces the pixels.
    void draw(const ArtCanvas& src, int x, int y);
    void copy(const ArtCanvas& src, int x, int y);

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

}  // namespace artgen
