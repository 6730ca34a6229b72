// Sprite: a node showing a sprite frame (a texture rectangle). The content size is the frame's
// untrimmed size; the trimmed image is placed inside it by the frame's offset. A sprite whose
// image is missing is empty (size 0, draws nothing); the failure is logged once.
#pragma once
#include <string>

#include "render/Renderer.h"
#include "scene/Node.h"
#include "scene/SpriteFrame.h"

namespace qv {

class Sprite : public Node {
public:
    static Sprite* create();
    // An image asset ("publish/ui/a.png"), the whole image or a rectangle of it (pixels, top-left origin).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(const TexturePtr& texture);
    static Sprite* createWithTexture(const TexturePtr& texture, const Rect& rect);

    Sprite();
    ~Sprite() override;

    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; a missing name leaves the sprite unchanged (logged once).
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    // Shows the whole texture.
    void setTexture(const TexturePtr& texture);
    void setTexture(const std::string& file);
    TexturePtr getTexture() const;
    // Shows `rect` of the current texture (pixels, top-left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame_ == frame; }

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    // The four corners of the drawn image in node space with their texture coordinates, in the
    // order bottom-left, bottom-right, top-right, top-left; false when there is nothing to draw.
    bool getQuad(Vertex out[4]) const;

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "Sprite"; }

protected:
    SpriteFrame* frame_ = nullptr;  // retained
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;

private:
    // draw() keeps the node-space quad while what it is made of stays the same: most sprites
    // show one frame for many frames, and a crowded fight draws thousands a frame.
    struct QuadKey {
        const SpriteFrame* frame = nullptr;  // null: nothing kept
        const Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        Rect rect;
        bool flippedX = false, flippedY = false;
        bool operator==(const QuadKey& o) const {
            return frame == o.frame && texture == o.texture && textureWidth == o.textureWidth &&
                   textureHeight == o.textureHeight && rect == o.rect && flippedX == o.flippedX &&
                   flippedY == o.flippedY;
        }
    };
    QuadKey quadKey_;
    Vertex quad_[4] = {};
    bool quadOk_ = false;
};

}  // namespace qv
