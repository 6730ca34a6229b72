// ImageView: a widget showing one image, at its own size or stretched / nine-sliced to the size
// it is given. Touch is off by default.
#pragma once
#include <string>

#include "ui/ImageRenderer.h"
#include "ui/Widget.h"

namespace qv::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    ImageView();

    // "" removes the image.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getFileName() const { return image_.getFileName(); }
    TextureResType getResType() const { return image_.getResType(); }
    SpriteFrame* getSpriteFrame() const { return image_.getSpriteFrame(); }

    // Nine-slice: the image view then keeps the size it is given.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { image_.setCapInsets(insets); }
    const Rect& getCapInsets() const { return image_.getCapInsets(); }

    void draw(const DrawState& state) override { image_.draw(state, size_); }
    std::string getDescription() const override { return "ImageView"; }

protected:
    Size getNaturalSize() const override { return image_.hasImage() ? image_.getImageSize() : customSize_; }

private:
    ImageRenderer image_;
};

}  // namespace qv::ui
