/*
 * Turns frame time into progress: step adds dt to the elapsed seconds, updateTime maps them
 * through progressAt, and update applies the result. startWithTarget must come first, since it
 * resets the clock and the done flag.
 */
#include "action/ActionInterval.h"

#include "action/ActionInstant.h"

namespace qv {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
    // A new run number makes stillRunning false for a caller still holding the earlier one.
    ++runs_;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        updateTime(duration_);
    } else {
        updateTime(elapsed_);
    }
}

float ActionInterval::progressAt(double seconds) const {
    // A zero duration returns here, before it could become a divisor.
    if (duration_ <= 0 || seconds >= duration_ - kTimeEpsilon) return 1.0f;
    return (float)(seconds / duration_);
}

void ActionInterval::updateTime(double seconds) { update(progressAt(seconds)); }

void ActionInterval::driveTo(FiniteTimeAction* action, double seconds) { action->advanceTo(seconds); }

DelayTime* DelayTime::create(float seconds) {
    auto* a = new DelayTime();
    a->initWithDuration(seconds);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

}  // namespace qv
