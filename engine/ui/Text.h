// Text: a widget showing system-font text (UTF-8, Chinese included). Its size is the text's size,
// or, after ignoreContentAdaptWithSize(false) / setTextAreaSize, a fixed box the text wraps in.
// The node colour tints the text. Touch is off by default.
#pragma once
#include <string>

#include "scene/Label.h"
#include "ui/Widget.h"

namespace qv::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    Text();
    ~Text() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getSystemFontSize(); }
    void setFontName(const std::string& name) { label_->setSystemFontName(name); }
    const std::string& getFontName() const { return label_->getSystemFontName(); }
    // Glyph colour (combined with the node colour).
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    // A fixed box for the text (wraps at its width); same as a set size.
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment a) { label_->setHorizontalAlignment(a); }
    void setTextVerticalAlignment(TextVAlignment a) { label_->setVerticalAlignment(a); }
    // The label that renders the text (not a child of the widget).
    Label* getLabel() const { return label_; }

    void draw(const DrawState& state) override { label_->draw(state); }
    std::string getDescription() const override { return "Text"; }

protected:
    Size getNaturalSize() const override { return label_->getContentSize(); }
    void onSizeChanged() override;

private:
    Label* label_;  // retained
};

}  // namespace qv::ui
