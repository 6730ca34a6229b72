// SpriteFrame: a rectangle of a texture drawn as one sprite image. Sheets pack frames trimmed
// (transparent borders cut off) and possibly rotated; the frame remembers the untrimmed size and
// where the trimmed part sits in it, so a sprite shows the image as it was drawn.
#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "render/Renderer.h"
#include "scene/TextureCache.h"

namespace qv {

class SpriteFrame : public Ref {
public:
    // The whole image asset, or `rect` of it (pixels, origin at the image's top-left corner).
    static SpriteFrame* create(const std::string& textureAsset);
    static SpriteFrame* create(const std::string& textureAsset, const Rect& rect);
    // rect: the trimmed image in the texture, unrotated width and height (a rotated frame takes
    // rect.height x rect.width pixels of the texture, turned 90 degrees clockwise).
    // offset: centre of the trimmed image minus centre of the untrimmed one, pixels, y up.
    static SpriteFrame* create(const std::string& textureAsset, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    static SpriteFrame* createWithTexture(const TexturePtr& texture, const Rect& rect);
    static SpriteFrame* createWithTexture(const TexturePtr& texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    // The texture, loaded through the texture cache on first use (null when the image is missing).
    // Inline: asked for by every sprite every frame, and nearly always already at hand.
    const TexturePtr& getTexture() {
        if (fixedTexture_ || textureName_.empty() || (texture_ && generation_ == TextureCache::generation()))
            return texture_;
        return lookUpTexture();
    }
    const std::string& getTextureName() const { return textureName_; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    SpriteFrame* clone() const;

private:
    const TexturePtr& lookUpTexture();

    std::string textureName_;
    TexturePtr texture_;
    unsigned generation_ = 0;
    bool fixedTexture_ = false;  // made from a texture object, not a name
    bool wholeImage_ = false;    // rect taken from the texture once it is loaded
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace qv
