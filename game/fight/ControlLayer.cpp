#include "fight/ControlLayer.h"

#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "fight/FightScene.h"
#include "fight/Hero.h"
#include "ui/Widget.h"

qv::Vec2 pBegin;
qv::Vec2 pMove;
qv::Vec2 pEnd;

ControlLayer* ControlLayer::create() {
    auto* l = new ControlLayer();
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
    listener_->retain();
    return true;
}

void ControlLayer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
}

qv::Vec2 ControlLayer::toJoystickSpace(const qv::Vec2& location) const {
    FightScene* f = pFightScene;
    if (!f || !f->joystickBase || !f->joystickBase->getParent()) return location;
    return f->joystickBase->getParent()->convertToNodeSpace(location);
}

void ControlLayer::moveKnob(const qv::Vec2& pos) {
    FightScene* f = pFightScene;
    if (!f) return;
    f->joystickKnobPos = pos;
    if (f->joystickKnob) f->joystickKnob->setPosition(pos);
}

void ControlLayer::onTouchesBegan(const std::vector<qv::Touch*>& touches) {
    FightScene* f = pFightScene;
    if (!f) return;
    for (qv::Touch* t : touches) {
        const qv::Vec2 loc = toJoystickSpace(t->getLocation());
        if (loc.distance(f->joystickCentre) > f->joystickRadius) return;
        pMove = pBegin = loc;
        moveKnob(loc);
        if (hero) hero->setDirection(f->getJoyStickDirection());
        f->joystickHeld = true;
        FightScene::playMusicMotoRun();
    }
}

void ControlLayer::onTouchesMoved(const std::vector<qv::Touch*>& touches) {
    FightScene* f = pFightScene;
    if (!f || !f->joystickHeld) return;
    for (qv::Touch* t : touches) {
        const qv::Vec2 loc = toJoystickSpace(t->getLocation());
        if (loc.distance(pMove) > f->joystickRadius) return;
        pMove = loc;
        qv::log("onTouchesMoved, x = %f, y = %f", loc.x, loc.y);
        if (loc.distance(f->joystickCentre) > f->joystickRadius) {
            moveKnob(f->joystickCentre + (loc - f->joystickCentre).normalized() * f->joystickRadius);
        } else {
            moveKnob(loc);
        }
    }
}

void ControlLayer::onTouchesEnded(const std::vector<qv::Touch*>& touches) {
    FightScene* f = pFightScene;
    if (!f || !f->joystickHeld) return;
    for (qv::Touch* t : touches) {
        const qv::Vec2 loc = toJoystickSpace(t->getLocation());
        pEnd = loc;
        if (loc.distance(pMove) > 2 * f->joystickRadius) return;
        if (hero) hero->setDirection(f->getJoyStickDirection());
        moveKnob(f->joystickCentre);
        f->joystickHeld = false;
    }
}

void ControlLayer::pressedKeyCode(int keyCode) {
    qv::log("pressedKeyCode:%d", (int)keyHeld);
    FightScene* f = pFightScene;
    if (!f || keyHeld) return;
    const qv::Vec2 c = f->joystickCentre;
    const float r = f->joystickRadius;
    qv::Vec2 pos = c;
    switch (keyCode) {
        case 26:
        case 159:
            pos = qv::Vec2(c.x - r, c.y);
            break;
        case 27:
        case 160:
            pos = qv::Vec2(c.x + r, c.y);
            break;
        case 28:
        case 161:
            pos = qv::Vec2(c.x, c.y + r);
            break;
        case 29:
        case 162:
            pos = qv::Vec2(c.x, c.y - r);
            break;
        default:
            break;
    }
    moveKnob(pos);
    if (hero) hero->setDirection(f->getJoyStickDirection());
    f->joystickHeld = true;
    FightScene::playMusicMotoRun();
    keyHeld = true;
}

void ControlLayer::releaseKeyCode(int) {
    FightScene* f = pFightScene;
    if (f) {
        if (hero) hero->setDirection(f->getJoyStickDirection());
        moveKnob(f->joystickCentre);
        f->joystickHeld = false;
    }
    keyHeld = false;
}
