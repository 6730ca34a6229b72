/*
 * Steers the rider from either a finger or a held direction key: both set the knob on the shared
 * Joystick, and the rider's direction is then read back from it. A touch that starts inside the
 * circle marks the stick as held; moves and ends are ignored unless that mark is set. The last
 * accepted finger position, pMove, links the three touch handlers, since each new position is
 * measured against it.
 */
#include "fight/ControlLayer.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "fight/Hero.h"
#include "fight/Joystick.h"

qv::Vec2 pBegin;
qv::Vec2 pMove;
qv::Vec2 pEnd;

ControlLayer* ControlLayer::create(Joystick& stick) {
    auto* l = new ControlLayer(stick);
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

ControlLayer::~ControlLayer() {
    qv::log("~ControlLayer");
    if (listener_) listener_->release();
}

bool ControlLayer::init() {
    auto* l = qv::EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [this](const std::vector<qv::Touch*>& t, qv::Event*) { onTouchesBegan(t); };
    l->onTouchesMoved = [this](const std::vector<qv::Touch*>& t, qv::Event*) { onTouchesMoved(t); };
    l->onTouchesEnded = [this](const std::vector<qv::Touch*>& t, qv::Event*) { onTouchesEnded(t); };
    l->onTouchesCancelled = [this](const std::vector<qv::Touch*>& t, qv::Event*) { onTouchesEnded(t); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    listener_ = l;
    // The extra reference keeps the pointer valid for setTouchEnabled even after the dispatcher
    // lets go of the listener; the destructor gives it back.
    listener_->retain();
    return true;
}

void ControlLayer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
}

void ControlLayer::tellRider() {
    if (rider_ && stick_) rider_->setDirection(stick_->direction());
}

void ControlLayer::steerStarted() {
    if (onSteerStart) onSteerStart();
}

void ControlLayer::onTouchesBegan(const std::vector<qv::Touch*>& touches) {
    if (!stick_) return;
    for (qv::Touch* t : touches) {
        const qv::Vec2 loc = stick_->toStickSpace(t->getLocation());
        if (!stick_->contains(loc)) return;
        pMove = pBegin = loc;
        // The knob has to move before tellRider, which takes the direction from the stick and not
        // from the touch.
        stick_->moveKnob(loc);
        tellRider();
        stick_->held = true;
        steerStarted();
    }
}

void ControlLayer::onTouchesMoved(const std::vector<qv::Touch*>& touches) {
    if (!stick_ || !stick_->held) return;
    for (qv::Touch* t : touches) {
        const qv::Vec2 loc = stick_->toStickSpace(t->getLocation());
        // A different finger or a jump.
        if (loc.distance(pMove) > stick_->radius) return;
        pMove = loc;
        qv::log("onTouchesMoved, x = %f, y = %f", loc.x, loc.y);
        // The rider follows on the next frame, through the fight.
        stick_->moveKnob(stick_->clampToRim(loc));
    }
}

void ControlLayer::onTouchesEnded(const std::vector<qv::Touch*>& touches) {
    if (!stick_ || !stick_->held) return;
    for (qv::Touch* t : touches) {
        const qv::Vec2 loc = stick_->toStickSpace(t->getLocation());
        pEnd = loc;
        // Twice the distance allowed for a move: with radius 100, a finger lifted 150 from pMove
        // still ends the steering, one at 250 does not.
        if (loc.distance(pMove) > 2 * stick_->radius) return;
        tellRider();  // still the last knob offset
        stick_->recentre();
        stick_->held = false;
    }
}

void ControlLayer::pressedKeyCode(int keyCode) {
    qv::log("pressedKeyCode:%d", (int)keyHeld);
    // Only the first of several held keys counts.
    if (!stick_ || keyHeld) return;
    stick_->moveKnob(stick_->knobForKey(keyCode));
    tellRider();
    stick_->held = true;
    steerStarted();
    keyHeld = true;
}

void ControlLayer::releaseKeyCode(int) {
    keyHeld = false;
    if (!stick_) return;
    // The rider gets the direction once more before recentre moves the knob.
    tellRider();
    stick_->recentre();
    stick_->held = false;
}
