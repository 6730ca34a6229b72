/*
 * Moves, jumps, scales and turns a node from the progress that ActionInterval feeds to update.
 * startWithTarget records the node's state and, where the end or the difference depends on it,
 * derives that too, so those numbers belong to one run. Moves and jumps also compare the node's
 * position with the one they last left and shift their start by the difference, which lets several
 * run on one node at once. Scale and rotation write values computed from their start alone and
 * overwrite other changes.
 */
#include "action/ActionTransform.h"

#include <cmath>

#include "scene/Node.h"

namespace qv {

namespace {
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

// --- MoveBy / MoveTo ------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    moved_ = false;
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 current = target_->getPosition();
    if (current != previous_) {
        // From 0 with a delta of 100, t = 0.5 sets 50. If a shake then adds 5, start_ becomes 5
        // and t = 0.6 gives 65, so the shift is kept.
        start_ += current - previous_;
        moved_ = true;
    }
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // Read back from the node, not copied from p, so that a value the node may store differently
    // isn't taken for an outside move next time.
    previous_ = target_->getPosition();
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, Vec2(-delta_.x, -delta_.y)); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ that MoveBy has just recorded. The delta is worked out anew in each run, so
    // a restart from another place still heads for end_.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    MoveBy::update(t);
    // start + (end - start) * 1 can miss the end by a rounding step; land on it exactly.
    if (t == 1.0f && !moved_ && target_) {
        target_->setPosition(end_);
        // Keeps previous_ in step with the corrected position, or a later update would count the
        // correction as an outside move.
        previous_ = target_->getPosition();
    }
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// --- JumpBy / JumpTo ------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = jumps > 0 ? jumps : 1;
    return autoreleased(a);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // The part of the current hop that is done. With 2 jumps, t = 0.25 gives 0.5, the top of the
    // first hop, and t = 0.5 gives 0, the landing between the two.
    float frac = std::fmod(t * jumps_, 1.0f);
    if (t >= 1.0f) frac = 0;  // every hop is over: back on the ground line
    // 4 * frac * (1 - frac) is a parabola that is 0 at both ends and 1 in the middle, so height_
    // is the peak above the line sloping by delta_.y.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    start_ += current - previous_;
    target_->setPosition(start_ + Vec2(x, y));
    previous_ = target_->getPosition();
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps > 0 ? jumps : 1;
    return autoreleased(a);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The landing point is fixed relative to the start, so an outside move during the run, which
    // update adds to start_, shifts it by the same amount.
    delta_ = end_ - start_;
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

// --- ScaleTo / ScaleBy ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the end values directly, since start + (end - start) can miss them by a rounding step.
    if (t == 1.0f) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return autoreleased(a);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Uses the start scale ScaleTo has just read: 2 with a factor of 1.5 ends at 3.
    // ScaleTo::update then does the rest.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
ScaleBy* ScaleBy::reverse() const {
    // The reciprocal undoes the factor, 2 becoming 0.5. A factor of 0 has none, so its reverse
    // scales to 0 as well.
    return create(duration_, byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}

// --- RotateTo / RotateBy --------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->dest_ = degrees;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // The two corrections below bring the difference into -180..180. From 350 to 10 it is -340,
    // which becomes 20, so the node turns forward and ends at 370, the same direction as 10.
    diff_ = std::fmod(dest_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    float r = start_ + diff_ * t;
    // Land on the asked angle itself when the short way ends there (not on an equivalent one).
    if (t == 1.0f && std::fabs(r - dest_) < 1e-3f) r = dest_;
    target_->setRotation(r);
}

RotateTo* RotateTo::clone() const { return create(duration_, dest_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle isn't wrapped, so a delta of 720 makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

}  // namespace qv
