/*
 * Implements the colour helpers and the pixel canvas. Colours are floats from 0 to 1 and pixels
 * are bytes, with toByte as the way back from float to byte. Both canvas operations walk the
 * source pixels and skip those that land outside the target, so offsets may be negative or too
 * large.
 */
#include "artgen/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {
namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Rounds to nearest, so a byte divided by 255 comes back as the same byte.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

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
    // Reads one digit pair per turn: "#ff8000" fills v with 255, 128, 0 and leaves alpha at its
    // preset 255. out is written after the loop, so a bad digit leaves it unchanged.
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

std::string hexColor(const RGBA& c) {
    // Exactly '#', six digits and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", toByte(c.r), toByte(c.g), toByte(c.b));
    return buf;
}

// Sizes below zero become 0. px_ is declared after w_ and h_, so it sees the clamped values.
ArtCanvas::ArtCanvas(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), px_(size_t(w_) * size_t(h_) * 4, 0) {}

void ArtCanvas::draw(const ArtCanvas& src, int ox, int oy) {
    for (int y = 0; y < src.h_; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= w_) continue;
            const uint8_t* s = &src.px_[(size_t(y) * src.w_ + x) * 4];
            uint8_t* d = &px_[(size_t(ty) * w_ + tx) * 4];
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            // Straight alpha needs the weighted sum divided by the resulting alpha; where both
            // pixels are fully transparent that alpha is 0, and the colour is set to 0 instead.
            for (int k = 0; k < 3; ++k)
                d[k] = toByte(oa > 0 ? (s[k] / 255.0f * sa + d[k] / 255.0f * da * (1 - sa)) / oa : 0.0f);
            d[3] = toByte(oa);
        }
    }
}

// Alpha is replaced too, so transparent source pixels erase what was there.
void ArtCanvas::copy(const ArtCanvas& src, int ox, int oy) {
    for (int y = 0; y < src.h_; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= w_) continue;
            std::copy_n(&src.px_[(size_t(y) * src.w_ + x) * 4], 4, &px_[(size_t(ty) * w_ + tx) * 4]);
        }
    }
}

}  // namespace artgen
