/*
 * Keeps an ordered list of points for spline paths and computes positions on a cardinal spline.
 * Edits tolerate a bad index: an insert past the end appends, while a replace or removal does
 * nothing. clone and reverse copy the points, so changing the result leaves the source as it was.
 */
#include "action/PointArray.h"

#include <algorithm>

namespace qv {

PointArray* PointArray::create(size_t capacity) {
    auto* a = new PointArray();
    a->points_.reserve(capacity);
    a->autorelease();
    return a;
}

void PointArray::insertControlPoint(const Vec2& p, size_t index) {
    if (index > points_.size()) index = points_.size();
    points_.insert(points_.begin() + (long)index, p);
}

void PointArray::replaceControlPoint(const Vec2& p, size_t index) {
    if (index < points_.size()) points_[index] = p;
}

void PointArray::removeControlPointAtIndex(size_t index) {
    if (index < points_.size()) points_.erase(points_.begin() + (long)index);
}

Vec2 PointArray::getControlPointAtIndex(long index) const {
    // Must precede the clamp, whose upper bound would be -1, below its lower bound.
    if (points_.empty()) return {};
    index = std::clamp(index, 0L, (long)points_.size() - 1);
    return points_[(size_t)index];
}

PointArray* PointArray::clone() const {
    PointArray* a = create(points_.size());
    a->points_ = points_;
    return a;
}

PointArray* PointArray::reverse() const {
    PointArray* a = clone();
    a->reverseInline();
    return a;
}

void PointArray::reverseInline() { std::reverse(points_.begin(), points_.end()); }

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                      float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    // Scales the tangents: at tension 1 it is 0 and p0 and p3 have no effect. The four weights
    // below add up to 1.
    float s = (1 - tension) / 2;
    float b1 = s * ((-t3 + (2 * t2)) - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4};
}

}  // namespace qv
