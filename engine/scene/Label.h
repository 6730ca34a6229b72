// Label: a line or block of text. The system-font label renders UTF-8 text (Chinese included)
// with a TrueType font into a texture; its content size is the rendered size, or the given
// dimensions. Without any usable font it draws nothing but still reports an estimated size, so
// layouts keep their shape.
//
// Other kinds of text (a bitmap-font label) derive from Label and override layoutText() and
// draw(): layoutText() is called whenever the text, font or dimensions change and must set the
// content size; the base class keeps text, colour, alignment and dimensions.
#pragma once
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace qv {

struct LineBreakRules;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // fontName is the family asked for; every system-font label uses the default font file.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* create();

    // The TrueType (or collection) file system-font labels use. When not set, a few known
    // CJK-capable font paths are tried; "" goes back to that search.
    static void setDefaultFontFile(const std::string& path);
    static std::string getDefaultFontFile();
    // True when a font could be opened (labels then render real pixels).
    static bool hasUsableFont();
    // Where wrapped lines may break (default: the Chinese rules, which keep Latin words whole);
    // labels laid out afterwards follow them.
    static void setLineBreakRules(const LineBreakRules& rules);
    static const LineBreakRules& getLineBreakRules();

    Label();
    ~Label() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& name) { fontName_ = name; }
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // Colour of the glyphs; combined with the node's colour and opacity.
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    // A box for the text: lines wrap at its width (when > 0) and it becomes the content size;
    // a height of 0 keeps the text's own height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Text laid out in lines (after wrapping), for tests and for derived labels.
    const std::vector<std::string>& getLines() const { return lines_; }

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "Label"; }

protected:
    // Lays the text out and sets the content size; derived labels replace it.
    virtual void layoutText();

    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 12;
    Color4B textColor_{255, 255, 255, 255};
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    std::vector<std::string> lines_;

private:
    void renderPixels();

    // Rendered glyphs (white, RGBA8, top row first) and the texture made from them on demand.
    int pixelWidth_ = 0, pixelHeight_ = 0;
    std::vector<uint8_t> pixels_;
    TexturePtr texture_;
    Renderer* textureRenderer_ = nullptr;
    bool textureDirty_ = true;
};

}  // namespace qv
