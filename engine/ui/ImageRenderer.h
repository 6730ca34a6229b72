// ImageRenderer: the image part of a widget (a button state, an image view, a bar, a panel
// background). It holds one sprite frame and draws it into the widget's content rectangle,
// either stretched or as a nine-slice image: the cap insets cut the image into a 3 x 3 grid
// whose corners keep their size, whose edges stretch along one axis and whose centre stretches
// along both, so a frame image can surround a widget of any size.
//
// Not a node: widgets draw it from their own draw(), so it adds no children to the tree.
#pragma once
#include <string>

#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/SpriteFrame.h"
#include "ui/UITypes.h"

namespace qv::ui {

class ImageRenderer {
public:
    // LOCAL: an image file under the asset root; PLIST: a frame of the sprite-frame cache.
    // An empty name clears the image. Returns false when the image is missing (it then shows
    // nothing; the cache that looked it up logs the name once).
    bool load(const std::string& name, TextureResType type);
    void clear();
    bool hasImage() const { return frame_.get() != nullptr; }
    const std::string& getFileName() const { return name_; }
    TextureResType getResType() const { return type_; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The image's own (untrimmed) size; zero without an image.
    Size getImageSize() const;

    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    // The centre cell of the grid in image pixels (origin top-left of the image). A zero
    // rectangle means a third of the image on every side.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }

    // Draws the image over (0, 0)-(size) of the state's node space. `fill` (0..1) keeps that
    // part of the width, from the left edge, or from the right edge when `fromRight`.
    void draw(const DrawState& state, const Size& size, float fill = 1.0f, bool fromRight = false) const;

private:
    RefPtr<SpriteFrame> frame_;
    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace qv::ui
