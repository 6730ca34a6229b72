/*
 * Shows bitmap-font text through a label made by an installed factory. The setters store the text
 * and font file, label() makes the label when it is first needed, and sizing and drawing go
 * through it. With no label, the size is an estimate and draw does nothing.
 */
#include "ui/TextBMFont.h"

#include "scene/Label.h"

namespace qv::ui {
namespace {
TextBMFont::LabelFactory& factory() {
    static TextBMFont::LabelFactory f;
    return f;
}

// Size of one character when no font can say (a typical digit of the game's bitmap fonts).
constexpr float kGuessWidth = 14, kGuessHeight = 24;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a three-byte Chinese
// character counts as one.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void TextBMFont::setLabelFactory(LabelFactory f) { factory() = std::move(f); }
bool TextBMFont::hasLabelFactory() { return (bool)factory(); }

TextBMFont* TextBMFont::create() {
    auto* t = new TextBMFont();
    t->autorelease();
    return t;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

TextBMFont::TextBMFont() { ignoreSize_ = true; }

TextBMFont::~TextBMFont() {
    if (label_) label_->release();
}

Label* TextBMFont::label() const {
    if (label_ || fntFile_.empty() || !factory()) return label_;
    if (labelTried_) return nullptr;
    // Reached only with a factory and a font file at hand: a factory that returns null is asked
    // once per font file, not on every draw, while a missing factory uses up no try.
    labelTried_ = true;
    label_ = factory()(fntFile_);
    if (label_) {
        label_->retain();
        label_->setString(text_);
    }
    return label_;
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    if (Label* l = label()) l->setString(text);
    if (ignoreSize_) refreshContentSize();
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == fntFile_) return;
    fntFile_ = fntFile;
    // The old label draws the old font. Clearing labelTried_ as well lets label() ask the factory
    // again for the new file.
    if (label_) label_->release();
    label_ = nullptr;
    labelTried_ = false;
    if (ignoreSize_) refreshContentSize();
}

Size TextBMFont::getNaturalSize() const {
    if (Label* l = label()) return l->getContentSize();
    if (text_.empty()) return Size();
    // Three characters give 42 by 24.
    return Size(kGuessWidth * (float)codePoints(text_), kGuessHeight);
}

void TextBMFont::draw(const DrawState& s) {
    Label* l = label();
    if (!l) return;
    // A factory installed after this widget was sized: take the label's real size now.
    if (ignoreSize_ && size_ != l->getContentSize()) refreshContentSize();
    l->draw(s);
}

}  // namespace qv::ui
