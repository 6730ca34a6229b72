// Spline movements through a list of control points: the cardinal spline with a tension, and
// Catmull-Rom (tension 0.5). The path passes through every point; each of the n - 1 segments
// takes an equal share of the duration. "To" points are positions in the parent, "By" points are
// offsets from the position at the start. The move stacks like MoveBy: a position change made by
// someone else during the run shifts the rest of the path.
#pragma once
#include "action/ActionInterval.h"
#include "action/PointArray.h"

namespace qv {

class CardinalSplineTo : public ActionInterval {
public:
    // Null when `points` is null or empty.
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    ~CardinalSplineTo() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    PointArray* getPoints() const { return points_; }
    float getTension() const { return tension_; }

protected:
    bool initWithPoints(float duration, PointArray* points, float tension);
    // Places the target at a point of the path.
    virtual void updatePosition(const Vec2& p);

    PointArray* points_ = nullptr;
    float tension_ = 0.5f;
    float deltaT_ = 1;  // share of one segment
    Vec2 previous_;
    Vec2 accumulatedDiff_;
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);
    void startWithTarget(Node* target) override;
    CardinalSplineBy* clone() const override;
    // The same path run backwards from where this one ends.
    CardinalSplineBy* reverse() const override;

protected:
    void updatePosition(const Vec2& p) override;

    Vec2 start_;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, PointArray* points);
    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, PointArray* points);
    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};

}  // namespace qv
