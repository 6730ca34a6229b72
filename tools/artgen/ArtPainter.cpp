/*
 * Draws one picture for an ImageSpec. paintImage creates the canvas, settles the colour, hashes
 * the path into a seed and picks a painter by kind; most kinds then get their label drawn on top.
 * The painters keep no state between calls: they work on the canvas they are given, mostly in
 * fractions of its size, and later shapes cover earlier ones, so the order of calls is part of the
 * picture. What looks random comes from ArtRandom or the seed itself, so the same spec repeats the
 * same shapes.
 */
#include "artgen/ArtPainter.h"

#include <algorithm>
#include <cmath>

#include "artgen/ArtHash.h"

namespace artgen {
namespace {

const RGBA kInk = rgb(20, 16, 24);

// Used only when the spec names no colour. A "tile" also ends up at the palette, but tileStrip
// does not use the result.
RGBA defaultColor(const std::string& kind, const std::string& name) {
    if (kind == "rider") return rgb(40, 110, 230);
    if (kind == "enemy") return rgb(210, 50, 45);
    if (kind == "boss") return rgb(130, 50, 190);
    if (kind == "button") return rgb(230, 140, 30);
    if (kind == "panel") return rgb(24, 28, 44, 210);
    if (kind == "bullet") return rgb(255, 210, 60);
    if (kind == "effect") return rgb(255, 150, 40);
    if (kind == "bar") return rgb(70, 200, 80);
    if (kind == "frame") return rgb(250, 220, 120);
    if (kind == "background") return rgb(40, 50, 100);
    if (kind == "text") return rgb(255, 230, 90);
    // icons and unknown kinds: a hue from the name so neighbours differ
    static const RGBA palette[] = {rgb(60, 160, 200), rgb(200, 160, 50),  rgb(90, 180, 110),
                                   rgb(200, 90, 150), rgb(120, 120, 210), rgb(210, 110, 60)};
    // The divisor must equal the number of palette entries. Different names can still land on the
    // same colour.
    return palette[fnv1a(name) % 6];
}

// Centres one line of text on (cx, cy) within a box of maxW by maxH; maxPoint caps the font size.
void label(ArtCanvas& c, ArtText& text, const std::string& s, float cx, float cy, int maxW, int maxH,
           const RGBA& color, int maxPoint = 40) {
    if (s.empty() || maxW < 4 || maxH < 4) return;
    // The size handed to fitSize follows the box height between 6 and maxPoint: with the default
    // cap, a height of 60 gives 40, 20 gives 20 and 4 gives 6.
    int size = text.fitSize(s, std::min(maxPoint, std::max(6, maxH)), maxW - 2, maxH);
    // Text below size 12 goes without an outline.
    int outline = size >= 12 ? 1 : 0;
    ArtCanvas t = text.render(s, size, color, outline);
    if (t.width() == 0) return;
    c.draw(t, int(std::lround(cx - t.width() / 2.0f)), int(std::lround(cy - t.height() / 2.0f)));
}

// A standing figure: head, body, arms, legs. `bulk` widens it (bosses).
void figure(ArtCanvas& c, float x, float y, float w, float h, const RGBA& col, float bulk) {
    float cx = x + w / 2;
    // The tighter of width and height sets the scale. An enemy on a 64 x 64 image gets h = 55, so
    // unit = min(29.1, 13.1) = 13.1.
    float unit = std::min(w / (2.2f * bulk), h / 4.2f);
    float headR = unit * 0.55f;
    float headY = y + h * 0.08f + headR;
    RGBA dark = darker(col, 0.35f), skin = rgb(240, 200, 170);
    float bodyTop = headY + headR * 1.1f, bodyH = h * 0.42f, bodyW = unit * 1.1f * bulk;
    // Legs start a little above the lower edge of the body, which is painted later and hides the
    // joints. Feet end at 97 percent of the height.
    float legTop = bodyTop + bodyH * 0.92f, legLen = y + h * 0.97f - legTop;
    c.line(cx - bodyW * 0.25f, legTop, cx - bodyW * 0.45f, legTop + legLen, unit * 0.38f * bulk, dark);
    c.line(cx + bodyW * 0.25f, legTop, cx + bodyW * 0.45f, legTop + legLen, unit * 0.38f * bulk, dark);
    // The arms differ on purpose of pose: this one hangs to 80 percent of the body height, the
    // other reaches out at 45 percent.
    c.line(cx - bodyW * 0.55f, bodyTop + unit * 0.3f, cx - bodyW * 1.0f, bodyTop + bodyH * 0.8f,
           unit * 0.3f * bulk, col);
    c.line(cx + bodyW * 0.55f, bodyTop + unit * 0.3f, cx + bodyW * 1.05f, bodyTop + bodyH * 0.45f,
           unit * 0.3f * bulk, col);
    c.fillRoundRect(cx - bodyW / 2, bodyTop, bodyW, bodyH, unit * 0.35f, lighter(col, 0.15f), dark);
    c.fillCircle(cx, headY, headR, skin);
    c.strokeCircle(cx, headY, headR, std::max(1.0f, unit * 0.08f), kInk);
    // angry eyes
    c.line(cx - headR * 0.55f, headY - headR * 0.25f, cx - headR * 0.1f, headY, std::max(1.0f, headR * 0.15f),
           kInk);
    // Mirrors the stroke above. The inner ends sit lower than the outer ones, which gives the
    // frown.
    c.line(cx + headR * 0.55f, headY - headR * 0.25f, cx + headR * 0.1f, headY, std::max(1.0f, headR * 0.15f),
           kInk);
    // paintImage passes 1.5 for a boss and 1.0 for an enemy, so only the boss passes this test.
    if (bulk > 1.2f) {  // a boss wears horns
        c.fillPolygon({cx - headR * 0.9f, headY - headR * 0.5f, cx - headR * 0.5f, headY - headR * 0.9f,
                       cx - headR * 1.2f, headY - headR * 1.8f},
                      rgb(250, 220, 90));
        c.fillPolygon({cx + headR * 0.9f, headY - headR * 0.5f, cx + headR * 0.5f, headY - headR * 0.9f,
                       cx + headR * 1.2f, headY - headR * 1.8f},
                      rgb(250, 220, 90));
    }
}

void wheel(ArtCanvas& c, float cx, float cy, float r) {
    c.fillCircle(cx, cy, r, rgb(25, 25, 30));
    c.fillCircle(cx, cy, r * 0.55f, rgb(170, 175, 185));
    c.fillCircle(cx, cy, r * 0.2f, rgb(60, 60, 70));
}

void rider(ArtCanvas& c, float w, float h, const RGBA& col) {
    // Almost everything on the bike is measured in wheel radii, so this one value scales it. On a
    // 64 x 64 image, w = 64 and h = 55 give min(10.2, 11.0) = 10.2.
    float r = std::min(w * 0.16f, h * 0.2f);
    // One pixel is kept free below and beside the wheels.
    float wy = h - r - 1;
    float wx0 = r + 1, wx1 = w - r - 1;
    RGBA frame = darker(col, 0.3f);
    // bike body between the wheels
    c.fillPolygon({wx0, wy - r * 0.2f, wx0 + r * 0.8f, wy - r * 1.5f, wx1 - r * 0.6f, wy - r * 1.6f, wx1,
                   wy - r * 0.3f, wx1 - r * 1.2f, wy},
                  frame);
    c.fillRoundRect(wx0 + r * 0.6f, wy - r * 2.0f, (wx1 - wx0) * 0.55f, r * 0.7f, r * 0.3f,
                    lighter(col, 0.3f), col);
    c.line(wx1 - r * 0.8f, wy - r * 1.5f, wx1 - r * 0.4f, wy - r * 2.7f, std::max(1.5f, r * 0.2f),
           rgb(200, 200, 210));
    // Wheels come after the bike body so that they cover its corners at the axles.
    wheel(c, wx0, wy, r);
    wheel(c, wx1, wy, r);
    // rider leaning forward
    float hipX = w * 0.42f, hipY = wy - r * 2.0f;
    // The maximum keeps the shoulder at or below 22 percent of the height, leaving room for the
    // head. On a 64 x 64 image the lean alone would give y = 2.4, so 12.1 is used.
    float shX = w * 0.55f, shY = std::max(h * 0.22f, hipY - h * 0.38f);
    c.line(hipX, hipY, shX, shY, std::max(3.0f, r * 0.9f), col);
    // The arm ends just short of the tip of the light rod drawn above, so the hand appears to hold
    // it.
    c.line(shX, shY + r * 0.2f, wx1 - r * 0.5f, wy - r * 2.6f, std::max(2.0f, r * 0.35f), darker(col, 0.2f));
    c.line(hipX, hipY, hipX + r * 0.9f, wy - r * 0.6f, std::max(2.0f, r * 0.4f), darker(col, 0.4f));
    // The lower bounds here and on the limbs keep the rider visible when the image is tiny.
    float headR = std::max(3.0f, r * 0.6f);
    c.fillCircle(shX + headR * 0.4f, shY - headR * 0.9f, headR, lighter(col, 0.45f));
    c.strokeCircle(shX + headR * 0.4f, shY - headR * 0.9f, headR, std::max(1.0f, headR * 0.15f), kInk);
}

// Everything above 62 percent of the height is sky and skyline; sidewalk and road fill the rest.
void background(ArtCanvas& c, float w, float h, const RGBA& col, uint64_t seed) {
    c.fillRoundRect(0, 0, w, h * 0.62f, 0, darker(col, 0.5f), lighter(col, 0.25f));
    // Buildings and windows draw from one sequence, so adding or removing a single draw changes
    // everything to the right of it.
    ArtRandom rnd(seed);
    // skyline
    for (float x = 0; x < w;) {
        float bw = w * (0.05f + 0.06f * rnd.unit());
        // Heights run from 15 to 45 percent of the image, so roofs stay below the top 17 percent.
        float bh = h * (0.15f + 0.3f * rnd.unit());
        RGBA b = darker(col, 0.55f + 0.2f * rnd.unit());
        c.fillRect(x, h * 0.62f - bh, bw, bh, withAlpha(b, 1));
        // Windows use a fixed pixel grid of 9 x 12. Each grid position takes a random number
        // whether lit or not, so another image size also alters the buildings that follow.
        for (float wy = h * 0.62f - bh + 6; wy < h * 0.62f - 8; wy += 12)
            for (float wx = x + 4; wx < x + bw - 6; wx += 9)
                if (rnd.unit() < 0.45f) c.fillRect(wx, wy, 4, 5, rgb(250, 220, 120, 200));
        x += bw + 2;
    }
    // sidewalk, road with lane marks, kerb
    c.fillRect(0, h * 0.62f, w, h * 0.08f, rgb(150, 150, 155));
    c.fillRect(0, h * 0.70f, w, h * 0.30f, rgb(55, 55, 62));
    // The kerb line lies on the road's upper edge and must be painted after the road.
    c.fillRect(0, h * 0.70f, w, std::max(2.0f, h * 0.01f), rgb(230, 230, 230));
    for (float x = 10; x < w; x += w / 8)
        c.fillRect(x, h * 0.84f, w / 16, std::max(2.0f, h * 0.012f), rgb(250, 210, 60));
}

void button(ArtCanvas& c, float w, float h, const RGBA& col) {
    float r = std::min(w, h) * 0.3f;
    // Reaches down to h while the face above it ends at h - 2, which leaves a dark rim of two
    // pixels at the bottom.
    c.fillRoundRect(1, 2, w - 2, h - 2, r, darker(col, 0.55f), darker(col, 0.55f));  // drop edge
    c.fillRoundRect(1, 1, w - 2, h - 3, r, lighter(col, 0.35f), darker(col, 0.15f));
    c.fillRoundRect(w * 0.08f, h * 0.08f, w * 0.84f, h * 0.35f, r * 0.7f,
                    withAlpha(rgb(255, 255, 255), 0.35f), withAlpha(rgb(255, 255, 255), 0.05f));
    c.strokeRoundRect(1, 1, w - 2, h - 3, r, std::max(1.0f, std::min(w, h) * 0.04f), darker(col, 0.5f));
}

void panel(ArtCanvas& c, float w, float h, const RGBA& col) {
    // The cap keeps large panels from getting very round corners: 400 x 300 would give 30 and gets
    // 16.
    float r = std::min(std::min(w, h) * 0.1f, 16.0f);
    // An opaque colour is lowered to 0.82 so the panel lets its background through; a colour that
    // is already translucent keeps its own alpha.
    RGBA base = col.a >= 0.99f ? withAlpha(col, 0.82f) : col;
    c.fillRoundRect(0, 0, w, h, r, lighter(base, 0.08f), darker(base, 0.2f));
    c.strokeRoundRect(1, 1, w - 2, h - 2, r, std::max(1.5f, std::min(w, h) * 0.015f),
                      rgb(150, 170, 220, 220));
}

// Paints only the border and its marks; the middle is left untouched.
void frame(ArtCanvas& c, float w, float h, const RGBA& col) {
    float t = std::max(2.0f, std::min(w, h) * 0.08f);
    float r = std::min(w, h) * 0.2f;
    c.strokeRoundRect(0, 0, w, h, r, t, col);
    // corner marks show where the nine-slice insets sit
    float m = std::min(w, h) * 0.25f;
    // The marks sit a quarter of the shorter side in from each edge, at 16 and 48 on a 64 x 64
    // image.
    for (float x : {m, w - m}) c.line(x, 0, x, t * 1.5f, 1, darker(col, 0.4f));
    for (float y : {m, h - m}) c.line(0, y, t * 1.5f, y, 1, darker(col, 0.4f));
}

void bar(ArtCanvas& c, float w, float h, const RGBA& col) {
    // Half the height as radius makes the ends full half circles.
    float r = h / 2;
    c.fillRoundRect(0, 0, w, h, r, lighter(col, 0.45f), darker(col, 0.3f));
    c.fillRoundRect(r * 0.5f, h * 0.12f, w - r, h * 0.3f, h * 0.15f, withAlpha(rgb(255, 255, 255), 0.4f),
                    withAlpha(rgb(255, 255, 255), 0.1f));
    c.strokeRoundRect(0, 0, w, h, r, std::max(1.0f, h * 0.08f), darker(col, 0.55f));
}

void bullet(ArtCanvas& c, float w, float h, const RGBA& col) {
    c.glow(w / 2, h / 2, std::max(w, h) / 2, withAlpha(col, 0.6f));
    // The body and its bright core shift step by step to the right of the centre, so the bullet
    // seems to fly right.
    c.fillEllipse(w * 0.55f, h / 2, w * 0.38f, h * 0.3f, col);
    c.fillEllipse(w * 0.62f, h / 2, w * 0.18f, h * 0.14f, rgb(255, 255, 240));
}

void effect(ArtCanvas& c, float w, float h, const RGBA& col, uint64_t seed) {
    float cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    c.glow(cx, cy, R, withAlpha(col, 0.8f));
    ArtRandom rnd(seed);
    // Gives a star of 8 to 12 points, fixed by the seed.
    int points = 8 + int(seed % 5);
    std::vector<float> star;
    for (int i = 0; i < points * 2; ++i) {
        float a = float(i) * 3.14159265f / points;
        // Odd corners are the notches at 35 percent of the radius; even ones are tips between 85
        // and 100 percent. Only the tips use up a random number.
        float rr = (i % 2 ? 0.35f : 0.85f + 0.15f * rnd.unit()) * R;
        star.push_back(cx + std::cos(a) * rr);
        star.push_back(cy + std::sin(a) * rr);
    }
    c.fillPolygon(star, withAlpha(lighter(col, 0.3f), 0.9f));
    c.fillCircle(cx, cy, R * 0.25f, rgb(255, 250, 220));
}

void tileStrip(ArtCanvas& c, const ImageSpec& s, ArtText& text) {
    for (int i = 0; i < s.tiles; ++i) {
        // With no column count the tiles form one row. With 3 columns, index 4 lands in column 1
        // of row 1, both counted from 0.
        int cols = s.columns > 0 ? s.columns : s.tiles;
        float x = float((i % cols) * s.tw), y0 = float((i / cols) * s.th), w = float(s.tw), h = float(s.th);
        switch (i % 3) {
            case 0:  // road
                c.fillRect(x, y0, w, h, rgb(60, 60, 68));
                c.fillRect(x + w * 0.1f, y0 + h * 0.47f, w * 0.4f, std::max(2.0f, h * 0.06f),
                           rgb(240, 200, 60));
                break;
            case 1:  // sidewalk
                c.fillRect(x, y0, w, h, rgb(160, 158, 150));
                // This loop and the next step by fractions of the tile size, so tw and th must be
                // above zero; the manifest reader accepts nothing below 1.
                for (float y = 0; y < h; y += h / 4) c.fillRect(x, y0 + y, w, 1, rgb(120, 118, 110));
                for (float bx = x; bx < x + w; bx += w / 2) c.fillRect(bx, y0, 1, h, rgb(120, 118, 110));
                break;
            default:  // building
                c.fillRect(x, y0, w, h, rgb(120, 80, 60));
                for (float wy = h * 0.15f; wy < h * 0.85f; wy += h * 0.35f)
                    for (float wx = x + w * 0.15f; wx < x + w * 0.8f; wx += w * 0.4f)
                        c.fillRect(wx, y0 + wy, w * 0.25f, h * 0.22f, rgb(250, 220, 120));
                break;
        }
        // Only a colour given in the spec tints the tile, at a quarter strength so the pattern
        // shows. It comes before the number, which stays white.
        if (s.color) c.fillRect(x, y0, w, h, withAlpha(*s.color, 0.25f));
        // Numbers count from 1, so the tile at index 0 shows "1".
        label(c, text, std::to_string(i + 1), x + w / 2, y0 + h / 2, int(w * 0.8f), int(h * 0.4f),
              rgb(255, 255, 255), 14);
    }
}
}  // namespace

// Keep this list in step with the branches of paintImage, which does not consult it: an unlisted
// kind is drawn as an icon. The list is built once, so the reference stays valid.
const std::vector<std::string>& knownImageKinds() {
    static const std::vector<std::string> k = {"background", "button", "panel",  "icon",   "rider",
                                               "enemy",      "boss",   "bullet", "effect", "bar",
                                               "frame",      "tile",   "text"};
    return k;
}

ArtCanvas paintImage(const ImageSpec& s, ArtText& text) {
    ArtCanvas c(s.w, s.h);
    float w = float(s.w), h = float(s.h);
    RGBA col = s.color ? *s.color : defaultColor(s.kind, s.path);
    // The seed depends on the path alone: a new label or colour keeps the shapes, while renaming
    // the image changes them.
    uint64_t seed = fnv1a(s.path);
    const RGBA white = rgb(255, 255, 255);
    const std::string& k = s.kind;
    // Leaves early because strips carry their own numbers; the spec's label is not drawn.
    if (k == "tile") {
        tileStrip(c, s, text);
        return c;
    }
    if (k == "background") {
        background(c, w, h, col, seed);
        label(c, text, s.label, w / 2, h * 0.3f, int(w * 0.8f), int(h * 0.25f), rgb(255, 240, 200), 96);
    } else if (k == "button") {
        button(c, w, h, col);
        label(c, text, s.label, w / 2, h / 2, int(w * 0.85f), int(h * 0.6f), white);
    } else if (k == "panel") {
        panel(c, w, h, col);
        // Places the label as a title near the top, centred 18 pixels down, or at half height on
        // panels lower than 36 pixels.
        label(c, text, s.label, w / 2, std::min(h * 0.5f, 18.0f), int(w * 0.8f),
              int(std::min(h * 0.5f, 24.0f)), white, 20);
    } else if (k == "frame") {
        frame(c, w, h, col);
        label(c, text, s.label, w / 2, h / 2, int(w * 0.6f), int(h * 0.4f), col, 16);
    } else if (k == "bar") {
        bar(c, w, h, col);
        label(c, text, s.label, w / 2, h / 2, int(w * 0.6f), int(h * 0.8f), white, 18);
    } else if (k == "rider") {
        // The figure gets the upper 86 percent; the label is centred at 93 percent, in the middle
        // of the strip left below.
        rider(c, w, h * 0.86f, col);
        label(c, text, s.label, w / 2, h * 0.93f, int(w * 0.95f), int(h * 0.14f), white, 18);
    } else if (k == "enemy" || k == "boss") {
        figure(c, 0, 0, w, h * 0.86f, col, k == "boss" ? 1.5f : 1.0f);
        label(c, text, s.label, w / 2, h * 0.93f, int(w * 0.95f), int(h * 0.14f), white, 18);
    } else if (k == "bullet") {
        bullet(c, w, h, col);
    } else if (k == "effect") {
        effect(c, w, h, col, seed);
        label(c, text, s.label, w / 2, h / 2, int(w * 0.8f), int(h * 0.3f), white, 18);
    } else if (k == "text") {
        // Without a label the path itself is written, so the image is not left blank.
        label(c, text, s.label.empty() ? s.path : s.label, w / 2, h / 2, s.w, s.h, col, 96);
    } else {  // icon and anything else: a rounded card with an emblem
        float r = std::min(w, h) * 0.2f;
        c.fillRoundRect(1, 1, w - 2, h - 2, r, lighter(col, 0.25f), darker(col, 0.25f));
        c.strokeRoundRect(1, 1, w - 2, h - 2, r, std::max(1.0f, std::min(w, h) * 0.05f), darker(col, 0.5f));
        // The emblem is only for cards without a label, where it fills the place of the text.
        if (s.label.empty()) c.fillCircle(w / 2, h / 2, std::min(w, h) * 0.22f, lighter(col, 0.6f));
        label(c, text, s.label, w / 2, h / 2, int(w * 0.85f), int(h * 0.5f), white, 28);
    }
    return c;
}

}  // namespace artgen
