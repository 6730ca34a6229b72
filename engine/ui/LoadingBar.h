// LoadingBar: a progress bar widget. It shows the part of its image given by the percent
// (0 ... 100, real), growing from the left edge (LEFT) or from the right edge (RIGHT).
#pragma once
#include <string>

#include "ui/ImageRenderer.h"
#include "ui/Widget.h"

namespace qv::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);
    LoadingBar();

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getFileName() const { return image_.getFileName(); }
    // Clamped to 0 ... 100; a value that is not a number reads as 0.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { image_.setCapInsets(insets); }

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "LoadingBar"; }

protected:
    Size getNaturalSize() const override { return image_.hasImage() ? image_.getImageSize() : customSize_; }

private:
    ImageRenderer image_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace qv::ui
