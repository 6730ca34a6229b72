/*
 * Moves a node along a cardinal spline through a list of control points. Progress from 0 to 1 is
 * turned into a segment and a position within it, the curve is evaluated from four neighbouring
 * points, and the node is placed there. The absolute form takes the points as positions, the
 * relative form as offsets from where the node started. Movement that other code gives the node
 * between two updates is added to the path instead of being overwritten. The Catmull-Rom variants
 * fix the tension at 0.5.
 */
#include "action/ActionCatmullRom.h"

#include <cmath>

#include "scene/Node.h"

namespace qv {

// --- CardinalSplineTo -----------------------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    auto* a = new CardinalSplineTo();
    if (!a->initWithPoints(duration, points, tension)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

// Fails on a null or empty list, and create() then returns null. The list is retained, not copied,
// so later changes to it alter the path of a running action.
bool CardinalSplineTo::initWithPoints(float duration, PointArray* points, float tension) {
    if (!points || points->count() == 0) return false;
    initWithDuration(duration);
    points->retain();
    points_ = points;
    tension_ = tension;
    return true;
}

CardinalSplineTo::~CardinalSplineTo() {
    if (points_) points_->release();
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    size_t n = points_->count();
    // The share of progress each segment takes: five points make four segments of 0.25. A single
    // point has no segment, and 1 avoids a division by zero.
    deltaT_ = n > 1 ? 1.0f / (float)(n - 1) : 1.0f;
    previous_ = target->getPosition();
    accumulatedDiff_ = Vec2();
}

void CardinalSplineTo::update(float t) {
    if (!target_) return;
    const long n = (long)points_->count();
    long p;
    float lt;
    if (t >= 1.0f) {
        p = n - 1;
        lt = 1;
    } else if (t <= 0.0f || n == 1) {
        p = 0;
        lt = 0;
    } else {
        // With five points, t = 0.6 gives p = 2 and lt = (0.6 - 0.5) / 0.25 = 0.4, so the node is
        // 0.4 of the way through the third segment.
        p = (long)(t / deltaT_);
        // Rounding in the division can reach n - 1 just before t = 1; the last segment starts at n
        // - 2.
        if (p > n - 2) p = n - 2;
        lt = (t - deltaT_ * (float)p) / deltaT_;
    }
    // At t = 1, p is the last point and lt = 1: the segment (n - 2, n - 1) at its end.
    Vec2 pp0 = points_->getControlPointAtIndex(p - 1);
    // The indexes asked for here run from -1 at the start to n + 1 at the end, so
    // getControlPointAtIndex() has to accept values outside the list.
    Vec2 pp1 = points_->getControlPointAtIndex(p);
    Vec2 pp2 = points_->getControlPointAtIndex(p + 1);
    Vec2 pp3 = points_->getControlPointAtIndex(p + 2);
    Vec2 pos = cardinalSplineAt(pp0, pp1, pp2, pp3, tension_, lt);

    Vec2 current = target_->getPosition();
    // If another action moved the node by (10, 0) since the last update, the rest of the path
    // shifts by (10, 0).
    if (current != previous_) accumulatedDiff_ += current - previous_;
    updatePosition(pos);
}

void CardinalSplineTo::updatePosition(const Vec2& p) {
    Vec2 pos = p + accumulatedDiff_;
    target_->setPosition(pos);
    // Read back from the node, so the next update compares like with like and counts only movement
    // from elsewhere.
    previous_ = target_->getPosition();
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(duration_, points_->clone(), tension_); }

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return create(duration_, points_->reverse(), tension_);
}

// --- CardinalSplineBy -----------------------------------------------------------------------

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    auto* a = new CardinalSplineBy();
    if (!a->initWithPoints(duration, points, tension)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    start_ = target->getPosition();
}

// Same as the absolute form, except that p is an offset from start_. previous_ must be renewed
// here too, or the action's own step would count as outside movement.
void CardinalSplineBy::updatePosition(const Vec2& p) {
    Vec2 pos = start_ + p + accumulatedDiff_;
    target_->setPosition(pos);
    previous_ = target_->getPosition();
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(duration_, points_->clone(), tension_); }

namespace {
// Offsets of the path run backwards, relative to where the forward path ends.
PointArray* reversedOffsets(const PointArray* points) {
    const auto& src = points->getControlPoints();
    PointArray* out = PointArray::create(src.size());
    // For offsets (0, 0), (10, 0), (10, 5) the result is (0, 0), (0, -5), (-10, -5), which leads
    // from the end back to the start. back() needs a non-empty list, which initWithPoints()
    // ensures.
    Vec2 last = src.back();
    for (auto it = src.rbegin(); it != src.rend(); ++it) out->addControlPoint(*it - last);
    return out;
}
}  // namespace

// Reversing the order alone would keep offsets measured from the old start, and the node would
// jump.
CardinalSplineBy* CardinalSplineBy::reverse() const {
    return create(duration_, reversedOffsets(points_), tension_);
}

// --- Catmull-Rom ----------------------------------------------------------------------------

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    auto* a = new CatmullRomTo();
    if (!a->initWithPoints(duration, points, 0.5f)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

// The tension is not passed on, because create() sets 0.5 again.
CatmullRomTo* CatmullRomTo::clone() const { return create(duration_, points_->clone()); }
CatmullRomTo* CatmullRomTo::reverse() const { return create(duration_, points_->reverse()); }

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    auto* a = new CatmullRomBy();
    if (!a->initWithPoints(duration, points, 0.5f)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

CatmullRomBy* CatmullRomBy::clone() const { return create(duration_, points_->clone()); }
CatmullRomBy* CatmullRomBy::reverse() const { return create(duration_, reversedOffsets(points_)); }

}  // namespace qv
