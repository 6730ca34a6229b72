// TextBMFont: a widget showing text in a bitmap font (a ".fnt" file). It keeps its text and font
// file; the drawing is done by a label made by the installed label factory (the bitmap-font
// label of the scene module registers itself there). Until a factory exists the widget still
// keeps its text and reports an estimated size, so layouts, look-ups and the state dump work.
#pragma once
#include <functional>
#include <string>

#include "ui/Widget.h"

namespace qv {
class Label;
}

namespace qv::ui {

class TextBMFont : public Widget {
public:
    // Makes an autoreleased label that draws text in the given font file, or null.
    using LabelFactory = std::function<Label*(const std::string& fntFile)>;
    static void setLabelFactory(LabelFactory factory);
    static bool hasLabelFactory();

    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    TextBMFont();
    ~TextBMFont() override;

    void setText(const std::string& text) { setString(text); }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "TextBMFont"; }

protected:
    Size getNaturalSize() const override;

private:
    // The drawing label, made on first need once a factory and a font file exist.
    Label* label() const;

    std::string text_;
    std::string fntFile_;
    mutable Label* label_ = nullptr;  // retained
    mutable bool labelTried_ = false;
};

}  // namespace qv::ui
