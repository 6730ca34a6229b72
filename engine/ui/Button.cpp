/*
 * Draws one of three images stretched to the button's size, then a centred title over it. The
 * enabled, bright and highlighted states choose the image at each draw, so a state change needs no
 * reloading. The natural size follows the normal image or, without one, the title, and the title
 * label is made only when a setter first needs it.
 */
#include "ui/Button.h"

#include "scene/Label.h"

namespace qv::ui {

Button* Button::create() {
    auto* b = new Button();
    b->autorelease();
    return b;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

Button::Button() {
    ignoreSize_ = true;
    setTouchEnabled(true);
}

Button::~Button() {
    if (title_) title_->release();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// Only this image feeds getNaturalSize, so the other two loaders leave the size alone.
void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normal_.load(name, type);
    refreshContentSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) { pressed_.load(name, type); }
void Button::loadTextureDisabled(const std::string& name, TextureResType type) { disabled_.load(name, type); }

// Being disabled or not bright outranks a press. A state whose image is missing falls through to
// the normal one, which is returned even when it has no image itself.
const ImageRenderer& Button::shown() const {
    if ((!isEnabled() || !isBright()) && disabled_.hasImage()) return disabled_;
    if (isEnabled() && isBright() && isHighlighted() && pressed_.hasImage()) return pressed_;
    return normal_;
}

void Button::setScale9Enabled(bool on) {
    normal_.setScale9Enabled(on);
    pressed_.setScale9Enabled(on);
    disabled_.setScale9Enabled(on);
    // Switching scale 9 off again does not undo this setting.
    if (on) ignoreContentAdaptWithSize(false);
}

void Button::setCapInsets(const Rect& insets) {
    normal_.setCapInsets(insets);
    pressed_.setCapInsets(insets);
    disabled_.setCapInsets(insets);
}

Size Button::getNaturalSize() const {
    if (normal_.hasImage()) return normal_.getImageSize();
    if (title_ && !title_->getString().empty()) return title_->getContentSize();
    return customSize_;
}

// Setters go through here and may create an empty label; getters test title_ instead and return
// defaults. The label is not added as a child, so the button retains it, draws it and releases it
// itself.
Label* Button::title() {
    if (!title_) {
        title_ = Label::createWithSystemFont("", "Arial", 14);
        title_->retain();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    title()->setString(text);
    // With a normal image the text has no influence on the natural size, so there is nothing to
    // refresh.
    if (!normal_.hasImage()) refreshContentSize();
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontSize(float size) { title()->setSystemFontSize(size); }
float Button::getTitleFontSize() const { return title_ ? title_->getSystemFontSize() : 14; }
void Button::setTitleFontName(const std::string& name) { title()->setSystemFontName(name); }

void Button::setTitleColor(const Color3B& c) { title()->setTextColor(Color4B(c, 255)); }

Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::WHITE;
    const Color4B& c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

void Button::draw(const DrawState& s) {
    shown().draw(s, size_);
    if (title_ && !title_->getString().empty()) {
        // Centre the title on the button.
        Size ts = title_->getContentSize();
        // Works on a copy, so the caller's state keeps its transform. The shift is in the button's
        // own space: a title 40 wide on a button 100 wide starts at 30, and one 120 wide starts at
        // -10, overhanging both sides equally.
        DrawState t = s;
        Affine shift;
        shift.tx = (size_.width - ts.width) / 2;
        shift.ty = (size_.height - ts.height) / 2;
        t.transform = s.transform.concat(shift);
        title_->draw(t);
    }
}

}  // namespace qv::ui
