/*
 * Reads text-format bitmap fonts line by line into glyph, kerning and page tables and shares the
 * results by asset name. load looks in the cache, then among earlier failures, and only then reads
 * and parses the file; either outcome is remembered until purgeCache. Parsing touches no texture:
 * pages are kept as names, and pageTexture fetches them on demand.
 */
#include "scene/BMFont.h"

#include <cstdlib>
#include <map>
#include <set>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "scene/TextureCache.h"

namespace qv {
namespace {
// Bounds that keep layout arithmetic far from overflow whatever a file says.
constexpr long kCoordLimit = 100000;
// One past the last Unicode code point, so a clamped value still fails the range checks in parse:
// 2000000 becomes 1114112 and is dropped. With kCoordLimit it would become 100000, which passes as
// a code point.
constexpr long kCodePointLimit = 0x110000;
constexpr int kMaxPages = 256;
constexpr size_t kMaxGlyphs = 200000;
constexpr size_t kMaxKernings = 1000000;

// Keyed by the name exactly as given to load; a name is in at most one of the two. Remembering
// failures keeps a bad file from being read and logged again on each request.
struct Cache {
    std::map<std::string, std::shared_ptr<const BMFont>> fonts;
    std::set<std::string> failed;
};
Cache& cache() {
    static Cache c;
    return c;
}

// One line of the file: its tag ("char", "common", ...) and key=value pairs; values may be
// quoted and contain spaces.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;

    bool has(const std::string& k) const { return values.count(k) != 0; }
    // Returns a reference into this Line, or to the shared empty string when the key is absent, so
    // a result for a present key must not outlive the Line.
    const std::string& text(const std::string& k) const {
        static const std::string empty;
        auto it = values.find(k);
        return it == values.end() ? empty : it->second;
    }
    // A missing, empty or non-numeric value gives def. Otherwise the leading digits count and the
    // rest is ignored, so "12px" reads as 12, and the result is clamped to limit on both sides.
    long number(const std::string& k, long def = 0, long limit = kCoordLimit) const {
        auto it = values.find(k);
        if (it == values.end() || it->second.empty()) return def;
        char* end = nullptr;
        long v = std::strtol(it->second.c_str(), &end, 10);
        if (end == it->second.c_str()) return def;
        if (v > limit) v = limit;
        if (v < -limit) v = -limit;
        return v;
    }
    // Code points: out-of-range values stay out of range so that the caller can drop them.
    long codePoint(const std::string& k) const { return number(k, -1, kCodePointLimit); }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// For example, `char id=65 x=3` gives the tag "char" with id "65" and x "3". A blank line gives an
// empty tag, which parse skips, and a repeated key keeps its last value.
Line splitLine(const std::string& s) {
    Line line;
    size_t i = 0, n = s.size();
    while (i < n && isSpace(s[i])) ++i;
    size_t start = i;
    while (i < n && !isSpace(s[i])) ++i;
    line.tag = s.substr(start, i - start);
    while (i < n) {
        while (i < n && isSpace(s[i])) ++i;
        size_t ks = i;
        while (i < n && s[i] != '=' && !isSpace(s[i])) ++i;
        std::string key = s.substr(ks, i - ks);
        if (i >= n || s[i] != '=') {
            // A bare word: skip it.
            continue;
        }
        ++i;  // '='
        std::string value;
        if (i < n && s[i] == '"') {
            ++i;
            size_t vs = i;
            while (i < n && s[i] != '"') ++i;
            value = s.substr(vs, i - vs);
            // Steps over the closing quote; an unterminated one has taken the rest of the line,
            // and i must not pass n.
            if (i < n) ++i;
        } else {
            size_t vs = i;
            while (i < n && !isSpace(s[i])) ++i;
            value = s.substr(vs, i - vs);
        }
        if (!key.empty()) line.values[key] = value;
    }
    return line;
}
}  // namespace

const BMFontGlyph* BMFont::glyph(uint32_t codePoint) const {
    auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

TexturePtr BMFont::pageTexture(size_t page) const {
    if (page >= pages.size() || pages[page].empty()) return nullptr;
    const unsigned g = TextureCache::generation();
    // A new generation of the texture cache outdates every texture held here, so all are dropped
    // and each page is fetched again when next asked for.
    if (pageGeneration_ != g) {
        pageTextures_.assign(pages.size(), nullptr);
        pageGeneration_ = g;
    }
    if (!pageTextures_[page]) pageTextures_[page] = TextureCache::addImage(pages[page]);
    return pageTextures_[page];
}

int BMFont::kerning(uint32_t first, uint32_t second) const {
    if (kernings.empty()) return 0;
    // The pair is ordered: (65, 86) and (86, 65) are different keys. The cast must come before the
    // shift, since a 32-bit value cannot be shifted by 32.
    auto it = kernings.find(((uint64_t)first << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

// Stops at the first fatal problem with its reason in error. Unusable char ids and kerning pairs
// are merely skipped, whereas a bad page entry or a negative glyph rectangle rejects the whole
// font.
std::shared_ptr<const BMFont> BMFont::parse(const std::string& text, const std::string& fntFile,
                                            std::string& error) {
    error.clear();
    if (text.empty()) {
        error = "empty file";
        return nullptr;
    }
    if (text.compare(0, 3, "BMF") == 0) {
        error = "binary BMFont files are not supported (use the text format)";
        return nullptr;
    }
    auto font = std::make_shared<BMFont>();
    std::string dir = FileUtils::directoryOf(fntFile);
    bool sawCommon = false, sawInfo = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        Line line = splitLine(text.substr(pos, eol - pos));
        pos = eol + 1;
        if (line.tag.empty()) continue;
        if (line.tag == "info") {
            sawInfo = true;
            font->face = line.text("face");
            font->size = (int)line.number("size");
        } else if (line.tag == "common") {
            sawCommon = true;
            font->lineHeight = (int)line.number("lineHeight");
            font->base = (int)line.number("base");
            font->scaleW = (int)line.number("scaleW");
            font->scaleH = (int)line.number("scaleH");
            // The announced count is only range-checked; the page table grows from the page lines
            // themselves.
            long pages = line.number("pages", 1);
            if (pages < 0 || pages > kMaxPages) {
                error = "page count " + std::to_string(pages) + " out of range";
                return nullptr;
            }
        } else if (line.tag == "page") {
            long id = line.number("id", -1);
            if (id < 0 || id >= kMaxPages) {
                error = "page id " + line.text("id") + " out of range";
                return nullptr;
            }
            const std::string& file = line.text("file");
            if (file.empty()) {
                error = "page " + std::to_string(id) + " names no image file";
                return nullptr;
            }
            // Page lines may come in any order. Ids that are skipped leave empty names, for which
            // pageTexture returns null: a lone page 2 gives three entries, the first two empty.
            if ((size_t)id >= font->pages.size()) font->pages.resize((size_t)id + 1);
            font->pages[(size_t)id] = FileUtils::join(dir, file);
        } else if (line.tag == "char") {
            long id = line.codePoint("id");
            // Only code points are kept; a file may list id=-1 or out-of-range entries.
            if (!line.has("id") || id < 0 || id > 0x10FFFF) continue;
            if (font->glyphs.size() >= kMaxGlyphs) continue;
            BMFontGlyph g;
            g.id = (uint32_t)id;
            g.x = (int)line.number("x");
            g.y = (int)line.number("y");
            g.width = (int)line.number("width");
            g.height = (int)line.number("height");
            g.xoffset = (int)line.number("xoffset");
            g.yoffset = (int)line.number("yoffset");
            g.xadvance = (int)line.number("xadvance");
            // Not checked against the page table, as page lines may still follow; pageTexture
            // returns null for an index outside it.
            g.page = (int)line.number("page");
            // Only the rectangle within the page must be non-negative; offsets and the advance may
            // be below zero.
            if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0) {
                error = "char " + std::to_string(id) + " has a negative position or size";
                return nullptr;
            }
            font->glyphs[g.id] = g;
        } else if (line.tag == "kerning") {
            long first = line.codePoint("first"), second = line.codePoint("second");
            if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF ||
                font->kernings.size() >= kMaxKernings)
                continue;
            font->kernings[((uint64_t)first << 32) | (uint64_t)second] = (int)line.number("amount");
        }
        // "chars" and "kernings" only announce counts; other tags are ignored.
    }
    // These checks wait for the end of the text because the lines may come in any order.
    if (!sawInfo && !sawCommon) {
        error = "not a BMFont text file (no info or common line)";
        return nullptr;
    }
    if (!sawCommon) {
        error = "no common line";
        return nullptr;
    }
    if (font->lineHeight <= 0) {
        error = "line height missing or not positive";
        return nullptr;
    }
    if (font->pages.empty()) {
        error = "no page image";
        return nullptr;
    }
    if (font->glyphs.empty()) {
        error = "no glyphs";
        return nullptr;
    }
    return font;
}

std::shared_ptr<const BMFont> BMFont::load(const std::string& fntFile) {
    Cache& c = cache();
    auto it = c.fonts.find(fntFile);
    if (it != c.fonts.end()) return it->second;
    if (c.failed.count(fntFile)) return nullptr;
    std::string error;
    std::shared_ptr<const BMFont> font;
    if (auto text = FileUtils::readAsset(fntFile))
        font = parse(*text, fntFile, error);
    else
        error = "file missing or unreadable";
    if (!font) {
        c.failed.insert(fntFile);
        log("BMFont: cannot use \"%s\": %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    c.fonts[fntFile] = font;
    return font;
}

// Fonts already handed out stay alive through their shared pointers; only later calls to load
// parse afresh.
void BMFont::purgeCache() {
    cache().fonts.clear();
    cache().failed.clear();
}

}  // namespace qv
