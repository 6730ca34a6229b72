/*
 * Gives a Node touch input, look flags and an adapting size. While the widget is running with
 * touch on, a listener at the dispatcher routes touches to onTouchBegan, onTouchMoved and
 * onTouchEnded, which update the highlight and then call the one callback through fire. Flag
 * changes end in onStateChanged and size changes in onSizeChanged, the hooks by which derived
 * widgets update themselves.
 */
#include "ui/Widget.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"

namespace qv::ui {

Widget* Widget::create() {
    auto* w = new Widget();
    w->autorelease();
    return w;
}

Widget::Widget() { anchor_ = Vec2(0.5f, 0.5f); }

// The listener's functions hold a plain pointer to this widget, so the listener must be removed
// before the widget goes.
Widget::~Widget() { unregisterTouchListener(); }

// --- touch -----------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        // Outside a running scene only the flag is kept; onEnter registers the listener later.
        if (running_) registerTouchListener();
    } else {
        unregisterTouchListener();
        if (highlighted_) setHighlighted(false);
    }
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerTouchListener();
}

void Widget::onExit() {
    unregisterTouchListener();
    if (highlighted_) setHighlighted(false);
    Node::onExit();
}

void Widget::registerTouchListener() {
    // A fresh listener each time: an old one may still sit in the dispatcher's list, marked as
    // removed, until the dispatch that removed it has finished.
    unregisterTouchListener();
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
    l->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
    listener_ = l;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

void Widget::unregisterTouchListener() {
    if (!listener_) return;
    // Removing a listener the dispatcher no longer holds (node cleanup, director reset) is a no-op.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_.reset();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // A widget scaled to nothing covers no point (its transform has no inverse).
    Affine t = getNodeToWorldTransform();
    if (t.a * t.d - t.b * t.c == 0) return false;
    Vec2 local = t.inverse().apply(worldPoint);
    if (!Rect(0, 0, size_.width, size_.height).containsPoint(local)) return false;
    // Plain nodes and widgets that do not clip are passed over, but the walk goes on to the root:
    // a clipping panel several levels up still cuts the touch off.
    for (Node* p = parent_; p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (!w || !w->clipsChildren()) continue;
        Vec2 inParent = w->convertToNodeSpace(worldPoint);
        const Size& s = w->getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(inParent)) return false;
    }
    return true;
}

bool Widget::isInteractive() const {
    if (!isVisibleInTree()) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && !w->enabled_) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || !isInteractive() || !hitTest(touch->getLocation())) return false;
    setHighlighted(true);
    fire(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    // The highlight follows the finger out and back in, while MOVED fires on both sides of the
    // edge.
    setHighlighted(hitTest(touch->getLocation()));
    fire(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, bool cancelled) {
    // Visibility and the enabled flags are checked again because they may have changed since the
    // touch began: a widget hidden while held gets CANCELED even with the finger inside.
    bool inside = !cancelled && isInteractive() && hitTest(touch->getLocation());
    setHighlighted(false);
    fire(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::fire(TouchEventType type) {
    if (!touchCallback_) return;
    // The handler may remove this widget or replace its callback: keep both alive for the call.
    RefPtr<Widget> self(this);
    TouchCallback cb = touchCallback_;
    cb(this, type);
}

// --- state -----------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Written directly, not through setHighlighted, so that onStateChanged runs once for both
    // changes.
    if (!enabled) highlighted_ = false;
    onStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onStateChanged();
}

// --- geometry --------------------------------------------------------------------------------

Vec2 Widget::getWorldPosition() const {
    // position_ is the anchor point in the parent's space, so the widget's own scale and rotation
    // play no part.
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

void Widget::setContentSize(const Size& size) {
    // The size is remembered even while the content adapts. An 80 by 40 image given 200 by 100
    // stays 80 by 40 until ignoreContentAdaptWithSize(false) brings the stored size into use.
    customSize_ = size;
    refreshContentSize();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignoreSize_ == ignore) return;
    ignoreSize_ = ignore;
    // Switching to a set size with none given keeps the size shown so far.
    if (!ignore && customSize_ == Size()) customSize_ = size_;
    refreshContentSize();
}

void Widget::refreshContentSize() {
    // Node's setter is named explicitly: the virtual call would land in Widget::setContentSize,
    // overwrite customSize_ and recurse without end.
    Node::setContentSize(ignoreSize_ ? getNaturalSize() : customSize_);
    onSizeChanged();
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(parent_); }

}  // namespace qv::ui
