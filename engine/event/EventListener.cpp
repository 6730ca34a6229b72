/*
 * Creates the three listener kinds as autoreleased objects and copies their callbacks for clones.
 * A new listener outlives the autorelease pool only if something retains it, as registering it
 * with the dispatcher does.
 */
#include "event/EventListener.h"

namespace qv {

namespace {
template <class T>
T* make() {
    auto* l = new T();
    l->autorelease();
    return l;
}
}  // namespace

EventListenerKeyboard* EventListenerKeyboard::create() { return make<EventListenerKeyboard>(); }
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return make<EventListenerTouchOneByOne>();
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return make<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    // The swallow setting is copied, but claims, registration, priority and the enabled flag are
    // not: the clone starts unregistered and enabled.
    l->swallow_ = swallow_;
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    auto* l = create();
    l->onTouchesBegan = onTouchesBegan;
    l->onTouchesMoved = onTouchesMoved;
    l->onTouchesEnded = onTouchesEnded;
    l->onTouchesCancelled = onTouchesCancelled;
    return l;
}

}  // namespace qv
