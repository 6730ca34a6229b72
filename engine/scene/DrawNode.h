// DrawNode: flat-colour shapes (dots, segments, rectangles, polygons, circles) kept as triangles
// in node space until cleared; outlines are one design pixel wide.
#pragma once
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace qv {

class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A line of the given half-width with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // Outline of the axis-aligned rectangle with opposite corners origin and dest.
    void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    // A convex polygon filled, with an outline of borderWidth (0: none).
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* verts, int count, const Color4F& color);
    // Outline of a circle; angle (radians) turns the segment points; drawLineToCenter adds a radius.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color);
    void clear();

    void setBlendMode(BlendMode b) { blend_ = b; }
    // Triangles in node space (three vertices each).
    const std::vector<Vertex>& getTriangles() const { return triangles_; }

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "DrawNode"; }

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addQuadLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color);

    std::vector<Vertex> triangles_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace qv
