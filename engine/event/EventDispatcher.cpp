/*
 * Keeps the registered listeners and delivers keys and touches to them in priority order. Each
 * dispatch takes a sorted, retained snapshot from ordered and checks every listener again with
 * stillListening just before its call, since earlier callbacks may have changed things. Removal
 * only marks a listener; purgeRemoved drops it from the list once no dispatch is running. Pause
 * and listening marks sit on the nodes and count only while they equal this dispatcher's stamp.
 */
#include "event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace qv {
namespace {
// Draw order of every node of the running scene: later means drawn in front.
void numberInDrawOrder(Node* n, std::unordered_map<const Node*, int>& order, int& next) {
    // Children must be sorted by z first, because the loops split them at the first one that is
    // not negative. A node with children at z -1 and 2 gets numbers 0 for the first child, 1 for
    // itself and 2 for the other.
    n->sortAllChildren();
    const auto& ch = n->getChildren();
    size_t i = 0;
    for (; i < ch.size() && ch[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(ch[i], order, next);
    order[n] = next++;
    for (; i < ch.size(); ++i) numberInDrawOrder(ch[i], order, next);
}
}  // namespace

EventDispatcher::EventDispatcher() : stamp_(Node::newServiceStamp()) {}

bool EventDispatcher::isPaused(const Node* node) const {
    // Comparing with the stamp lets clear void every old pause without visiting the nodes.
    return node->serviceMarks().listenersPaused == stamp_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener already registered is ignored, so it cannot appear in the list twice or be
    // retained twice.
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    // Lets removeEventListenersForTarget skip the list walk for nodes that never had a listener.
    node->serviceMarks().listened = stamp_;
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    // Fixed priority 0 is stored as 1, so it runs after the scene-graph listeners and ranks equal
    // with priority 1.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (EventListener* l : listeners_)
        if (l == listener) l->removed_ = true;
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;  // listeners without a node are removed one by one
    Node::ServiceMarks& m = node->serviceMarks();
    // The pause goes with the listeners, so ones added to this node later start unpaused.
    m.listenersPaused = 0;
    // Most nodes never listen: no walk for them.
    if (m.listened != stamp_) return;
    bool any = false;
    for (EventListener* l : listeners_)
        if (l->node_ == node) {
            l->removed_ = true;
            any = true;
        }
    if (any) purgeRemoved();
    // None of its listeners is left in the list unless a dispatch holds the purge back.
    if (!any || dispatching_ == 0) m.listened = 0;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    if (node) node->serviceMarks().listenersPaused = stamp_;
}
void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    if (node) node->serviceMarks().listenersPaused = 0;
}

size_t EventDispatcher::listenerCount() const {
    return (size_t)std::count_if(listeners_.begin(), listeners_.end(),
                                 [](EventListener* l) { return !l->removed_; });
}

void EventDispatcher::purgeRemoved() {
    // A dispatch in progress keeps the marked listeners in the list; the outermost one purges them
    // when it ends.
    if (dispatching_ > 0) return;
    std::vector<EventListener*> keep;
    std::vector<EventListener*> gone;
    for (EventListener* l : listeners_) (l->removed_ ? gone : keep).push_back(l);
    // The list is complete before any release, so a destructor run by a release finds it without
    // the removed listeners.
    listeners_.swap(keep);
    for (EventListener* l : gone) {
        // Makes the listener fit to be registered again by whoever still holds it.
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

// A listener earlier in the same dispatch may remove or pause the node of a later one.
bool EventDispatcher::stillListening(const EventListener* l) const {
    if (l->removed_ || !l->isEnabled()) return false;
    return !l->node_ || (l->node_->isRunning() && !isPaused(l->node_));
}

// Builds the call order for one event type. The draw order is numbered anew for each call, so
// changes in the scene tree or z order count from the next dispatch. Every listener returned
// carries an extra reference that the caller must release.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type) {
    std::unordered_map<const Node*, int> drawOrder;
    int next = 0;
    if (Scene* s = Director::getInstance()->getRunningScene()) numberInDrawOrder(s, drawOrder, next);
    struct Item {
        EventListener* l;
        int band;  // 0 negative fixed, 1 scene graph, 2 positive fixed
        long long key;
    };
    std::vector<Item> items;
    for (EventListener* l : listeners_) {
        if (l->removed_ || !l->isEnabled() || l->getType() != type) continue;
        if (l->node_) {
            if (!l->node_->isRunning() || isPaused(l->node_)) continue;
            auto it = drawOrder.find(l->node_);
            // The node is not in the running scene's tree, so it has no place in the draw order.
            if (it == drawOrder.end()) continue;
            // Front to back; for one node, the listener added last goes first.
            items.push_back({l, 1, -((long long)it->second * 1000000 + (long long)(l->order_ % 1000000))});
        } else {
            // The priority dominates the key and the order added breaks ties: priority 2 with
            // order 5 gives 2000005, ahead of priority 3 with order 1 at 3000001. Here the
            // listener added first goes first, unlike those of one node.
            items.push_back({l, l->fixedPriority_ < 0 ? 0 : 2,
                             (long long)l->fixedPriority_ * 1000000 + (long long)(l->order_ % 1000000)});
        }
    }
    // The band decides first, then the smaller key. Scene-graph keys are negated: a node drawn at
    // 4 with order 7 gives -4000007, ahead of one drawn at 3 with order 8 at -3000008.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.band != b.band ? a.band < b.band : a.key < b.key;
    });
    std::vector<EventListener*> out;
    out.reserve(items.size());
    for (auto& i : items) {
        // Keeps the snapshot's pointers valid even if a callback removes a listener and drops its
        // last other reference.
        i.l->retain();
        out.push_back(i.l);
    }
    return out;
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    // Noted before any listener runs, so that what a key starts already reads it.
    lastInput_ = InputKind::Key;
    EventKeyboard ev(keyCode, pressed);
    // Raised before any callback, so removals made by listeners only mark. The matching decrement
    // must come before purgeRemoved, which does nothing while the count is above zero.
    ++dispatching_;
    auto list = ordered(EventListener::Type::Keyboard);
    for (EventListener* l : list) {
        if (ev.isStopped()) break;
        if (!stillListening(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        auto& fn = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (fn) fn(keyCode, &ev);
    }
    for (EventListener* l : list) l->release();
    --dispatching_;
    purgeRemoved();
}

// Offers the touch to one-by-one listeners first, then to all-at-once listeners if nobody
// swallowed or stopped it. One Touch object per id lives from begin to end or cancel, so listeners
// see the same pointer throughout.
void EventDispatcher::dispatchTouch(EventTouch::Code code, int id, const Vec2& location) {
    if (code == EventTouch::Code::Began) lastInput_ = InputKind::Touch;
    Touch*& slot = touches_[id];
    if (code == EventTouch::Code::Began) {
        // A second begin for an id still down reuses its Touch and restarts its locations.
        if (!slot) slot = new Touch();
        slot->setTouchInfo(id, location, true);
    } else {
        if (!slot) return;  // a move or end without a begin
        slot->setTouchInfo(id, location, false);
    }
    Touch* touch = slot;
    EventTouch ev(code);
    ev.touches.push_back(touch);
    ++dispatching_;
    bool swallowed = false;
    auto oneByOne = ordered(EventListener::Type::TouchOneByOne);
    for (EventListener* l : oneByOne) {
        if (ev.isStopped() || swallowed) break;
        if (!stillListening(l)) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        auto claim = std::find(t->claimed_.begin(), t->claimed_.end(), touch);
        if (code == EventTouch::Code::Began) {
            // Returning true claims the touch. Without a claim the listener gets no move, end or
            // cancel for it, and its swallow setting has no effect.
            if (t->onTouchBegan && t->onTouchBegan(touch, &ev)) {
                if (claim == t->claimed_.end()) t->claimed_.push_back(touch);
                if (t->swallow_) swallowed = true;
            }
            continue;
        }
        if (claim == t->claimed_.end()) continue;
        if (code == EventTouch::Code::Moved) {
            if (t->onTouchMoved) t->onTouchMoved(touch, &ev);
        } else {
            // The claim is dropped before the callback, so it is already gone when the end or
            // cancel handler runs.
            t->claimed_.erase(claim);
            auto& fn = code == EventTouch::Code::Ended ? t->onTouchEnded : t->onTouchCancelled;
            if (fn) fn(touch, &ev);
        }
        // Reached only by a listener that claimed the touch, so a swallowing one hides moves and
        // ends from those behind it as well.
        if (t->swallow_) swallowed = true;
    }
    for (EventListener* l : oneByOne) l->release();
    if (!swallowed && !ev.isStopped()) {
        // Ordered only now, so it reflects nodes and listeners changed by the one-by-one
        // callbacks.
        auto all = ordered(EventListener::Type::TouchAllAtOnce);
        for (EventListener* l : all) {
            if (ev.isStopped()) break;
            if (!stillListening(l)) continue;
            auto* t = static_cast<EventListenerTouchAllAtOnce*>(l);
            auto& fn = code == EventTouch::Code::Began   ? t->onTouchesBegan
                       : code == EventTouch::Code::Moved ? t->onTouchesMoved
                       : code == EventTouch::Code::Ended ? t->onTouchesEnded
                                                         : t->onTouchesCancelled;
            if (fn) fn(ev.touches, &ev);
        }
        for (EventListener* l : all) l->release();
    }
    --dispatching_;
    purgeRemoved();
    if (code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled) {
        // Listeners may still point at the touch in their claim lists only until it ends.
        for (EventListener* l : listeners_)
            if (l->getType() == EventListener::Type::TouchOneByOne) {
                auto& c = static_cast<EventListenerTouchOneByOne*>(l)->claimed_;
                c.erase(std::remove(c.begin(), c.end(), touch), c.end());
            }
        // Listeners must not keep the pointer beyond the end or cancel callback. The claims were
        // erased just above, so no registered listener still lists it.
        delete touch;
        touches_.erase(id);
    }
}

void EventDispatcher::clear() {
    for (EventListener* l : listeners_) {
        // Unmarked before the release, so a listener held elsewhere can be added again.
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    listeners_.clear();
    stamp_ = Node::newServiceStamp();  // every mark made so far reads as unset
    for (auto& [id, t] : touches_) delete t;
    touches_.clear();
    lastInput_ = InputKind::None;
}

}  // namespace qv
