#include "artgen/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

float roundBoxSdf(float px, float py, float cx, float cy, float hw, float hh, float r) {
    r = std::min(r, std::min(hw, hh));
    float qx = std::fabs(px - cx) - (hw - r);
    float qy = std::fabs(py - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

RGBA rgb(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

bool parseColor(const std::string& text, RGBA& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = hi * 16 + lo;
    }
    out = rgb(v[0], v[1], v[2], v[3]);
    return true;
}

RGBA mix(const RGBA& a, const RGBA& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
RGBA lighter(const RGBA& c, float amount) { return mix(c, RGBA{1, 1, 1, c.a}, amount); }
RGBA darker(const RGBA& c, float amount) { return mix(c, RGBA{0, 0, 0, c.a}, amount); }
RGBA withAlpha(const RGBA& c, float a) { return {c.r, c.g, c.b, a}; }

ArtCanvas::ArtCanvas(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), px_(size_t(w_) * size_t(h_) * 4, 0) {}

void ArtCanvas::blend(int x, int y, const RGBA& c, float cover) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float sa = clamp01(c.a * cover);
    if (sa <= 0) return;
    uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](float s, uint8_t d) {
        return oa > 0 ? (s * sa + (d / 255.0f) * da * (1 - sa)) / oa : 0.0f;
    };
    p[0] = toByte(ch(c.r, p[0]));
    p[1] = toByte(ch(c.g, p[1]));
    p[2] = toByte(ch(c.b, p[2]));
    p[3] = toByte(oa);
}

void ArtCanvas::fillShape(float x0, float y0, float x1, float y1,
                          const std::function<float(float, float)>& sdf,
                          const std::function<RGBA(float, float)>& paint) {
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float cover = clamp01(0.5f - sdf(px, py));
            if (cover > 0) blend(x, y, paint(px, py), cover);
        }
    }
}

void ArtCanvas::fillRect(float x, float y, float w, float h, const RGBA& c) {
    fillRoundRect(x, y, w, h, 0, c, c);
}

void ArtCanvas::fillRoundRect(float x, float y, float w, float h, float radius, const RGBA& top,
                              const RGBA& bottom) {
    if (w <= 0 || h <= 0) return;
    float cx = x + w / 2, cy = y + h / 2;
    fillShape(
        x, y, x + w, y + h,
        [&](float px, float py) { return roundBoxSdf(px, py, cx, cy, w / 2, h / 2, radius); },
        [&](float, float py) { return mix(top, bottom, clamp01((py - y) / h)); });
}

void ArtCanvas::strokeRoundRect(float x, float y, float w, float h, float radius, float thickness,
                                const RGBA& c) {
    if (w <= 0 || h <= 0) return;
    float cx = x + w / 2, cy = y + h / 2, t = thickness / 2;
    fillShape(
        x, y, x + w, y + h,
        [&](float px, float py) {
            return std::fabs(roundBoxSdf(px, py, cx, cy, w / 2 - t, h / 2 - t, std::max(radius - t, 0.0f))) -
                   t;
        },
        [&](float, float) { return c; });
}

void ArtCanvas::fillEllipse(float cx, float cy, float rx, float ry, const RGBA& c) {
    if (rx <= 0 || ry <= 0) return;
    float k = std::min(rx, ry);
    fillShape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [&](float px, float py) {
            float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return (std::sqrt(dx * dx + dy * dy) - 1.0f) * k;
        },
        [&](float, float) { return c; });
}

void ArtCanvas::strokeCircle(float cx, float cy, float r, float thickness, const RGBA& c) {
    float t = thickness / 2;
    fillShape(
        cx - r - t, cy - r - t, cx + r + t, cy + r + t,
        [&](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - t; },
        [&](float, float) { return c; });
}

void ArtCanvas::line(float x0, float y0, float x1, float y1, float thickness, const RGBA& c) {
    float t = thickness / 2;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    fillShape(
        std::min(x0, x1) - t, std::min(y0, y1) - t, std::max(x0, x1) + t, std::max(y0, y1) + t,
        [&](float px, float py) {
            float h = len2 > 0 ? clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0;
            return std::hypot(px - x0 - dx * h, py - y0 - dy * h) - t;
        },
        [&](float, float) { return c; });
}

void ArtCanvas::fillPolygon(const std::vector<float>& xy, const RGBA& c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minx = xy[0], maxx = xy[0], miny = xy[1], maxy = xy[1];
    for (size_t i = 0; i < n; ++i) {
        minx = std::min(minx, xy[2 * i]);
        maxx = std::max(maxx, xy[2 * i]);
        miny = std::min(miny, xy[2 * i + 1]);
        maxy = std::max(maxy, xy[2 * i + 1]);
    }
    fillShape(
        minx, miny, maxx, maxy,
        [&](float px, float py) {
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
                float ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
                float h = len2 > 0 ? clamp01(((px - ax) * ex + (py - ay) * ey) / len2) : 0;
                d = std::min(d, std::hypot(px - ax - ex * h, py - ay - ey * h));
                if (((ay > py) != (by > py)) && (px < (bx - ax) * (py - ay) / (by - ay) + ax))
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        [&](float, float) { return c; });
}

void ArtCanvas::glow(float cx, float cy, float r, const RGBA& c) {
    if (r <= 0) return;
    fillShape(
        cx - r, cy - r, cx + r, cy + r, [&](float px, float py) { return std::hypot(px - cx, py - cy) - r; },
        [&](float px, float py) {
            float t = clamp01(1.0f - std::hypot(px - cx, py - cy) / r);
            return withAlpha(c, c.a * t * t);
        });
}

void ArtCanvas::draw(const ArtCanvas& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy) {
        for (int sx = 0; sx < src.w_; ++sx) {
            const uint8_t* p = &src.px_[(size_t(sy) * src.w_ + sx) * 4];
            if (p[3] == 0) continue;
            blend(x + sx, y + sy, rgb(p[0], p[1], p[2], p[3]));
        }
    }
}

void ArtCanvas::copy(const ArtCanvas& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= h_) continue;
        for (int sx = 0; sx < src.w_; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= w_) continue;
            const uint8_t* p = &src.px_[(size_t(sy) * src.w_ + sx) * 4];
            std::copy(p, p + 4, &px_[(size_t(ty) * w_ + tx) * 4]);
        }
    }
}

}  // namespace artgen
