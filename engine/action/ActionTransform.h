// Interval actions on a node's transform: position, jump, scale, rotation.
// Relative moves (MoveBy, JumpBy) stack: a position change made by someone else while they run
// (another action, a shake, the game) is kept and the move continues from there.
#pragma once
#include "action/ActionInterval.h"
#include "base/Types.h"

namespace qv {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
    bool moved_ = false;  // someone else changed the position during the run
};

// Ends exactly on `position` unless someone else moved the node meanwhile.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

// Hops `jumps` times with the given height while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    float byX_ = 1, byY_ = 1;
};

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

private:
    float dest_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace qv
