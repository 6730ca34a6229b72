/*
 * Turns touches and keys into calls on the derived screen. A bound widget's touch runs through
 * onButtonTouch, and pressFocused enters at the same point, so both end in onButtonClicked. Keys
 * go through onKey, which checks isShown and the guard before it dispatches them. The guard's
 * state, shownSince_ and keysDown_, is kept up by watchShown, once per frame and again on each
 * key. loadLayout has to come before any look-up by name, since findWidget searches the root
 * widget it sets.
 */
#include "screenkit/ScreenLayer.h"

#include <algorithm>
#include <cmath>

#include "action/Actions.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

ScreenLayer::~ScreenLayer() = default;

qv::ui::Widget* ScreenLayer::loadLayout(const std::string& file, int rootTag, qv::Node* parent, int z) {
    layoutFile_ = "publish/" + file;
    layoutNode_ = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile(layoutFile_);
    (parent ? parent : this)->addChild(layoutNode_, z);
    rootWidget_ = qv::ui::SceneReader::getRootWidget(layoutNode_, rootTag);
    if (!rootWidget_)
        qv::log("ScreenLayer: %s has no widget tree under tag %d", layoutFile_.c_str(), rootTag);
    // A panel already named survives a second load, while rootWidget_ moves on, so look-ups by
    // name then search the newer layout.
    if (!rootPanel_) rootPanel_ = rootWidget_;
    return rootWidget_;
}

qv::ui::Widget* ScreenLayer::openPopup(const std::string& sheet, const std::string& file, int rootTag) {
    qv::SpriteFrameCache::getInstance()->ensureSpriteFrames(sheet);
    loadLayout(file, rootTag);
    qv::ui::Widget* panel = findWidget("Panel_Root");
    if (!panel) return nullptr;
    setRootPanel(panel);
    panel->setVisible(true);
    panel->setPosition(qv::Vec2(0, 48));
    panel->runAction(qv::EaseBackInOut::create(qv::MoveTo::create(0.06f, qv::Vec2(0, 0))));
    return panel;
}

// Stops a drop-in still under way so that it cannot run alongside the shrink. The three steps take
// 0.1 s each, so `done` runs after about 0.3 s; without a panel it runs before this returns.
void ScreenLayer::closePopup(qv::ui::Widget* panel, std::function<void()> done) {
    if (!panel) {
        done();
        return;
    }
    panel->stopAllActions();
    panel->runAction(qv::Sequence::create({qv::ScaleTo::create(0.1f, 1.12f), qv::ScaleTo::create(0.1f, 0.0f),
                                           qv::EaseSineIn::create(qv::ScaleTo::create(0.1f, 0.0f)),
                                           qv::CallFunc::create(std::move(done))}));
}

qv::ui::Widget* ScreenLayer::findWidget(const std::string& name) {
    qv::ui::Widget* w = rootWidget_ ? qv::ui::Helper::seekWidgetByName(rootWidget_, name) : nullptr;
    // insert().second is true only the first time a name goes in, which keeps a look-up repeated
    // every frame from flooding the log.
    if (!w && reportedMissing_.insert(name).second)
        qv::log("ScreenLayer: %s has no widget \"%s\"", layoutFile_.c_str(), name.c_str());
    return w;
}

qv::ui::Button* ScreenLayer::findButton(const std::string& name) {
    qv::ui::Widget* w = findWidget(name);
    auto* b = dynamic_cast<qv::ui::Button*>(w);
    if (w && !b && reportedMissing_.insert(name).second)
        qv::log("ScreenLayer: %s has \"%s\" but it is not a button", layoutFile_.c_str(), name.c_str());
    return b;
}

qv::ui::Widget* ScreenLayer::bindButton(const std::string& name) {
    qv::ui::Widget* w = findWidget(name);
    bindWidget(w);
    return w;
}

void ScreenLayer::bindWidget(qv::ui::Widget* widget) {
    if (!widget) return;
    widget->addTouchEventListener([this](qv::Ref* sender, qv::ui::TouchEventType type) {
        // A real touch (OK calls onButtonTouch directly): its end also moves the focus.
        qv::RefPtr<ScreenLayer> keep(this);
        // The click may lead back into this handler, so the outer value is kept here and restored
        // afterwards. `keep` holds the layer until then: a click that drops its last other
        // reference would otherwise leave the write to touching_ on a destroyed object.
        const bool outer = touching_;
        touching_ = true;
        onButtonTouch(sender, type);
        touching_ = outer;
    });
}

void ScreenLayer::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w || !isShown()) return;
    if (type == qv::ui::TouchEventType::BEGAN) {
        if (playsButtonSound()) MusicPlay::play(MUSIC_UI_BTN);
    } else if (type == qv::ui::TouchEventType::ENDED) {
        if (touching_) {
            touching_ = false;  // once per touch, whatever the click does next
            takeTouchFocus(w);
        }
        onButtonClicked(w, w->getTag());
    }
}

void ScreenLayer::takeTouchFocus(qv::ui::Widget* touched) {
    if (qv::ui::Widget* f = focusForTouch(touched)) requestFocusView(f);
}

bool ScreenLayer::isShown() const {
    if (!isVisibleInTree()) return false;
    return !rootPanel_ || rootPanel_->isVisible();
}

void ScreenLayer::listenForKeys() {
    if (listening_) return;
    listening_ = true;
    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int key, qv::Event* e) { onKey(key, e, true); };
    keys->onKeyPressed = [this](int key, qv::Event* e) { onKey(key, e, false); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // The guard counts from the frame the screen starts to show, looked at every frame.
    schedule([this](float) { watchShown(); }, 0, "ScreenLayer.keyGuard");
    watchShown();
}

namespace {
// Frames of the guard at the director's frame time (every frame is 1/60 s: 24 frames).
long long guardFrames() {
    // The quotient is rounded because neither 0.4f nor a frame time is exact, and cutting it could
    // lose a frame. At 1/30 s it gives 12. An interval of zero means no guard, and avoids the
    // division.
    const double interval = qv::Director::getInstance()->getAnimationInterval();
    return interval > 0 ? std::llround(ScreenLayer::kKeyGuardSeconds / interval) : 0;
}
}  // namespace

void ScreenLayer::watchShown() {
    if (!isShown()) {
        shownSince_ = -1;
        keysDown_.clear();
        return;
    }
    // Only the first look after a hidden spell sets the start, so later frames do not push it
    // forward. Hiding resets it, and the next showing serves the whole guard again.
    if (shownSince_ < 0) shownSince_ = qv::Director::getInstance()->getTotalFrames();
}

bool ScreenLayer::keysReady() const {
    if (!isShown()) return false;
    if (!guardsKeys()) return true;
    // With a 24-frame guard and shownSince_ at 100, frame 123 is still refused and frame 124 is
    // accepted.
    return shownSince_ >= 0 && qv::Director::getInstance()->getTotalFrames() - shownSince_ >= guardFrames();
}

void ScreenLayer::onKey(int keyCode, qv::Event* event, bool released) {
    // The engine still offers keys to hidden layers; a closed screen must not act on them.
    watchShown();
    if (!isShown()) return;
    if (guardsKeys()) {
        // A panel answers only keys pressed while it shows, and none in its first 0.4 s. A
        // release it ignores stops here all the same (nothing behind acts on it); a press goes
        // where an answered one would.
        const auto down = std::find(keysDown_.begin(), keysDown_.end(), keyCode);
        // keysDown_ pairs each release with a press that was let through. A press 10 frames into a
        // 24-frame guard is not recorded, so its release finds no entry and stops here, even if it
        // comes after the guard has ended.
        if (!released) {
            if (!keysReady()) {
                if (consumesKeyPresses() && event) event->stopPropagation();
                return;
            }
            // A repeated press of a held key adds no second entry, so one release clears it.
            if (down == keysDown_.end()) keysDown_.push_back(keyCode);
        } else {
            if (down == keysDown_.end()) {
                if (event) event->stopPropagation();
                return;
            }
            keysDown_.erase(down);
        }
    }
    if (!released) {
        onKeyPressed(keyCode);
        if (consumesKeyPresses() && event) event->stopPropagation();
        return;
    }
    if (dispatchKeyReleased(keyCode) && event) event->stopPropagation();
}

bool ScreenLayer::pressFocused() {
    if (!focused_) return false;
    // touching_ is normally false here, so onButtonTouch clicks without calling takeTouchFocus.
    // Sending only ENDED is also what leaves the button sound out.
    if (focused_->isTouchEnabled()) onButtonTouch(focused_, qv::ui::TouchEventType::ENDED);
    return true;
}

void ScreenLayer::requestFocusView(qv::ui::Widget* widget) {
    focused_ = widget;
    showFocusMark(widget);
}

std::string ScreenLayer::getFocusName() const { return focused_ ? focused_->getName() : std::string(); }

void ScreenLayer::setFocusMark(qv::Node* mark, const qv::Size& margin, bool resize) {
    focusMark_ = mark;
    markMargin_ = margin;
    markResize_ = resize;
    // Placing the mark again here lets a screen set its focus and its mark in either order.
    showFocusMark(focused_);
}

qv::Size ScreenLayer::focusMargin(qv::ui::Widget* widget) const {
    (void)widget;
    return markMargin_;
}

void ScreenLayer::showFocusMark(qv::ui::Widget* widget) {
    if (!focusMark_) return;
    if (!widget) {
        focusMark_->setVisible(false);
        return;
    }
    focusMark_->setVisible(true);
    // The mark may live in another branch than the widget: place it by world position.
    qv::Node* markParent = focusMark_->getParent();
    const qv::Vec2 world = widget->getWorldPosition();
    focusMark_->setPosition(markParent ? markParent->convertToNodeSpace(world) : world);
    focusMark_->setLocalZOrder(widget->getLocalZOrder() + 1);
    // The margin is the total added to each dimension, not per side: a 100 x 40 widget with a
    // margin of 15 x 15 gets a 115 x 55 mark.
    if (markResize_) {
        const qv::Size m = focusMargin(widget);
        const qv::Size s = widget->getContentSize();
        if (auto* w = dynamic_cast<qv::ui::Widget*>(focusMark_)) w->ignoreContentAdaptWithSize(false);
        focusMark_->setContentSize(qv::Size(s.width + m.width, s.height + m.height));
    }
}
