// PointArray: the control points of a spline action, shared by reference.
#pragma once
#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qv {

class PointArray : public Ref {
public:
    // `capacity` is only a hint.
    static PointArray* create(size_t capacity = 0);

    void addControlPoint(const Vec2& p) { points_.push_back(p); }
    void insertControlPoint(const Vec2& p, size_t index);
    void replaceControlPoint(const Vec2& p, size_t index);
    void removeControlPointAtIndex(size_t index);
    // Indices outside the list are clamped to its ends (the spline's end segments use that);
    // an empty list gives (0, 0).
    Vec2 getControlPointAtIndex(long index) const;
    size_t count() const { return points_.size(); }
    const std::vector<Vec2>& getControlPoints() const { return points_; }
    void setControlPoints(std::vector<Vec2> points) { points_ = std::move(points); }

    // New autoreleased arrays.
    PointArray* clone() const;
    PointArray* reverse() const;
    void reverseInline();

private:
    std::vector<Vec2> points_;
};

// The point of the cardinal spline segment p1 → p2 at t in [0, 1] (p0 and p3 shape the tangents).
// Tension 0.5 gives the Catmull-Rom curve. t = 0 gives p1 and t = 1 gives p2 exactly.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

}  // namespace qv
