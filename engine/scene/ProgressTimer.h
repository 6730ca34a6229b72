// ProgressTimer: shows part of a sprite by a percentage (0-100). Radial: a clockwise sweep from
// 12 o'clock around the midpoint (counter-clockwise when reversed), as for cool-downs. Bar: a
// rectangle that grows from the midpoint; the bar change rate says which axes grow (1) or stay
// full (0), e.g. midpoint (0, y) with rate (1, 0) fills from left to right.
#pragma once
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace qv {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0-100.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    // In the sprite's unit square: (0, 0) bottom-left, (1, 1) top-right.
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The visible part as triangles (three vertices each) in node space; empty at 0 %.
    std::vector<Vertex> buildTriangles() const;

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "ProgressTimer"; }

private:
    std::vector<Vec2> radialFan() const;  // unit-square points: centre, then the rim in sweep order
    void barRect(Vec2& min, Vec2& max) const;

    Sprite* sprite_ = nullptr;  // retained
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};

    // draw() keeps the node-space triangles while what they are made of stays the same: a
    // health bar changes its percentage on a hit, not every frame.
    struct ShapeKey {
        const Sprite* sprite = nullptr;  // null: nothing kept
        const SpriteFrame* frame = nullptr;
        const Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
        bool flippedX = false, flippedY = false;
        Type type = Type::RADIAL;
        float percentage = 0;
        bool reverse = false;
        Vec2 midpoint, barChangeRate;
        bool operator==(const ShapeKey& o) const {
            return sprite == o.sprite && frame == o.frame && texture == o.texture &&
                   textureWidth == o.textureWidth && textureHeight == o.textureHeight && rect == o.rect &&
                   rotated == o.rotated && offset == o.offset && originalSize == o.originalSize &&
                   flippedX == o.flippedX && flippedY == o.flippedY && type == o.type &&
                   percentage == o.percentage && reverse == o.reverse && midpoint == o.midpoint &&
                   barChangeRate == o.barChangeRate;
        }
    };
    ShapeKey shapeKey_;
    std::vector<Vertex> shape_;  // buildTriangles() for shapeKey_
};

}  // namespace qv
