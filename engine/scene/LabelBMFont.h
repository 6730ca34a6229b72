// LabelBMFont: text drawn with a bitmap font (an AngelCode ".fnt" file and its PNG pages).
// UTF-8 text is laid out glyph by glyph: the pen moves by each glyph's advance plus the kerning
// of the pair, '\n' starts a new line one line height lower, glyphs the font lacks are skipped.
// The content size is the widest line by the number of lines times the line height (or the
// dimensions, when set). Without a usable font the label keeps its text and draws nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scene/BMFont.h"
#include "scene/Label.h"

namespace qv {

class LabelBMFont : public Label {
public:
    // One laid-out glyph: its rectangle in the label's node space (y up) and its page.
    struct GlyphQuad {
        uint32_t codePoint = 0;
        Rect rect;    // node space
        Rect source;  // pixels in the page image, top-left origin
        int page = 0;
    };

    // width > 0 wraps lines at that width and makes it the content width.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment hAlign = TextHAlignment::LEFT);
    static LabelBMFont* create();
    // Lets layout widgets (the bitmap-font text widget) draw with this label; safe to call again.
    static void installWidgetFactory();

    LabelBMFont();
    ~LabelBMFont() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    // A font parsed elsewhere (from memory); null clears it.
    void setFont(const std::shared_ptr<const BMFont>& font);
    bool hasFont() const { return (bool)font_; }
    const std::shared_ptr<const BMFont>& getFont() const { return font_; }
    // Lines wrap at `width` (0: only at '\n').
    void setWidth(float width) { setDimensions(width, dimensions_.height); }

    // The glyphs as they are drawn now (alignment applied).
    std::vector<GlyphQuad> getGlyphQuads() const;

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "LabelBMFont"; }

protected:
    void layoutText() override;

private:
    struct Placed {
        GlyphQuad quad;  // rect relative to the top-left of its line, x from the line start
        size_t line = 0;
    };
    struct Alignment {
        float top = 0, width = 0, lineHeight = 0;
    };
    Alignment alignment() const;
    GlyphQuad aligned(const Placed& p, const Alignment& a) const;

    std::string fntFile_;
    std::shared_ptr<const BMFont> font_;
    std::vector<Placed> placed_;
    std::vector<float> lineWidths_;
    float textHeight_ = 0;
};

// Decodes UTF-8 into code points; malformed bytes are dropped.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace qv
