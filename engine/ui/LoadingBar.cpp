/*
 * Turns a percentage into the fraction of the image's width that ImageRenderer draws, measured
 * from the side the direction selects. Loading an image also refreshes the content size.
 */
#include "ui/LoadingBar.h"

#include <cmath>

namespace qv::ui {

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    b->autorelease();
    return b;
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* b = create();
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

LoadingBar::LoadingBar() { ignoreSize_ = true; }

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    image_.load(name, type);
    refreshContentSize();
}

void LoadingBar::setPercent(float percent) {
    // NaN compares false with both bounds, so the clamp below would let it through.
    if (std::isnan(percent)) percent = 0;
    percent_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void LoadingBar::setScale9Enabled(bool on) {
    image_.setScale9Enabled(on);
    // A sliced bar uses the size it is given; switching slicing off leaves this setting alone.
    if (on) ignoreContentAdaptWithSize(false);
}

void LoadingBar::draw(const DrawState& s) {
    // 25 percent becomes a fill of 0.25.
    image_.draw(s, size_, percent_ / 100.0f, direction_ == Direction::RIGHT);
}

}  // namespace qv::ui
