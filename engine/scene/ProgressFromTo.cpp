/*
 * Interpolates a ProgressTimer's percentage linearly between two values fixed at creation: from 20
 * to 80, t = 0.5 gives 50. Other targets are left alone.
 */
#include "scene/ProgressFromTo.h"

#include "scene/ProgressTimer.h"

namespace qv {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->autorelease();
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    return a;
}

void ProgressFromTo::update(float t) {
    // At t >= 1 the end value is set directly, so rounding cannot leave it slightly off.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_))
        p->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

}  // namespace qv
