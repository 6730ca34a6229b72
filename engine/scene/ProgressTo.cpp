/*
 * Interpolates a ProgressTimer's percentage linearly from its value at start to a fixed end.
 * startWithTarget must run before update, because it captures the starting value.
 */
#include "scene/ProgressTo.h"

#include "scene/ProgressTimer.h"

namespace qv {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->autorelease();
    a->initWithDuration(duration);
    a->to_ = percent;
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* p = dynamic_cast<ProgressTimer*>(target);
    from_ = p ? p->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // Running on anything but a progress timer does nothing.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_))
        p->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

// The start value is not copied; a clone reads its own when it starts.
ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

}  // namespace qv
