/*
 * Composite actions that own other actions and run them in order, side by side, repeatedly or at a
 * changed rate. Sequence, Spawn and Repeat turn their progress into seconds and drive their
 * members to a local time, while RepeatForever and Speed work directly from the frame's dt. A
 * member is started before it is driven and stopped once when it ends or when the composite is
 * stopped. Driving a member can run a call-back that stops or restarts the composite itself, so
 * the loops note the run number first and give up when it no longer holds.
 */
#include "action/ActionComposite.h"

#include <algorithm>

namespace qv {

namespace {
constexpr double kEps = ActionInterval::kTimeEpsilon;

// Time within rounding noise of a member's start counts as its start, so that a member that
// begins exactly on a frame shows its start value there.
double snap(double seconds) { return seconds > -kEps && seconds < kEps ? 0.0 : seconds; }

// Gives up the reference that came from new, so whoever keeps a created action must retain it.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// Null entries are dropped here, which lets Spawn use its members without checking them.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());  // made for every shot and every damage number: one allocation
    for (FiniteTimeAction* a : in)
        if (a) {
            a->retain();
            out.push_back(a);
        }
    return out;
}

void releaseAll(std::vector<FiniteTimeAction*>& v) {
    for (FiniteTimeAction* a : v) a->release();
    v.clear();
}

// The copies are not retained here; the create call that receives them does that.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (FiniteTimeAction* a : in) out.push_back(a->clone());
    return out;
}
}  // namespace

// --- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    // Counted before storing, because the count decides whether the members fit in the inline
    // array or need the vector.
    for (FiniteTimeAction* a : actions)
        if (a) ++s->count_;
    if (s->count_ > kInline) s->many_.resize(s->count_);
    Member* out = s->count_ > kInline ? s->many_.data() : s->few_;
    // Each member's start is the sum of the durations before it: 0.5, 0 and 0.25 s start at 0, 0.5
    // and 0.5, and the whole lasts 0.75 s. Summed in double so that rounding does not build up
    // over a long list.
    double t = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        *out++ = {a, t};
        t += a->getDuration();
    }
    s->initWithDuration((float)t);
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (size_t i = 0; i < count_; ++i) member(i).action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only a member that has begun and not ended needs stopping. The flag is cleared first, so a
    // stop that re-enters does not reach the member twice.
    if (currentStarted_ && current_ < count_) {
        currentStarted_ = false;
        member(current_).action->stop();
    }
    ActionInterval::stop();
}

// At full progress the exact duration is used, so rounding in the product cannot leave the last
// member short of its end.
void Sequence::update(float t) { updateTime(t >= 1.0f ? (double)duration_ : (double)t * duration_); }

// One call may finish several members. With members of 0.5 and 0.25 s, a jump to 0.6 drives the
// first to its end and stops it, then starts the second and drives it to 0.1. Finished members are
// not visited again, even if the time goes back.
void Sequence::updateTime(double seconds) {
    const unsigned run = runs_;
    while (current_ < count_) {
        const Member& m = member(current_);
        FiniteTimeAction* a = m.action;
        double start = m.start;
        if (!currentStarted_) {
            // The first member is exempt, so it starts whatever the time is.
            if (current_ > 0 && seconds < start - kEps) return;
            currentStarted_ = true;
            a->startWithTarget(target_);
        }
        // An instant member passes this test as soon as it starts, so it happens in the same
        // update in which the member before it ends.
        if (seconds >= start + a->getDuration() - kEps) {
            driveTo(a, a->getDuration());
            if (!stillRunning(run)) return;  // a call-back stopped or restarted this sequence
            currentStarted_ = false;
            a->stop();
            ++current_;
            continue;
        }
        driveTo(a, snap(seconds - start));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(count_);
    for (size_t i = 0; i < count_; ++i) copies.push_back(member(i).action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    // One member that cannot be reversed makes the whole sequence irreversible.
    for (size_t i = count_; i-- > 0;) {
        FiniteTimeAction* r = member(i).action->reverse();
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(rev);
}

// --- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->actions_ = retainAll(actions);
    float longest = 0;
    for (FiniteTimeAction* a : s->actions_) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    // Nothing has started yet, so a stop before the first start touches no member.
    s->finished_.assign(s->actions_.size(), true);
    return autoreleased(s);
}

Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Members count as finished until they are started, so a stop in the middle of this loop
    // leaves the later ones alone.
    finished_.assign(actions_.size(), true);
    const unsigned run = runs_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        if (!stillRunning(run)) return;
        finished_[i] = false;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) { updateTime(t >= 1.0f ? (double)duration_ : (double)t * duration_); }

void Spawn::updateTime(double seconds) {
    const unsigned run = runs_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        // Members end one by one: with 1 and 3 s, a time of 1.5 ends the first and drives the
        // second to 1.5. The flag keeps an ended member from being driven or stopped again.
        if (seconds >= a->getDuration() - kEps) {
            driveTo(a, a->getDuration());
            if (!stillRunning(run)) return;
            finished_[i] = true;
            a->stop();
        } else {
            driveTo(a, seconds);
            if (!stillRunning(run)) return;
        }
    }
}

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

Spawn* Spawn::reverse() const {
    // A shorter member ran at the start; reversed it must end with the longest.
    std::vector<FiniteTimeAction*> rev;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // With members of 1 and 3 s, the reversed short one waits 2 s and runs from 2 to 3.
        float pad = duration_ - a->getDuration();
        if (pad > kEps) r = Sequence::create({DelayTime::create(pad), r});
        rev.push_back(r);
    }
    return create(rev);
}

// --- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!inner) return nullptr;
    auto* r = new Repeat();
    inner->retain();
    r->inner_ = inner;
    r->times_ = times;
    r->initWithDuration((float)((double)inner->getDuration() * times));
    return autoreleased(r);
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    pass_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) { updateTime(t >= 1.0f ? (double)duration_ : (double)t * duration_); }

void Repeat::updateTime(double seconds) {
    const unsigned run = runs_;
    const double d = inner_->getDuration();
    while (pass_ < times_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        double passStart = d * pass_;
        if (seconds >= passStart + d - kEps) {
            driveTo(inner_, d);
            if (!stillRunning(run)) return;
            innerStarted_ = false;
            inner_->stop();
            ++pass_;
            continue;
        }
        driveTo(inner_, snap(seconds - passStart));
        return;
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// --- RepeatForever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) {
    if (!inner) return nullptr;
    auto* r = new RepeatForever();
    inner->retain();
    r->inner_ = inner;
    return autoreleased(r);
}

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    // Action's own start keeps no count, so the run is numbered here for step to notice a restart.
    ++runs_;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // The target is null before a start and after a stop, so the inner action is stopped only
    // while it runs.
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    const unsigned run = runs_;
    auto alive = [&] { return target_ && run == runs_; };
    const double d = inner_->getDuration();
    elapsed_ += dt;
    // An inner action without duration runs once a step; the loop below would never use up its
    // time.
    if (d <= kEps) {
        ActionInterval::driveTo(inner_, d);
        if (!alive()) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        elapsed_ = 0;
        return;
    }
    while (elapsed_ >= d - kEps) {
        ActionInterval::driveTo(inner_, d);
        if (!alive()) return;
        inner_->stop();
        // The remainder carries over, so no time is lost between passes: 1.2 s elapsed over a 0.5
        // s action gives two passes and leaves 0.2. A pass accepted slightly early would leave a
        // negative rest, hence the clamp.
        elapsed_ = std::max(0.0, elapsed_ - d);
        inner_->startWithTarget(target_);
    }
    ActionInterval::driveTo(inner_, snap(elapsed_));
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// --- Speed ----------------------------------------------------------------------------------

Speed* Speed::create(Action* inner, float speed) {
    if (!inner) return nullptr;
    auto* s = new Speed();
    inner->retain();
    s->inner_ = inner;
    s->setSpeed(speed);
    return autoreleased(s);
}

Speed::~Speed() { inner_->release(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

// Scales the time rather than the duration, so the inner action need not have one: at speed 2, a
// frame of 0.1 s advances it by 0.2 s.
void Speed::step(float dt) { inner_->step(dt * speed_); }

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

}  // namespace qv
