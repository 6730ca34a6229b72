/*
 * Turns shapes into flat-coloured triangles in node space and hands them to the renderer in one
 * call. The shape methods all end in addTriangle, which appends, so shapes gather in call order
 * until clear. draw applies transform, tint and opacity to a copy, so the stored triangles can be
 * drawn again under another state.
 */
#include "scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {
// Larger circles get more segments, between 12 and 96: radius 10 gives 7 + 12 = 19, and the upper
// bound is reached at radius 112.
unsigned segmentsFor(float radius) { return (unsigned)std::clamp((int)(radius * 0.75f) + 12, 12, 96); }
}  // namespace

DrawNode* DrawNode::create() {
    auto* d = new DrawNode();
    d->autorelease();
    return d;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    triangles_.push_back({a.x, a.y, 0, 0, color});
    triangles_.push_back({b.x, b.y, 0, 0, color});
    triangles_.push_back({c.x, c.y, 0, 0, color});
}

// n is the direction turned a quarter left and scaled to halfWidth. From (0, 0) to (10, 0) with
// 0.5, n is (0, 0.5) and the quad spans y from -0.5 to 0.5.
void DrawNode::addQuadLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color) {
    Vec2 d = (to - from).normalized();
    // Coinciding ends give no direction to offset along, so no quad is added; drawSegment still
    // adds its dots.
    if (d == Vec2()) return;
    Vec2 n(-d.y * halfWidth, d.x * halfWidth);
    addTriangle(from + n, from - n, to - n, color);
    addTriangle(from + n, to - n, to + n, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color) {
    if (radius <= 0) return;
    if (segments < 3) segments = 3;
    Color4B c = color.toBytes();
    for (unsigned i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * (float)i / (float)segments, a1 = 2 * kPi * (float)(i + 1) / (float)segments;
        addTriangle(center, center + Vec2(std::cos(a0), std::sin(a0)) * radius,
                    center + Vec2(std::cos(a1), std::sin(a1)) * radius, c);
    }
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    drawSolidCircle(pos, radius, segmentsFor(radius), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    addQuadLine(from, to, radius, color.toBytes());
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addQuadLine(from, to, 0.5f, color.toBytes());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    Vec2 p[4] = {origin, {dest.x, origin.y}, dest, {origin.x, dest.y}};
    for (int i = 0; i < 4; ++i) drawLine(p[i], p[(i + 1) % 4], color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    Vec2 p[4] = {origin, {dest.x, origin.y}, dest, {origin.x, dest.y}};
    drawSolidPoly(p, 4, color);
}

void DrawNode::drawSolidPoly(const Vec2* verts, int count, const Color4F& color) {
    if (!verts || count < 3) return;
    Color4B c = color.toBytes();
    // A fan around verts[0], which is why the outline must be convex: four points give triangles
    // 0-1-2 and 0-2-3.
    for (int i = 1; i + 1 < count; ++i) addTriangle(verts[0], verts[i], verts[i + 1], c);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // Two points are enough for a border, though the fill needs three.
    if (!verts || count < 2) return;
    if (fillColor.a > 0) drawSolidPoly(verts, count, fillColor);
    // drawSegment takes a half-width, hence borderWidth / 2; the border lies half inside and half
    // outside the edge. The modulo joins the last point to the first.
    if (borderWidth > 0 && borderColor.a > 0)
        for (int i = 0; i < count; ++i)
            drawSegment(verts[i], verts[(i + 1) % count], borderWidth / 2, borderColor);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                          bool drawLineToCenter, const Color4F& color) {
    if (radius <= 0) return;
    if (segments < 3) segments = 3;
    for (unsigned i = 0; i < segments; ++i) {
        float a0 = angle + 2 * kPi * (float)i / (float)segments,
              a1 = angle + 2 * kPi * (float)(i + 1) / (float)segments;
        drawLine(center + Vec2(std::cos(a0), std::sin(a0)) * radius,
                 center + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
    if (drawLineToCenter) drawLine(center, center + Vec2(std::cos(angle), std::sin(angle)) * radius, color);
}

void DrawNode::clear() { triangles_.clear(); }

void DrawNode::draw(const DrawState& s) {
    if (!s.renderer || triangles_.empty() || s.opacity == 0) return;
    std::vector<Vertex> out = triangles_;
    for (Vertex& v : out) {
        Vec2 p = s.transform.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        // Channels are scaled with 255 as one, rounding down: 200 tinted by 128 gives 100.
        // Inherited opacity affects alpha only.
        v.color = Color4B((uint8_t)(v.color.r * s.color.r / 255), (uint8_t)(v.color.g * s.color.g / 255),
                          (uint8_t)(v.color.b * s.color.b / 255), (uint8_t)(v.color.a * s.opacity / 255));
    }
    s.renderer->drawTriangles(nullptr, out.data(), (int)out.size(), blend_);
}

}  // namespace qv
