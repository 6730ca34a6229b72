/*
 * Turns text into a sorted set of code points and bakes them into one glyph page with its
 * descriptor. The decoder supplies the character list; the encoder turns each code point back into
 * a string, since the text renderer works on strings. Baking goes in two passes: every glyph is
 * measured and drawn first, because the page size and positions are known only once all sizes are,
 * then the images are copied and their records written. The glyph, size and position lists run in
 * parallel, so they must stay in the same order.
 */
#include "artgen/ArtFont.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "artgen/ArtSheet.h"

namespace artgen {

std::vector<uint32_t> uniqueCodepoints(const std::string& s) {
    std::set<uint32_t> cps;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        uint32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xe0) == 0xc0) {
            cp = c & 0x1f;
            len = 2;
        } else if ((c & 0xf0) == 0xe0) {
            cp = c & 0x0f;
            len = 3;
        } else if ((c & 0xf8) == 0xf0) {
            cp = c & 0x07;
            len = 4;
        } else {
            ++i;
            continue;
        }
        // A sequence that would run past the end of the text stops the scan, so the loop below
        // cannot read outside the string.
        if (i + len > s.size()) break;
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            // Each following byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 gives 0xE9.
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            // Moves on by one byte only, so the byte that broke the sequence is tried again as a
            // start.
            ++i;
            continue;
        }
        i += len;
        // Control characters, surrogates and values above 0x10ffff are dropped, so line breaks in
        // the text ask for no glyph.
        if (cp >= 0x20 && cp != 0x7f && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff)) cps.insert(cp);
    }
    return {cps.begin(), cps.end()};
}

// Picks one to four bytes by range, without checking the code point: 0x20AC becomes E2 82 AC.
std::string encodeUtf8(uint32_t cp) {
    std::string o;
    if (cp < 0x80)
        o += char(cp);
    else if (cp < 0x800) {
        o += char(0xc0 | (cp >> 6));
        o += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        o += char(0xe0 | (cp >> 12));
        o += char(0x80 | ((cp >> 6) & 0x3f));
        o += char(0x80 | (cp & 0x3f));
    } else {
        o += char(0xf0 | (cp >> 18));
        o += char(0x80 | ((cp >> 12) & 0x3f));
        o += char(0x80 | ((cp >> 6) & 0x3f));
        o += char(0x80 | (cp & 0x3f));
    }
    return o;
}

BakedFont bakeFont(const FontSpec& spec, const std::vector<uint32_t>& charsIn, const std::string& pageFile,
                   ArtText& text) {
    std::vector<uint32_t> chars = charsIn;
    // The space is put in even when nobody asked for it; at the front it keeps a sorted list
    // sorted.
    if (std::find(chars.begin(), chars.end(), 0x20u) == chars.end()) chars.insert(chars.begin(), 0x20u);
    // The outline grows with the size but is at least one pixel: size 28 gives 2, size 10 gives 1.
    int outline = spec.outline ? std::max(1, spec.size / 14) : 0;
    GlyphMetrics m = text.metrics(spec.size);
    struct Glyph {
        uint32_t cp;
        ArtCanvas img;
        int advance;
    };
    std::vector<Glyph> glyphs;
    std::vector<std::pair<int, int>> sizes;
    for (uint32_t cp : chars) {
        std::string s = encodeUtf8(cp);
        int w = 0, h = 0;
        text.measure(s, spec.size, w, h);
        // The space is measured but not drawn, so it keeps an advance and gets a record of width
        // 0.
        ArtCanvas img = cp == 0x20 ? ArtCanvas() : text.render(s, spec.size, spec.color, outline);
        if (cp != 0x20 && img.width() == 0) continue;  // the font has no such glyph
        int advance = std::max(w, 1) + outline;
        glyphs.push_back({cp, img, advance});
        // Empty images still take a 1 x 1 slot, so sizes and glyphs keep the same indices.
        sizes.push_back({std::max(img.width(), 1), std::max(img.height(), 1)});
    }
    int pw = 0, ph = 0;
    std::vector<PackedRect> at = packShelves(sizes, 1, pw, ph);
    BakedFont out;
    out.page = ArtCanvas(pw, ph);
    std::string chr;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        int gw = g.img.width(), gh = g.img.height();
        if (gw > 0) out.page.copy(g.img, at[i].x, at[i].y);
        chr += "char id=" + std::to_string(g.cp) + " x=" + std::to_string(at[i].x) +
               " y=" + std::to_string(at[i].y) + " width=" + std::to_string(gw) +
               " height=" + std::to_string(gh) + " xoffset=" + std::to_string(-outline) +
               " yoffset=0 xadvance=" + std::to_string(g.advance) + " page=0 chnl=15\n";
    }
    std::string face = std::filesystem::path(text.fontFile()).stem().string();
    out.fntText =
        "info face=\"" + face + "\" size=" + std::to_string(spec.size) +
        " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1"
        " outline=" +
        std::to_string(outline) + "\n";
    // The outline adds to the line above and below, but to the baseline only once: outline 2 makes
    // 26 into 30 and ascent 20 into 22.
    out.fntText += "common lineHeight=" + std::to_string(m.lineHeight + 2 * outline) +
                   " base=" + std::to_string(m.ascent + outline) + " scaleW=" + std::to_string(pw) +
                   " scaleH=" + std::to_string(ph) + " pages=1 packed=0\n";
    out.fntText += "page id=0 file=\"" + pageFile + "\"\n";
    out.fntText += "chars count=" + std::to_string(glyphs.size()) + "\n" + chr;
    return out;
}

}  // namespace artgen
