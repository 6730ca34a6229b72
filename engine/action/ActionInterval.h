// ActionInterval: an action that runs over a duration. Time is kept in seconds (double) so that a
// long run of 1/60 s frames lands on the frame its duration is reached; an elapsed time within
// kTimeEpsilon of the duration counts as finished and applies progress exactly 1.
#pragma once
#include "action/Action.h"

namespace qv {

class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    // Seconds since the start (may pass the duration on the last frame).
    float getElapsed() const { return (float)elapsed_; }
    // Moves the action to `seconds` since its start. Leaves map it to update(progress); composites
    // override it to hand exact time on to their members.
    virtual void updateTime(double seconds);
    void advanceTo(double seconds) override { updateTime(seconds); }

    // Drives any finite action (interval or instant) to `seconds` since its start.
    static void driveTo(FiniteTimeAction* action, double seconds);

protected:
    // Subclasses call this from their create functions.
    void initWithDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }
    // Progress for `seconds`: exactly 1 once the duration is reached.
    float progressAt(double seconds) const;
    // True while the run that began with startWithTarget number `run` is still going; composites
    // check it after each member because a call-back may stop or restart them.
    bool stillRunning(unsigned run) const { return target_ && run == runs_; }

    double elapsed_ = 0;
    bool firstTick_ = true;
    bool done_ = false;
    unsigned runs_ = 0;  // number of startWithTarget calls
};

// DelayTime: waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace qv
