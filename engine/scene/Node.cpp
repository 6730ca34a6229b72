/*
 * Keeps a tree of retained children, turns the transform parts of each node into a cached matrix,
 * and passes timers, actions and listeners on to the services held by the Director. Insertion and
 * removal keep parent_, the reference count and the running state in step: a child added to a
 * running parent enters at once, and one taken from it exits before it is let go. Setters mark the
 * matrix or the parent's child order stale. visit, going from parent to child with a DrawState,
 * brings both up to date before it draws.
 */
#include "scene/Node.h"

#include <algorithm>

#include "action/Action.h"
#include "action/ActionManager.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "schedule/Scheduler.h"
#include "scene/Scene.h"

namespace qv {
namespace {
// One counter serves all nodes, so arrival numbers grow across the whole program; siblings compare
// them only for which is larger, and gaps do no harm.
unsigned g_arrival = 0;
unsigned g_serviceStamp = 0;
}  // namespace

// Increments before returning, so the first stamp is 1 and 0 stays free to mean "not set" in
// ServiceMarks.
unsigned Node::newServiceStamp() { return ++g_serviceStamp; }

Node* Node::create() {
    auto* n = new Node();
    // The caller does not own the result: it must retain the node or add it to a parent to keep it
    // beyond the autorelease.
    n->autorelease();
    return n;
}

Node::Node() = default;

Node::~Node() {
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAll(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child that someone else retains outlives this node, so its parent_ is cleared before the
    // release; otherwise its walks up the tree would read a dead parent.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

// --- hierarchy ------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the insertion, so that the child's onEnter and this node's childrenChanged
    // already see the tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!child || child == this || child->parent_) return;  // a node has one parent
    // This reference is the parent's share of ownership; detachChild, removeAllChildrenWithCleanup
    // and the destructor each give it back.
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // onEnter of this node has already run and will not reach the new child, so the child enters
    // here. Under a node that is not running it waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    childrenChanged();
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Exit and cleanup come while parent_ is still set, so overrides can still reach the parent
    // and the scene.
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + (long)index);
    childrenChanged();
    // Last, because this may be the final reference: nothing may touch the child afterwards.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // A node that is not a direct child is ignored, which also covers a second removal of the same
    // one.
    if (it == children_.end()) return;
    detachChild((size_t)(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied first, so a child that removes itself in onExit is simply not found, and
    // a child added meanwhile lands in the new list and stays.
    old.swap(children_);
    for (Node* c : old) {
        if (running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
    childrenChanged();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be destroyed by the time the call
    // returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches direct children only. With duplicate tags the first in the current list order wins, and
// sortAllChildren can change that order.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The loop ends at the root of the tree; a subtree not attached to a scene has some other node
    // there, and the cast gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- transform ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}
void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}
void Node::setContentSize(const Size& s) {
    size_ = s;
    transformDirty_ = true;
}

// Returns a reference to the cached matrix, rebuilt here only when a setter has marked it stale.
// Later changes to the node show through the same reference after the next rebuild.
const Affine& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return toParent_;
    // Most nodes never rotate: no trigonometry for them (this runs for every node every frame).
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        const float rad = degToRad(rotation_);
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // The anchor point, scaled and rotated, must land on position_, so its offset is subtracted.
    // With position (300, 200), size 100 x 40, anchor (0.5, 0.5), scale 2 and no rotation, the
    // origin goes to (300 - 2 * 50, 200 - 2 * 20) = (200, 160).
    float ax = ignoreAnchor_ ? 0 : anchor_.x * size_.width;
    float ay = ignoreAnchor_ ? 0 : anchor_.y * size_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    toParent_ = t;
    transformDirty_ = false;
    return toParent_;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // The ancestor's matrix goes on the left: a point passes through the nearer transforms first.
    // Swapping the operands would apply them in the wrong order.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    Affine t = getNodeToParentTransform();
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one. A 100 x 50 node turned by 90 degrees gives a 50 x 100 box.
    Vec2 p[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({0, size_.height}),
                 t.apply({size_.width, size_.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- look -----------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // Computed in int, as the product of two bytes overflows uint8_t; each division rounds down.
    // 128 under a parent of 128 gives 16384 / 255 = 64.
    int o = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return (uint8_t)o;
}

Color3B Node::getDisplayedColor() const {
    int r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {(uint8_t)r, (uint8_t)g, (uint8_t)b};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again keeps the arrival number, so the node does not jump in front of its
    // equals.
    if (localZ_ == z) return;
    localZ_ = z;
    // A node moved to another order arrives there last: it goes in front of equal siblings.
    arrival_ = ++g_arrival;
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortAllChildren() {
    if (!childrenDirty_) return;
    // Order of arrival is unique, so the order is total and any sort gives the one result.
    // Actors change their z every frame, so this runs every frame on a list that is nearly in
    // order: an insertion sort, handing over to a full sort if the list turns out shuffled.
    auto before = [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    };
    size_t moves = 0;
    // Shifts allowed before giving up on insertion: 416 for 100 children, where a reversed list
    // would need 4950. Up to 11 children can never exceed it (55 shifts at most against 60).
    const size_t budget = 4 * children_.size() + 16;
    for (size_t i = 1; i < children_.size() && moves <= budget; ++i) {
        Node* c = children_[i];
        size_t j = i;
        for (; j > 0 && before(c, children_[j - 1]); --j) children_[j] = children_[j - 1];
        // The list is whole again after each insertion, so the loop can stop between two of them
        // and hand a complete list to std::sort.
        children_[j] = c;
        moves += i - j;
    }
    if (moves > budget) std::sort(children_.begin(), children_.end(), before);
    childrenDirty_ = false;
}

// --- life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added by one of their onEnter calls
    // enters through insertChild.
    running_ = true;
    resume();
    // Children may be added or removed by a child's onEnter: walk a snapshot.
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot) {
        // Skips a child that an earlier sibling's onEnter has removed, and one removed and added
        // again, which is already running.
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the walk, so that a child added during it is not entered into a node that is
    // leaving.
    running_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot) {
        if (c->running_) c->onExit();
        c->release();
    }
}

// Unlike onExit, which pauses, this drops actions, timers and listeners for good; it does not
// change running_ or detach children.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* c : children_) c->cleanup();
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument holds the action paused on a node that is not running; resume() in onEnter
    // then sets it going.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::rerunAction(Action* action) {
    if (!action) return;
    Director::getInstance()->getActionManager()->rerunSoleAction(action, this, !running_);
}
void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority);
}
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay,
                                                      key);
}
void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAll(this); }

// Covers this node alone; the subtree is paused because onExit calls each running child's onExit,
// and resumed likewise through onEnter.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(const DrawState& parent) {
    // Leaves out the whole subtree; a pending sort stays marked and is done on the next visit that
    // gets past this line.
    if (!visible_) return;
    // Every node is visited every frame and almost none changed: test before calling.
    if (childrenDirty_) sortAllChildren();
    DrawState s;
    s.renderer = parent.renderer;
    s.transform = parent.transform.concat(transformDirty_ ? getNodeToParentTransform() : toParent_);
    // Full opacity and white (most nodes) pass the parent's look on unchanged: x * 255 / 255 == x.
    s.opacity = opacity_ == 255 ? parent.opacity : (uint8_t)(parent.opacity * opacity_ / 255);
    if (color_.r == 255 && color_.g == 255 && color_.b == 255)
        s.color = parent.color;
    else
        s.color =
            Color3B((uint8_t)(parent.color.r * color_.r / 255), (uint8_t)(parent.color.g * color_.g / 255),
                    (uint8_t)(parent.color.b * color_.b / 255));
    // A hidden child draws nothing, and neither does any override of visit for it.
    // Siblings lie apart in memory and each visit starts with reads of one: the next one's
    // lines are asked for while this one is visited.
    size_t i = 0;
    // The sort above put negative z first, so this loop stops at the first child of z 0 or more,
    // and the second loop carries on from the same i.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) {
        prefetchChild(i + 1);
        if (children_[i]->visible_) children_[i]->visit(s);
    }
    // Drawn between the two loops, so the node covers its negative children and is covered by the
    // others.
    draw(s);
    for (; i < children_.size(); ++i) {
        prefetchChild(i + 1);
        if (children_[i]->visible_) children_[i]->visit(s);
    }
}

}  // namespace qv
