/*
 * Hands image loading to an ImageRenderer and refreshes the content size afterwards, because the
 * natural size comes from the loaded image.
 */
#include "ui/ImageView.h"

namespace qv::ui {

ImageView* ImageView::create() {
    auto* v = new ImageView();
    v->autorelease();
    return v;
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    v->loadTexture(name, type);
    return v;
}

ImageView::ImageView() { ignoreSize_ = true; }

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    image_.load(name, type);
    refreshContentSize();
}

void ImageView::setScale9Enabled(bool on) {
    image_.setScale9Enabled(on);
    // Slicing fills a given size, so size adaptation goes off; disabling slicing later does not
    // restore it.
    if (on) ignoreContentAdaptWithSize(false);
}

}  // namespace qv::ui
