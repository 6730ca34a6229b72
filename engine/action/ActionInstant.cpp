/*
 * Actions that do their whole work in one call. step() ignores the frame time and runs update(),
 * where each subclass puts its effect, guarded by target_ so that nothing happens without a node.
 * startWithTarget() clears done_, so one object can run again, as it must inside a Repeat.
 */
#include "action/ActionInstant.h"

#include "scene/Node.h"

namespace qv {

namespace {
// Leaves the creation reference to the autorelease pool; a caller that wants to keep the action
// must retain it.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    // Done first: the call-back may stop this action, and a stopped action stays done.
    done_ = true;
    update(1.0f);
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// A second toggle undoes the first, so the reverse is simply another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
// Nothing puts the node back: run backwards, this removes it just the same.
RemoveSelf* RemoveSelf::reverse() const { return create(cleanup_); }

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return autoreleased(a);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
void CallFunc::update(float) {
    // Calling an empty std::function throws std::bad_function_call, so an empty one is skipped.
    if (fn_ && target_) fn_();
}
CallFunc* CallFunc::clone() const { return create(fn_); }
// Run backwards, the same function is called; the std::function is copied along with whatever it
// captured by value.
CallFunc* CallFunc::reverse() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
void CallFuncN::update(float) {
    if (fn_ && target_) fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }
CallFuncN* CallFuncN::reverse() const { return create(fn_); }

}  // namespace qv
