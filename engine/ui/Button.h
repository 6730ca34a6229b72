// Button: a widget with a normal, a pressed and a disabled image and an optional title. It shows
// the pressed image while a touch is held on it and the disabled image when it is disabled or not
// bright; a missing pressed or disabled image falls back to the normal one. Touch is on by default.
#pragma once
#include <string>

#include "ui/ImageRenderer.h"
#include "ui/Widget.h"

namespace qv {
class Label;
}

namespace qv::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    Button();
    ~Button() override;

    // An empty name leaves that state without an image.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return normal_.getFileName(); }
    const std::string& getPressedFile() const { return pressed_.getFileName(); }
    const std::string& getDisabledFile() const { return disabled_.getFileName(); }
    // Name and frame of the image drawn now (by state and fallbacks); "" / null when none.
    const std::string& getShownImage() const { return shown().getFileName(); }
    SpriteFrame* getShownSpriteFrame() const { return shown().getSpriteFrame(); }

    // Nine-slice for all three images; the button then keeps the size it is given.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return normal_.isScale9Enabled(); }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return normal_.getCapInsets(); }

    // Title: system-font text centred on the button.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& name);
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "Button"; }

protected:
    Size getNaturalSize() const override;

private:
    const ImageRenderer& shown() const;
    Label* title();

    ImageRenderer normal_, pressed_, disabled_;
    Label* title_ = nullptr;  // retained; drawn by the button, not a child
};

}  // namespace qv::ui
