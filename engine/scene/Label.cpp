/*
 * Lays out system-font text into lines and a content size, then rasterises it into a texture when
 * it is drawn. Changes to text, size or box run layoutText(), which cleans and wraps the text and
 * marks the pixels stale; alignment changes mark them stale without a new layout. draw() calls
 * renderPixels() when they are stale, turns the pixels into a texture for the current renderer and
 * draws it as a tinted quad. Font file, open handles and line-break rules are shared by the whole
 * process, and changing them does not lay out existing labels again.
 */
#include "scene/Label.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "base/Log.h"
#include "render/Image.h"
#include "scene/FontBackend.h"
#include "scene/LineBreak.h"

namespace qv {
namespace {
// CJK-capable fonts found on common Linux desktops and Android devices, tried in order.
const char* const kKnownFonts[] = {
#ifdef __ANDROID__
    "/system/fonts/NotoSansCJK-Regular.ttc",
    "/system/fonts/NotoSansSC-Regular.otf",
    "/system/fonts/DroidSansFallback.ttf",
#endif
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};

// Shared by all labels. A finished search, even a failed one, stands until setDefaultFontFile()
// clears `searched`.
struct FontState {
    std::string configured;  // set by setDefaultFontFile
    std::string resolved;    // the file in use ("" none)
    bool searched = false;
    // Covers both a missing file and a failed open, so one message at most is logged per
    // configured font.
    bool failureLogged = false;
    // Font handles by pixel size (-1: cannot be opened), valid for `owner` only.
    std::map<int, int> bySize;
    const FontBackend* owner = nullptr;
};

// A function-local static is built on first use, so calls made during static initialisation work
// too.
FontState& fonts() {
    static FontState s;
    return s;
}

// The line-break rules every system-font label wraps by.
LineBreakRules& lineBreakRules() {
    static LineBreakRules rules = LineBreakRules::chinese();
    return rules;
}

bool fileReadable(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return (bool)f;
}

// Handles are closed through the backend that opened them; if another one is installed by now,
// they are just forgotten.
void closeFonts() {
    FontState& s = fonts();
    if (s.owner == &FontBackend::get()) FontBackend::get().closeAll();
    s.bySize.clear();
    s.owner = nullptr;
}

const std::string& resolveFontFile() {
    FontState& s = fonts();
    if (s.searched) return s.resolved;
    s.searched = true;
    s.resolved.clear();
    // A configured file that cannot be read leaves the result empty; the known fonts are not tried
    // in its place.
    if (!s.configured.empty()) {
        if (fileReadable(s.configured)) s.resolved = s.configured;
    } else {
        for (const char* p : kKnownFonts)
            if (fileReadable(p)) {
                s.resolved = p;
                break;
            }
    }
    if (s.resolved.empty() && !s.failureLogged) {
        s.failureLogged = true;
        log("Label: no usable font (%s); system-font labels draw nothing",
            s.configured.empty() ? "none of the known CJK font files found" : s.configured.c_str());
    }
    return s.resolved;
}

// The font handle for a pixel size, or -1.
int fontForSize(int px) {
    FontState& s = fonts();
    FontBackend& backend = FontBackend::get();
    // Handles belong to the backend that opened them: a newly installed one starts afresh.
    if (s.owner != &backend) {
        s.bySize.clear();
        s.owner = &backend;
    }
    const std::string& file = resolveFontFile();
    if (file.empty()) return -1;
    auto it = s.bySize.find(px);
    if (it != s.bySize.end()) return it->second;
    const int f = backend.openFont(file, px);
    if (f < 0 && !s.failureLogged) {
        s.failureLogged = true;
        log("Label: %s", backend.lastError().c_str());
    }
    // Failures are stored as -1 too, so a size that cannot be opened is not retried on each layout
    // or draw.
    s.bySize[px] = f;
    return f;
}

// Drops bytes that are not well-formed UTF-8 (a text cut inside a character, stray bytes), so
// the font engine never sees them.
std::string cleanUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = (unsigned char)in[i];
        // The lead byte gives the length; 0 marks a byte that cannot start a character, such as a
        // stray continuation byte.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > in.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)in[i + k] & 0xC0) != 0x80) ok = false;
        if (ok) out.append(in, i, n);
        // After a bad sequence only the lead byte is skipped, so what follows gets its own chance:
        // E4 41 42 loses E4 and keeps "AB".
        i += ok ? n : 1;
    }
    return out;
}

// Expects a lead byte of cleaned text: a continuation byte would count as 4.
size_t charLength(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4; }

// Rounds to the nearest pixel, at least 1: 12.5 gives 13 and 0.3 gives 1. Layout and rendering
// both go through this, so they use the same font handle.
int pixelSize(float fontSize) { return std::max(1, (int)std::lround(fontSize)); }

}  // namespace

void Label::setDefaultFontFile(const std::string& path) {
    FontState& s = fonts();
    // Must come before the new search, or sizes already in the cache would keep serving handles of
    // the old file.
    closeFonts();
    s.configured = path;
    s.searched = false;
    s.failureLogged = false;
}

std::string Label::getDefaultFontFile() { return resolveFontFile(); }

// Really opens the font at 12 pixels, since a readable file need not be a font. The handle stays
// cached for later labels.
bool Label::hasUsableFont() { return fontForSize(12) >= 0; }

void Label::setLineBreakRules(const LineBreakRules& rules) { lineBreakRules() = rules; }

const LineBreakRules& Label::getLineBreakRules() { return lineBreakRules(); }

Label* Label::create() {
    auto* l = new Label();
    l->autorelease();
    l->layoutText();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    l->autorelease();
    // The fields are set directly, not through the setters, so the layout runs once with
    // everything in place.
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize > 0 ? fontSize : 12;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->layoutText();
    return l;
}

Label::Label() { anchor_ = Vec2(0.5f, 0.5f); }
Label::~Label() = default;

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layoutText();
}

void Label::setSystemFontSize(float size) {
    // A size of zero or less is ignored and the old one kept, unlike in createWithSystemFont(),
    // which falls back to 12.
    if (size <= 0 || size == fontSize_) return;
    fontSize_ = size;
    layoutText();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which means no wrapping for the width and the text's own height
    // for the height.
    Size d(std::max(0.0f, width), std::max(0.0f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    layoutText();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    // Alignment moves pixels inside an unchanged box, so lines and content size stay valid.
    textureDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    textureDirty_ = true;
}

void Label::layoutText() {
    // Works on a cleaned copy; text_ keeps the caller's bytes, so getString() returns them
    // unchanged.
    std::string text = cleanUtf8(text_);
    const int font = fontForSize(pixelSize(fontSize_));
    std::function<float(const std::string&)> measure;
    float lineHeight;
    if (font >= 0) {
        FontBackend& backend = FontBackend::get();
        // Used only within this call, so holding the backend by reference is fine. A failed
        // measurement counts as zero width.
        measure = [font, &backend](const std::string& s) {
            int w = 0;
            if (s.empty() || !backend.measure(font, s, w)) return 0.0f;
            return (float)w;
        };
        lineHeight = (float)backend.lineSkip(font);
    } else {
        // No font: half the size for ASCII, the full size for wider scripts.
        float size = fontSize_;
        // At size 20, "AB" followed by one Chinese character measures 10 + 10 + 20 = 40.
        measure = [size](const std::string& s) {
            float w = 0;
            for (size_t i = 0; i < s.size(); i += charLength((unsigned char)s[i]))
                w += (unsigned char)s[i] < 0x80 ? size * 0.5f : size;
            return w;
        };
        lineHeight = std::ceil(fontSize_ * 1.25f);
    }
    lines_.clear();
    size_t start = 0;
    // Each '\n' ends a paragraph that is wrapped on its own. An empty paragraph still yields one
    // empty line, so "a\n\nb" makes three lines and a trailing '\n' adds a blank one.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Drops the '\r' of a "\r\n" line end, so that it is neither measured nor rendered.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        for (std::string& line : breakParagraph(para, dimensions_.width, measure, lineBreakRules()))
            lines_.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float textW = 0;
    for (const std::string& l : lines_) textW = std::max(textW, measure(l));
    // Empty text still leaves the loop with one empty line; it is discarded here so that an empty
    // label has no height of its own.
    float textH = text.empty() ? 0 : lineHeight * (float)lines_.size();
    if (text.empty()) lines_.clear();
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : std::ceil(textW),
                        dimensions_.height > 0 ? dimensions_.height : textH));
    textureDirty_ = true;
}

void Label::renderPixels() {
    // Cleared before the early return below, so a label without a font does not try again on every
    // frame; its empty pixels_ make draw() stop.
    textureDirty_ = false;
    texture_.reset();
    pixels_.clear();
    pixelWidth_ = (int)std::ceil(size_.width);
    pixelHeight_ = (int)std::ceil(size_.height);
    const int font = fontForSize(pixelSize(fontSize_));
    if (font < 0 || lines_.empty() || pixelWidth_ <= 0 || pixelHeight_ <= 0) return;
    FontBackend& backend = FontBackend::get();
    pixels_.assign((size_t)pixelWidth_ * pixelHeight_ * 4, 0);
    int skip = backend.lineSkip(font);
    int blockH = skip * (int)lines_.size();
    // Offset of the first line from the top row. It goes negative when the text is taller than the
    // box: two lines of 20 in a box of 30 start at -5 when centred and at -10 at the bottom.
    int y = vAlign_ == TextVAlignment::TOP      ? 0
            : vAlign_ == TextVAlignment::CENTER ? (pixelHeight_ - blockH) / 2
                                                : pixelHeight_ - blockH;
    Image glyphs;
    for (const std::string& line : lines_) {
        if (!line.empty() && backend.render(font, line, glyphs)) {
            int x = hAlign_ == TextHAlignment::LEFT     ? 0
                    : hAlign_ == TextHAlignment::CENTER ? (pixelWidth_ - glyphs.width) / 2
                                                        : pixelWidth_ - glyphs.width;
            for (int row = 0; row < glyphs.height; ++row) {
                int dy = y + row;
                // Text may be larger than the box, so rows and columns outside it are cut off;
                // without these checks the copy would write outside pixels_.
                if (dy < 0 || dy >= pixelHeight_) continue;
                const uint8_t* src = &glyphs.pixels[(size_t)row * glyphs.width * 4];
                for (int col = 0; col < glyphs.width; ++col) {
                    int dx = x + col;
                    if (dx < 0 || dx >= pixelWidth_) continue;
                    std::memcpy(&pixels_[((size_t)dy * pixelWidth_ + dx) * 4], src + col * 4, 4);
                }
            }
        }
        // Advances for empty or failed lines too, which keeps blank lines visible as gaps.
        y += skip;
    }
}

void Label::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0 || text_.empty()) return;
    if (textureDirty_) renderPixels();
    if (pixels_.empty()) return;
    // A texture belongs to the renderer that made it. The pixels are kept, so a change of renderer
    // needs a new upload but no new rasterising.
    if (!texture_ || textureRenderer_ != s.renderer) {
        texture_ = s.renderer->createTexture(pixelWidth_, pixelHeight_, pixels_.data(),
                                             "label:" + text_.substr(0, 32));
        textureRenderer_ = s.renderer;
    }
    if (!texture_) return;
    // The glyphs are white, so the vertex colour tints them. Channels multiply on a 0 to 255
    // scale: 200 with 128 gives 25600 / 255 = 100.
    Color4B c((uint8_t)(s.color.r * textColor_.r / 255), (uint8_t)(s.color.g * textColor_.g / 255),
              (uint8_t)(s.color.b * textColor_.b / 255), (uint8_t)(s.opacity * textColor_.a / 255));
    float w = (float)pixelWidth_, h = (float)pixelHeight_;
    Vec2 p0 = s.transform.apply({0, 0}), p1 = s.transform.apply({w, 0}), p2 = s.transform.apply({w, h}),
         p3 = s.transform.apply({0, h});
    // Node space has y up while the pixels start with the top row, so the bottom corners p0 and p1
    // take v = 1 and the top corners v = 0.
    Vertex v[6] = {{p0.x, p0.y, 0, 1, c}, {p1.x, p1.y, 1, 1, c}, {p2.x, p2.y, 1, 0, c},
                   {p0.x, p0.y, 0, 1, c}, {p2.x, p2.y, 1, 0, c}, {p3.x, p3.y, 0, 0, c}};
    s.renderer->drawTriangles(texture_.get(), v, 6, BlendMode::Alpha);
}

}  // namespace qv
