/*
 * Shows system-font text by keeping a retained Label in step with the widget's size: an adapting
 * widget takes the label's size, and a fixed size becomes the label's wrapping box.
 */
#include "ui/Text.h"

namespace qv::ui {

Text* Text::create() {
    auto* t = new Text();
    t->autorelease();
    return t;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    // The font name goes first so that the size refreshes in the next two calls measure with it.
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

Text::Text() : label_(Label::createWithSystemFont("", "Arial", 20)) {
    label_->retain();
    ignoreSize_ = true;
    refreshContentSize();
}

Text::~Text() { label_->release(); }

void Text::setString(const std::string& text) {
    label_->setString(text);
    if (ignoreSize_) refreshContentSize();
}

void Text::setFontSize(float size) {
    label_->setSystemFontSize(size);
    if (ignoreSize_) refreshContentSize();
}

void Text::setTextAreaSize(const Size& size) {
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
}

void Text::onSizeChanged() {
    // A set size becomes the label's box; an adapting size lets the label size itself.
    if (ignoreSize_) {
        if (label_->getDimensions() != Size()) {
            // The size was measured with the old box, so it is taken again without it. Node's
            // setter is called directly because Widget's would overwrite customSize_ and come back
            // here.
            label_->setDimensions(0, 0);
            Node::setContentSize(label_->getContentSize());
        }
    } else if (label_->getDimensions() != size_) {
        label_->setDimensions(size_.width, size_.height);
    }
}

}  // namespace qv::ui
