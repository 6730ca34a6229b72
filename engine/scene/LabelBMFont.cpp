/*
 * Lays out text glyph by glyph with a bitmap font and draws it as textured quads, batched by font
 * page. layoutText() stores each visible glyph relative to its own line, along with the line
 * widths and the total height. Alignment is added only when quads are asked for or drawn, so
 * changing it needs no new layout. The inherited setters for text and dimensions reach this layout
 * through the virtual layoutText(). Static initialisation also registers the class as the label
 * factory of the text widget.
 */
#include "scene/LabelBMFont.h"

#include <algorithm>

#include "ui/TextBMFont.h"
#include "render/Renderer.h"

namespace qv {
namespace {
// Expects a valid code point, as decodeUtf8() delivers. U+4E2D takes the three-byte branch and
// becomes E4 B8 AD.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

// Layout widgets find this label through their factory as soon as the label is linked in.
const bool g_factoryInstalled = (LabelBMFont::installWidgetFactory(), true);
}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = (unsigned char)text[i];
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            // The mask strips the length bits of the lead byte; each continuation byte then adds
            // six bits. E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            ++i;
            continue;
        }
        if (i + len > n) break;
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = (unsigned char)text[i + k];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not characters.
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum is looked up by length: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach, so it is dropped. Only one byte is skipped, so decoding resumes at the very
        // next one.
        if (!ok || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

LabelBMFont* LabelBMFont::create() {
    auto* l = new LabelBMFont();
    l->autorelease();
    return l;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment hAlign) {
    // Everything else is set before setFntFile(), whose layout then sees the final text and width
    // and runs just once.
    LabelBMFont* l = create();
    l->hAlign_ = hAlign;
    l->dimensions_ = Size(std::max(0.0f, width), 0);
    l->text_ = text;
    l->setFntFile(fntFile);
    return l;
}

void LabelBMFont::installWidgetFactory() {
    (void)g_factoryInstalled;
    // The label is created without text, just to see whether the font loads. It is autoreleased,
    // so a rejected one needs no delete here.
    ui::TextBMFont::setLabelFactory([](const std::string& fntFile) -> Label* {
        LabelBMFont* l = LabelBMFont::create("", fntFile);
        // A widget without a usable font keeps its own size estimate.
        return l->hasFont() ? l : nullptr;
    });
}

LabelBMFont::LabelBMFont() = default;
LabelBMFont::~LabelBMFont() = default;

void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    // The layout runs whether or not a font results, so glyphs placed with the previous font never
    // outlive it.
    font_ = fntFile.empty() ? nullptr : BMFont::load(fntFile);
    layoutText();
}

void LabelBMFont::setFont(const std::shared_ptr<const BMFont>& font) {
    font_ = font;
    layoutText();
}

void LabelBMFont::layoutText() {
    placed_.clear();
    lineWidths_.clear();
    lines_.clear();
    textHeight_ = 0;
    // With nothing to lay out the size is just the dimensions, 0 where none is set.
    if (!font_ || text_.empty()) {
        setContentSize(Size(dimensions_.width, dimensions_.height));
        return;
    }
    const float wrap = dimensions_.width;
    const float lineHeight = (float)font_->lineHeight;
    std::vector<uint32_t> cps = decodeUtf8(text_);

    // `pen` is where the next glyph starts, `lineRight` the furthest right edge of a visible
    // glyph. The larger one is the line's width, since a glyph can reach past its own advance.
    float pen = 0, lineRight = 0;
    uint32_t prev = 0;
    bool havePrev = false;
    std::string lineText;
    // Runs at '\n', at a wrap and once at the end. Forgetting the previous glyph keeps kerning
    // from reaching across lines.
    auto endLine = [&]() {
        lineWidths_.push_back(std::max(pen, lineRight));
        lines_.push_back(lineText);
        lineText.clear();
        pen = lineRight = 0;
        havePrev = false;
    };
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            endLine();
            continue;
        }
        if (cp == '\r') continue;
        const BMFontGlyph* g = font_->glyph(cp);
        if (!g) continue;  // the font lacks it: skipped
        float kern = havePrev ? (float)font_->kerning(prev, cp) : 0;
        // The room a glyph needs is the larger of its drawn edge and its advance: offset 2 plus
        // width 10 with advance 11 needs 12.
        float right = std::max((float)(g->xoffset + g->width), (float)g->xadvance);
        // Wraps before any glyph that would overflow, without regard to words: at width 30 with
        // glyphs of 12, the third would reach 36 and starts a new line. The check for an empty
        // line lets a glyph wider than the wrap width stand alone instead of producing blank
        // lines.
        if (wrap > 0 && !lineText.empty() && pen + kern + right > wrap) {
            endLine();
            kern = 0;
            if (cp == ' ') continue;  // a wrapped line does not start with a space
        }
        pen += kern;
        GlyphQuad q;
        q.codePoint = cp;
        // The line's top is y = 0 and glyphs hang below it, as y points up: yoffset 4 and height
        // 10 give a rectangle from -14 to -4.
        q.rect = Rect(pen + (float)g->xoffset, -(float)g->yoffset - (float)g->height, (float)g->width,
                      (float)g->height);
        q.source = Rect((float)g->x, (float)g->y, (float)g->width, (float)g->height);
        q.page = g->page;
        // Glyphs without pixels, such as a space usually is, get no quad but still move the pen
        // and stay in the line's text. The number of finished lines serves as the index of the
        // current one.
        if (g->width > 0 && g->height > 0) {
            placed_.push_back({q, lineWidths_.size()});
            lineRight = std::max(lineRight, q.rect.getMaxX());
        }
        pen += (float)g->xadvance;
        appendUtf8(lineText, cp);
        prev = cp;
        havePrev = true;
    }
    // Closes the last line even if it is empty, so a trailing '\n' adds one line of height.
    endLine();

    textHeight_ = lineHeight * (float)lineWidths_.size();
    float widest = 0;
    for (float w : lineWidths_) widest = std::max(widest, w);
    setContentSize(Size(wrap > 0 ? wrap : widest, dimensions_.height > 0 ? dimensions_.height : textHeight_));
}

// Needs a font; both callers check first. `top` is the y of the first line's top edge: with height
// 100 and text height 40 it is 100 for TOP, 70 for CENTER and 40 for BOTTOM.
LabelBMFont::Alignment LabelBMFont::alignment() const {
    Alignment a;
    a.width = size_.width;
    const float height = size_.height;
    a.top = height;
    if (vAlign_ == TextVAlignment::CENTER)
        a.top = height - (height - textHeight_) / 2;
    else if (vAlign_ == TextVAlignment::BOTTOM)
        a.top = textHeight_;
    a.lineHeight = (float)font_->lineHeight;
    return a;
}

// Works on a copy, so placed_ stays independent of alignment. In a width of 100, a line of 60
// moves by 20 when centred and by 40 when right-aligned; line n starts n line heights below the
// top.
LabelBMFont::GlyphQuad LabelBMFont::aligned(const Placed& p, const Alignment& a) const {
    float lw = lineWidths_[p.line];
    float dx = hAlign_ == TextHAlignment::CENTER  ? (a.width - lw) / 2
               : hAlign_ == TextHAlignment::RIGHT ? a.width - lw
                                                  : 0;
    GlyphQuad q = p.quad;
    q.rect.origin.x += dx;
    q.rect.origin.y += a.top - a.lineHeight * (float)p.line;
    return q;
}

std::vector<LabelBMFont::GlyphQuad> LabelBMFont::getGlyphQuads() const {
    std::vector<GlyphQuad> out;
    out.reserve(placed_.size());
    if (!font_) return out;
    const Alignment a = alignment();
    for (const Placed& p : placed_) out.push_back(aligned(p, a));
    return out;
}

void LabelBMFont::draw(const DrawState& s) {
    if (!s.renderer || !font_ || placed_.empty()) return;
    // Computed as int and tested before narrowing, so a product that rounds down to 0 skips all
    // the work below.
    int alpha = (int)s.opacity * textColor_.a / 255;
    if (alpha <= 0) return;
    Color4B c((uint8_t)(s.color.r * textColor_.r / 255), (uint8_t)(s.color.g * textColor_.g / 255),
              (uint8_t)(s.color.b * textColor_.b / 255), (uint8_t)alpha);
    const Alignment align = alignment();
    std::vector<Vertex>& verts = drawScratch();
    // One batch per page, because a draw call takes a single texture.
    for (size_t page = 0; page < font_->pages.size(); ++page) {
        verts.clear();
        TexturePtr tex;
        bool looked = false;
        for (const Placed& p : placed_) {
            if (p.quad.page != (int)page) continue;
            // The page texture is requested at the first glyph that needs it, so pages this text
            // does not use are never asked for.
            if (!looked) {
                looked = true;
                tex = font_->pageTexture(page);
            }
            // Without a usable texture the whole page is given up; this also guards the divisions
            // below against a zero size.
            if (!tex || tex->width <= 0 || tex->height <= 0) break;
            const GlyphQuad q = aligned(p, align);
            float tw = (float)tex->width, th = (float)tex->height;
            // Page pixels become fractions of the texture: x 64 and width 32 in a 256-pixel page
            // give 0.25 to 0.375. The source has its origin at the top left, so v0 belongs to the
            // glyph's top edge.
            float u0 = q.source.getMinX() / tw, u1 = q.source.getMaxX() / tw;
            float v0 = q.source.getMinY() / th, v1 = q.source.getMaxY() / th;
            Vec2 bl = s.transform.apply({q.rect.getMinX(), q.rect.getMinY()});
            Vec2 br = s.transform.apply({q.rect.getMaxX(), q.rect.getMinY()});
            Vec2 tr = s.transform.apply({q.rect.getMaxX(), q.rect.getMaxY()});
            Vec2 tl = s.transform.apply({q.rect.getMinX(), q.rect.getMaxY()});
            Vertex a{bl.x, bl.y, u0, v1, c}, b{br.x, br.y, u1, v1, c}, d{tr.x, tr.y, u1, v0, c},
                e{tl.x, tl.y, u0, v0, c};
            // Two triangles share the diagonal from bottom left to top right, making six vertices
            // per glyph.
            verts.insert(verts.end(), {a, b, d, a, d, e});
        }
        if (tex && !verts.empty())
            s.renderer->drawTriangles(tex.get(), verts.data(), (int)verts.size(), BlendMode::Alpha);
    }
}

}  // namespace qv
