/*
 * Builds sprite frames either from an asset name, whose texture is looked up in the texture cache
 * on demand, or around a texture object that is kept as given. The inline getTexture() calls
 * lookUpTexture() only for named frames whose texture is null or from an older cache generation.
 */
#include "scene/SpriteFrame.h"

#include "scene/TextureCache.h"

namespace qv {

SpriteFrame* SpriteFrame::create(const std::string& textureAsset) {
    auto* f = new SpriteFrame();
    f->autorelease();
    f->textureName_ = textureAsset;
    f->wholeImage_ = true;
    // If the load fails, the sizes stay unset and wholeImage_ stays true, so a later successful
    // lookup fills them in.
    f->getTexture();  // sizes come from the image
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& textureAsset, const Rect& rect) {
    return create(textureAsset, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureAsset, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->autorelease();
    f->textureName_ = textureAsset;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(const TexturePtr& texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(const TexturePtr& texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->autorelease();
    f->texture_ = texture;
    // Makes getTexture() skip the cache for good, so the name copied below is never used to
    // reload.
    f->fixedTexture_ = true;
    if (texture) f->textureName_ = texture->name;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return f;
}

const TexturePtr& SpriteFrame::lookUpTexture() {
    unsigned g = TextureCache::generation();
    if (!texture_ || generation_ != g) {
        texture_ = TextureCache::addImage(textureName_);
        generation_ = g;
        // Runs once per frame: a 64x32 image gives rect (0, 0, 64, 32), and later reloads keep the
        // rectangle, including one changed by setRect().
        if (texture_ && wholeImage_) {
            rect_ = Rect(0, 0, (float)texture_->width, (float)texture_->height);
            originalSize_ = rect_.size;
            wholeImage_ = false;
        }
    }
    return texture_;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* f = new SpriteFrame();
    f->autorelease();
    f->textureName_ = textureName_;
    f->texture_ = texture_;
    // Must travel with texture_, or the copy could not tell whether its texture is still current.
    f->generation_ = generation_;
    f->fixedTexture_ = fixedTexture_;
    f->wholeImage_ = wholeImage_;
    f->rect_ = rect_;
    f->rotated_ = rotated_;
    f->offset_ = offset_;
    f->originalSize_ = originalSize_;
    return f;
}

}  // namespace qv
