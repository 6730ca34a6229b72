/*
 * Turns a sprite frame into a textured quad and draws it. The factories and texture setters lead
 * to setSpriteFrame(SpriteFrame*), which owns the retain, the content size and the reset of the
 * kept quad. getQuad() computes the corners in node space from the frame's rectangle, offset and
 * flips. draw() reuses that result until its key changes, and applies the transform, colour and
 * opacity afresh each time, so moving or fading a sprite does not rebuild the quad.
 */
#include "scene/Sprite.h"

#include <utility>

#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"

namespace qv {
namespace {
Sprite* make() {
    auto* s = new Sprite();
    s->autorelease();
    return s;
}
}  // namespace

Sprite* Sprite::create() { return make(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = make();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = make();
    s->setSpriteFrame(SpriteFrame::create(file, rect));
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = make();
    s->setSpriteFrame(frameName);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = make();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(const TexturePtr& texture) {
    Sprite* s = make();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(const TexturePtr& texture, const Rect& rect) {
    Sprite* s = make();
    s->setSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
    return s;
}

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Retain before release, so passing the current frame again cannot destroy it.
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    // The key compares frames by address, so without this reset a new frame at a reused address
    // could match the old quad.
    quadKey_.frame = nullptr;  // a new frame may sit where a released one was
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) setSpriteFrame(f);
}

void Sprite::setTexture(const TexturePtr& texture) {
    if (!texture) {
        setSpriteFrame(nullptr);
        return;
    }
    setSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, (float)texture->width, (float)texture->height)));
}

void Sprite::setTexture(const std::string& file) {
    // The texture cache logs a missing file once; the sprite stays empty.
    SpriteFrame* f = SpriteFrame::create(file);
    // A frame without a texture is dropped, which also brings the content size to zero.
    setSpriteFrame(f->getTexture() ? f : nullptr);
}

TexturePtr Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

// Passing the rectangle's own size as the untrimmed size leaves no margin around the image.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Without a frame there is no texture to take the rectangle from, so the call does nothing.
    if (!frame_) return;
    TexturePtr t = frame_->getTexture();
    // The new frame uses the texture if there is one, otherwise its name. The zero offset centres
    // the image in the untrimmed size.
    SpriteFrame* f = t ? SpriteFrame::createWithTexture(t, rect, rotated, Vec2(), untrimmedSize)
                       : SpriteFrame::create(frame_->getTextureName(), rect, rotated, Vec2(), untrimmedSize);
    setSpriteFrame(f);
}

bool Sprite::getQuad(Vertex out[4]) const {
    if (!frame_) return false;
    const TexturePtr& tex = frame_->getTexture();
    if (!tex || tex->width <= 0 || tex->height <= 0) return false;
    const Rect& r = frame_->getRect();
    float w = r.size.width, h = r.size.height;
    if (w <= 0 || h <= 0) return false;
    Size src = frame_->getOriginalSize();
    Vec2 off = frame_->getOffset();
    // A flip mirrors the image within the whole untrimmed box, so the offset changes sign too.
    // With original width 100, trimmed width 60 and offset 5, x0 is 25; flipped it is 15, which
    // was the right-hand margin before.
    if (flippedX_) off.x = -off.x;
    if (flippedY_) off.y = -off.y;
    // The offset runs from the centre of the untrimmed box to the centre of the trimmed image.
    float x0 = (src.width - w) / 2 + off.x, y0 = (src.height - h) / 2 + off.y;

    float tw = (float)tex->width, th = (float)tex->height;
    // Texture coordinates of the image's corners: tl, tr, br, bl as the image is seen.
    float u[4], v[4];
    if (!frame_->isRotated()) {
        float l = r.origin.x / tw, rr = (r.origin.x + w) / tw, t = r.origin.y / th, b = (r.origin.y + h) / th;
        u[0] = l;
        v[0] = t;
        u[1] = rr;
        v[1] = t;
        u[2] = rr;
        v[2] = b;
        u[3] = l;
        v[3] = b;
    } else {
        // Stored turned clockwise: the image's top-left sits at the region's top-right.
        float l = r.origin.x / tw, rr = (r.origin.x + h) / tw, t = r.origin.y / th, b = (r.origin.y + w) / th;
        u[0] = rr;
        v[0] = t;
        u[1] = rr;
        v[1] = b;
        u[2] = l;
        v[2] = b;
        u[3] = l;
        v[3] = t;
    }
    // Flipping leaves the corner positions alone and only swaps which texture corner each one
    // shows. With both flips the swaps add up to a half turn.
    int tl = 0, tr = 1, br = 2, bl = 3;
    if (flippedX_) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flippedY_) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    Color4B white;
    // Node space has y upwards while texture v grows downwards, so the lower corners take the
    // larger v of an upright, unflipped image.
    out[0] = {x0, y0, u[bl], v[bl], white};
    out[1] = {x0 + w, y0, u[br], v[br], white};
    out[2] = {x0 + w, y0 + h, u[tr], v[tr], white};
    out[3] = {x0, y0 + h, u[tl], v[tl], white};
    return true;
}

void Sprite::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0 || !frame_) return;
    // The texture first: loading it may fill in the frame's rectangle.
    const TexturePtr& tex = frame_->getTexture();
    // The key holds each input getQuad() reads. The texture's size is included because the
    // coordinates are divided by it. The original size and offset are covered only by the frame's
    // address, so changing them in place on a frame would not refresh the quad.
    QuadKey key;
    key.frame = frame_;
    key.texture = tex.get();
    key.textureWidth = tex ? tex->width : 0;
    key.textureHeight = tex ? tex->height : 0;
    key.rect = frame_->getRect();
    key.flippedX = flippedX_;
    key.flippedY = flippedY_;
    if (!(key == quadKey_)) {
        // A failed result is kept as well, so an undrawable frame is not recomputed until its key
        // changes.
        quadOk_ = getQuad(quad_);
        quadKey_ = key;
    }
    if (!quadOk_) return;
    const Color4B c(s.color, s.opacity);
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = s.transform.apply({quad_[i].x, quad_[i].y});
        q[i] = {p.x, p.y, quad_[i].u, quad_[i].v, c};
    }
    // Two triangles share the diagonal from bottom-left to top-right.
    const Vertex tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    s.renderer->drawTriangles(tex.get(), tri, 6, blend_);
}

}  // namespace qv
