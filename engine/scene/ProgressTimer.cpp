/*
 * Draws the part of a sprite that a percentage uncovers, as a pie swept around a midpoint or as a
 * bar. Setters store clamped parameters; draw collects them with the sprite's state into a key and
 * calls buildTriangles only when the key differs from the last one. The shape is worked out in a
 * unit square over the sprite (0,0 bottom left, 1,1 top right), mapped to the sprite's quad and
 * kept untinted in node space; draw then applies transform and colour each time.
 */
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "render/Renderer.h"

namespace qv {
namespace {
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Angle of a direction measured clockwise from straight up, in [0, 2 pi).
float clockwiseAngle(float dx, float dy) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes right a quarter turn; left comes out as -pi/2 and is lifted to 3 pi/2.
    float a = std::atan2(dx, dy);
    return a < 0 ? a + 2 * kPi : a;
}

// Where a ray from `c` (inside the unit square) along `d` leaves the square.
Vec2 rayToEdge(const Vec2& c, const Vec2& d) {
    // The nearest side in the ray's direction gives the smallest t. Components close to zero are
    // skipped to avoid dividing by them; if both are, t falls back to 0 and the result is c
    // itself. From (0.5, 0.5) along (0, 1), t is 0.5 and the point (0.5, 1).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t > 1e8f) t = 0;
    return {clamp01(c.x + d.x * t), clamp01(c.y + d.y * t)};
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->autorelease();
    p->anchor_ = Vec2(0.5f, 0.5f);
    p->setSprite(sprite);
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Retained before the old one is released, so that setting the same sprite again cannot
    // destroy it in between.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    shapeKey_.sprite = nullptr;  // a new sprite may sit where a released one was
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = Vec2(clamp01(m.x), clamp01(m.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) { barChangeRate_ = Vec2(clamp01(r.x), clamp01(r.y)); }

// Points of a triangle fan: the midpoint, the edge point straight above it, the corners already
// swept, and the edge point at the sweep's end. At 25% around the centre they are (0.5, 0.5),
// (0.5, 1), (1, 1) and (1, 0.5).
std::vector<Vec2> ProgressTimer::radialFan() const {
    std::vector<Vec2> pts;
    float sweep = percentage_ / 100.0f * 2 * kPi;
    if (sweep <= 0) return pts;
    // Reversing mirrors the sweep: angles are measured counter-clockwise instead.
    float sx = reverse_ ? -1.0f : 1.0f;
    Vec2 c = midpoint_;
    pts.push_back(c);
    pts.push_back(rayToEdge(c, Vec2(0, 1)));
    struct Corner {
        float angle;
        Vec2 p;
    };
    Corner corners[4];
    const Vec2 cp[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) corners[i] = {clockwiseAngle(sx * (cp[i].x - c.x), cp[i].y - c.y), cp[i]};
    // The corners' order depends on the midpoint and the direction, and the fan needs them in the
    // order the sweep meets them.
    std::sort(corners, corners + 4, [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& k : corners)
        if (k.angle > 1e-6f && k.angle < sweep) pts.push_back(k.p);
    pts.push_back(rayToEdge(c, Vec2(sx * std::sin(sweep), std::cos(sweep))));
    return pts;
}

void ProgressTimer::barRect(Vec2& mn, Vec2& mx) const {
    float alpha = percentage_ / 100.0f;
    Vec2 mid = midpoint_;
    // Mirrors the anchor of the growth, only along axes that change, so a bar growing from the
    // left grows from the right.
    if (reverse_) {
        if (barChangeRate_.x > 0) mid.x = 1 - mid.x;
        if (barChangeRate_.y > 0) mid.y = 1 - mid.y;
    }
    // Along each axis the visible share is the fixed part plus the growing part.
    float half[2] = {((1 - barChangeRate_.x) + alpha * barChangeRate_.x) / 2,
                     ((1 - barChangeRate_.y) + alpha * barChangeRate_.y) / 2};
    float m[2] = {mid.x, mid.y};
    float lo[2], hi[2];
    for (int i = 0; i < 2; ++i) {
        lo[i] = m[i] - half[i];
        hi[i] = m[i] + half[i];
        // Keep the box inside the square by sliding it, not shrinking it.
        if (lo[i] < 0) {
            hi[i] -= lo[i];
            lo[i] = 0;
        }
        if (hi[i] > 1) {
            lo[i] -= hi[i] - 1;
            hi[i] = 1;
        }
        lo[i] = clamp01(lo[i]);
    }
    mn = Vec2(lo[0], lo[1]);
    mx = Vec2(hi[0], hi[1]);
}

std::vector<Vertex> ProgressTimer::buildTriangles() const {
    std::vector<Vertex> out;
    Vertex q[4];
    if (!sprite_ || percentage_ <= 0 || !sprite_->getQuad(q)) return out;
    // Unit-square point -> vertex: the quad is an axis-aligned rectangle, so position and texture
    // coordinates are bilinear (here affine) in the unit coordinates.
    auto at = [&q](const Vec2& p) {
        // The corner order is bottom left, bottom right, top right, top left, matching q[0] to
        // q[3].
        auto mix = [&p](float bl, float br, float tr, float tl) {
            float bottom = bl + (br - bl) * p.x, top = tl + (tr - tl) * p.x;
            return bottom + (top - bottom) * p.y;
        };
        Vertex v;
        v.x = mix(q[0].x, q[1].x, q[2].x, q[3].x);
        v.y = mix(q[0].y, q[1].y, q[2].y, q[3].y);
        v.u = mix(q[0].u, q[1].u, q[2].u, q[3].u);
        v.v = mix(q[0].v, q[1].v, q[2].v, q[3].v);
        // A placeholder: draw writes the tint, so a fade or colour change does not rebuild the
        // shape.
        v.color = Color4B();
        return v;
    };
    if (type_ == Type::RADIAL) {
        std::vector<Vec2> fan = radialFan();
        // Each point from the third on closes a triangle with the midpoint and the point before
        // it, so n points give n - 2 triangles.
        for (size_t i = 2; i < fan.size(); ++i) {
            out.push_back(at(fan[0]));
            out.push_back(at(fan[i - 1]));
            out.push_back(at(fan[i]));
        }
    } else {
        Vec2 mn, mx;
        barRect(mn, mx);
        if (mx.x <= mn.x || mx.y <= mn.y) return out;
        Vertex bl = at(mn), br = at({mx.x, mn.y}), tr = at(mx), tl = at({mn.x, mx.y});
        out = {bl, br, tr, bl, tr, tl};
    }
    return out;
}

void ProgressTimer::draw(const DrawState& s) {
    if (!s.renderer || s.opacity == 0 || !sprite_) return;
    // The texture first: loading it may fill in the frame's rectangle (as in buildTriangles).
    SpriteFrame* frame = sprite_->getSpriteFrame();
    static const TexturePtr kNone;
    const TexturePtr& tex = frame ? frame->getTexture() : kNone;
    // Whatever the shape depends on has to go into this key; an input left out would keep the old
    // triangles on screen after it changes.
    ShapeKey key;
    key.sprite = sprite_;
    key.frame = frame;
    key.texture = tex.get();
    key.textureWidth = tex ? tex->width : 0;
    key.textureHeight = tex ? tex->height : 0;
    if (frame) {
        key.rect = frame->getRect();
        key.rotated = frame->isRotated();
        key.offset = frame->getOffset();
        key.originalSize = frame->getOriginalSize();
    }
    key.flippedX = sprite_->isFlippedX();
    key.flippedY = sprite_->isFlippedY();
    key.type = type_;
    key.percentage = percentage_;
    key.reverse = reverse_;
    key.midpoint = midpoint_;
    key.barChangeRate = barChangeRate_;
    if (!(key == shapeKey_)) {
        shape_ = buildTriangles();
        shapeKey_ = key;
    }
    // An empty result is kept under its key too, so a timer at 0% does not rebuild each frame.
    if (shape_.empty()) return;
    // The sprite's own colour and opacity tint the visible part.
    const Color3B& sc = sprite_->getColor();
    // The sprite is held but not added as a child, so its look is multiplied in here. A displayed
    // opacity of 200 with a sprite opacity of 128 gives 100.
    Color4B c((uint8_t)(s.color.r * sc.r / 255), (uint8_t)(s.color.g * sc.g / 255),
              (uint8_t)(s.color.b * sc.b / 255), (uint8_t)(s.opacity * sprite_->getOpacity() / 255));
    std::vector<Vertex>& drawn = drawScratch();
    drawn.resize(shape_.size());
    for (size_t i = 0; i < shape_.size(); ++i) {
        const Vertex& v = shape_[i];
        // Only this copy is transformed; shape_ stays in node space, so a moving timer reuses it.
        Vec2 p = s.transform.apply({v.x, v.y});
        drawn[i] = {p.x, p.y, v.u, v.v, c};
    }
    s.renderer->drawTriangles(tex.get(), drawn.data(), (int)drawn.size(), sprite_->getBlendMode());
}

}  // namespace qv
