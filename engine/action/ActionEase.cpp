/*
 * Changes the pace of an inner action without changing what it does. create() goes through wrap(),
 * which retains the inner action and takes over its duration; from then on the wrapper keeps the
 * time, and update() bends the progress with the virtual ease() and calls the inner update()
 * directly. The curve classes differ in the tween function they call and in the class their
 * reverse() builds: In and Out swap, while InOut stays itself.
 */
#include "action/ActionEase.h"

#include "action/Tween.h"

namespace qv {

// --- ActionEase -----------------------------------------------------------------------------

ActionEase::~ActionEase() {
    // Null when wrap() deletes a wrapper that was given no inner action.
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    // Copied once, at wrapping time, so a later change of the inner action's duration is not
    // followed.
    initWithDuration(inner->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // target_ tells whether a run is on; without one the inner action is left alone.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

// Only t is held to the ends, not the result. What ease() returns in between is passed on as it
// is, so a curve that swings outside 0 to 1, as back and elastic curves do, sends the inner action
// past its ends for a while.
void ActionEase::update(float t) {
    // The ends are fixed points of every curve; pass them on exactly so the inner action lands
    // on its end value.
    if (t >= 1.0f)
        inner_->update(1.0f);
    else if (t <= 0.0f)
        inner_->update(0.0f);
    else
        inner_->update(ease(t));
}

// --- EaseSineIn ----------------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* inner) { return wrap(new EaseSineIn(), inner); }
float EaseSineIn::ease(float t) const { return tween::sineIn(t); }
// The inner action is copied, not shared: it holds the state of its run, so two wrappers driving
// the same one would disturb each other. create() retains the copy.
EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

// --- EaseSineOut ---------------------------------------------------------------------------

EaseSineOut* EaseSineOut::create(ActionInterval* inner) { return wrap(new EaseSineOut(), inner); }
float EaseSineOut::ease(float t) const { return tween::sineOut(t); }
EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

// --- EaseSineInOut -------------------------------------------------------------------------

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) { return wrap(new EaseSineInOut(), inner); }
float EaseSineInOut::ease(float t) const { return tween::sineInOut(t); }
EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }
// The second half of an in-out curve mirrors the first, so the curve is kept and only the inner
// action is reversed.
EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

// --- EaseBackIn ----------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* inner) { return wrap(new EaseBackIn(), inner); }
float EaseBackIn::ease(float t) const { return tween::backIn(t); }
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}

// --- EaseBackOut ---------------------------------------------------------------------------

EaseBackOut* EaseBackOut::create(ActionInterval* inner) { return wrap(new EaseBackOut(), inner); }
float EaseBackOut::ease(float t) const { return tween::backOut(t); }
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
// The overshoot changes ends with the swap: it comes late in the forward run, so it must come
// early in the backward one.
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}

// --- EaseBackInOut -------------------------------------------------------------------------

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) { return wrap(new EaseBackInOut(), inner); }
float EaseBackInOut::ease(float t) const { return tween::backInOut(t); }
EaseBackInOut* EaseBackInOut::clone() const { return create(inner_->clone()); }
EaseBackInOut* EaseBackInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackInOut::create(r) : nullptr;
}

// --- EaseExponentialIn ---------------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) {
    return wrap(new EaseExponentialIn(), inner);
}
float EaseExponentialIn::ease(float t) const { return tween::exponentialIn(t); }
EaseExponentialIn* EaseExponentialIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // Null means that the inner action cannot run backwards; a Sequence holding this easing then
    // has no reverse either.
    return r ? EaseExponentialOut::create(r) : nullptr;
}

// --- EaseExponentialOut --------------------------------------------------------------------

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return wrap(new EaseExponentialOut(), inner);
}
float EaseExponentialOut::ease(float t) const { return tween::exponentialOut(t); }
EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialIn::create(r) : nullptr;
}

// --- EaseExponentialInOut ------------------------------------------------------------------

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* inner) {
    return wrap(new EaseExponentialInOut(), inner);
}
float EaseExponentialInOut::ease(float t) const { return tween::exponentialInOut(t); }
EaseExponentialInOut* EaseExponentialInOut::clone() const { return create(inner_->clone()); }
EaseExponentialInOut* EaseExponentialInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialInOut::create(r) : nullptr;
}

// --- EaseIn --------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    EaseIn* a = wrap(new EaseIn(), inner);
    // wrap() gives null for a null inner action, so the rate can be written only afterwards and
    // only on success. That is early enough, as wrapping does not start the action and ease() has
    // not been called yet.
    if (a) a->rate_ = rate;
    return a;
}
float EaseIn::ease(float t) const { return tween::easeIn(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The same rate goes to the opposite curve, so reversing twice gives an EaseIn with the
    // original rate.
    return r ? EaseOut::create(r, rate_) : nullptr;
}

// --- EaseOut -------------------------------------------------------------------------------

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    EaseOut* a = wrap(new EaseOut(), inner);
    if (a) a->rate_ = rate;
    return a;
}
float EaseOut::ease(float t) const { return tween::easeOut(t, rate_); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseIn::create(r, rate_) : nullptr;
}

// --- EaseInOut -----------------------------------------------------------------------------

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    EaseInOut* a = wrap(new EaseInOut(), inner);
    if (a) a->rate_ = rate;
    return a;
}
float EaseInOut::ease(float t) const { return tween::easeInOut(t, rate_); }
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseInOut::create(r, rate_) : nullptr;
}

// --- EaseElasticIn -------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    EaseElasticIn* a = wrap(new EaseElasticIn(), inner);
    // Overwrites the member's default in each case; a caller who leaves the period out gets the
    // default of the create() parameter.
    if (a) a->period_ = period;
    return a;
}
float EaseElasticIn::ease(float t) const { return tween::elasticIn(t, period_); }
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
// The period goes along, so the oscillation keeps its setting while it moves from the start of the
// run to the end.
ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticOut::create(r, period_) : nullptr;
}

// --- EaseElasticOut ------------------------------------------------------------------------

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    EaseElasticOut* a = wrap(new EaseElasticOut(), inner);
    if (a) a->period_ = period;
    return a;
}
float EaseElasticOut::ease(float t) const { return tween::elasticOut(t, period_); }
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticIn::create(r, period_) : nullptr;
}

}  // namespace qv
