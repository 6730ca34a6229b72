/*
 * Builds a touch button from two stacked sprites, one of them visible at a time, and turns touches
 * into press and release callbacks. create hands out an autoreleased node or null; the touch
 * listener exists only between onEnter and onExit, so a button off the stage gets no touches. A
 * touch that begins on the normal sprite shows the pressed one and runs onDown; its end or
 * cancellation swaps the sprites back and runs onUp.
 */
#include "fight/BaseButton.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "scene/Sprite.h"

BaseButton* BaseButton::create(const std::string& normalFrame, const std::string& pressedFrame, Callback down,
                               Callback up) {
    if (normalFrame.empty()) return nullptr;
    auto* b = new BaseButton();
    if (!b->init(normalFrame, pressedFrame)) {
        delete b;
        return nullptr;
    }
    b->onDown = std::move(down);
    b->onUp = std::move(up);
    b->autorelease();
    return b;
}

BaseButton::~BaseButton() {
    if (listener) {
        // Covers a button destroyed with its listener still registered; the listener's lambdas
        // capture this and must not outlive it.
        qv::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener->release();
        listener = nullptr;
    }
}

bool BaseButton::init(const std::string& normalFrame, const std::string& pressedFrame) {
    normalSprite = qv::Sprite::createWithSpriteFrameName(normalFrame);
    if (!normalSprite) return false;
    addChild(normalSprite);
    if (!pressedFrame.empty()) {
        pressedSprite = qv::Sprite::createWithSpriteFrameName(pressedFrame);
    } else {
        pressedSprite = qv::Sprite::createWithSpriteFrameName(normalFrame);
        if (pressedSprite) {
            pressedSprite->setColor(qv::Color3B(0, 0, 0));
            pressedSprite->setOpacity(178);
            // A frame of size zero keeps its scale: nothing to fit.
            const qv::Size n = normalSprite->getContentSize();
            const qv::Size p = pressedSprite->getContentSize();
            // Both sprites use the same frame here, so the fit comes out as a plain scale of 1.1
            // on each axis.
            if (p.width > 0 && p.height > 0)
                pressedSprite->setScale(n.width * 1.1f / p.width, n.height * 1.1f / p.height);
        }
    }
    if (pressedSprite) {
        pressedSprite->setVisible(false);
        addChild(pressedSprite);
    }
    touchEnabled = true;
    return true;
}

void BaseButton::onEnter() {
    qv::Node::onEnter();
    // A repeated onEnter must not register a second listener, or one touch would be handled twice.
    if (listener) return;
    listener = qv::EventListenerTouchOneByOne::create();
    // The button's own reference keeps the pointer valid for the removal in onExit or the
    // destructor, each of which releases it and sets it to null.
    listener->retain();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](qv::Touch* t, qv::Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [](qv::Touch*, qv::Event*) {};
    listener->onTouchEnded = [this](qv::Touch* t, qv::Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](qv::Touch* t, qv::Event*) { onTouchEnded(t); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void BaseButton::onExit() {
    if (listener) {
        qv::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener->release();
        listener = nullptr;
    }
    qv::Node::onExit();
}

bool BaseButton::onTouchBegan(qv::Touch* touch) {
    if (!touchEnabled || !normalSprite) return false;
    // The bounding box is in this node's space, so the screen point is converted first. A hidden
    // sprite still has its box, so the test doesn't depend on which image shows.
    const qv::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!normalSprite->getBoundingBox().containsPoint(local)) return false;
    if (onDown) {
        downHand();
        onDown();
    }
    return true;
}

// Serves both ended and cancelled touches and doesn't test the position: lifting the finger
// outside the button still runs onUp.
void BaseButton::onTouchEnded(qv::Touch*) {
    if (!touchEnabled) return;
    upHand();
    if (onUp) onUp();
}

void BaseButton::downHand() {
    if (normalSprite) normalSprite->setVisible(false);
    if (pressedSprite) pressedSprite->setVisible(true);
}

void BaseButton::upHand() {
    if (pressedSprite) pressedSprite->setVisible(false);
    if (normalSprite) normalSprite->setVisible(true);
}
