// Layout: the panel widget, a rectangle that holds other widgets. It can fill itself with a
// colour or an image (stretched or nine-slice), and can clip its children to its rectangle.
// Its anchor is the bottom-left corner; its size is the size it is given.
#pragma once
#include "ui/ImageRenderer.h"
#include "ui/Widget.h"

namespace qv::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    Layout();

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    // An image stretched over the panel (or nine-sliced); "" removes it.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return bgImage_.getFileName(); }
    void setBackGroundImageScale9Enabled(bool on) { bgImage_.setScale9Enabled(on); }
    bool isBackGroundImageScale9Enabled() const { return bgImage_.isScale9Enabled(); }
    void setBackGroundImageCapInsets(const Rect& insets) { bgImage_.setCapInsets(insets); }

    // Children are drawn, and take touches, only inside the panel's rectangle.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(const DrawState& parent) override;
    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "Panel"; }

protected:
    bool clipsChildren() const override { return clipping_; }

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_;
    uint8_t bgOpacity_ = 255;
    ImageRenderer bgImage_;
    bool clipping_ = false;
};

}  // namespace qv::ui
