// Node: the element of the scene graph. A node has a transform (position, anchor point, content
// size, scale, rotation), a look (opacity, colour, visibility), an identity (tag, name), a local
// z-order and children. Its timers, actions and event listeners belong to it: they run while the
// node is in the running scene, pause when it leaves, and are dropped when it is cleaned up or dies.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qv {

class Action;
class Renderer;
class Scene;

// Draw context handed down the tree while visiting.
struct DrawState {
    Renderer* renderer = nullptr;
    Affine transform;       // node space -> design space
    uint8_t opacity = 255;  // displayed opacity
    Color3B color;          // displayed colour
};

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static Node* create();

    Node();
    ~Node() override;

    // --- hierarchy -------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return size_; }
    virtual void setScale(float s) {
        scaleX_ = scaleY_ = s;
        transformDirty_ = true;
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        transformDirty_ = true;
    }
    virtual void setScaleX(float s) {
        scaleX_ = s;
        transformDirty_ = true;
    }
    virtual void setScaleY(float s) {
        scaleY_ = s;
        transformDirty_ = true;
    }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float getRotation() const { return rotation_; }
    // Layers and scenes place their origin at their position whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchor_ = ignore;
        transformDirty_ = true;
    }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    const Affine& getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    // Content rectangle in the parent's space (axis-aligned bounds of the transformed rectangle).
    Rect getBoundingBox() const;

    // --- look ------------------------------------------------------------------------------
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Opacity and colour as drawn: own values combined with every ancestor's.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    // Visible with every ancestor visible.
    bool isVisibleInTree() const;

    // --- identity and order ----------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Arrival order among siblings; ties of z-order are drawn in arrival order.
    unsigned getOrderOfArrival() const { return arrival_; }
    void sortAllChildren();
    // Free slot for game data (not retained).
    void setUserData(void* p) { userData_ = p; }
    void* getUserData() const { return userData_; }
    // Class name of the game object for diagnostics and the state dump.
    virtual std::string getDescription() const { return "Node"; }

    // What the director's services know of this node, kept on the node rather than in tables
    // keyed by its address: they are asked for every update of every frame and for every node
    // that enters, leaves or dies. Each mark holds the stamp of the service that set it (0: not
    // set); a service that is cleared or replaced takes a new stamp, so old marks read as unset.
    struct ServiceMarks {
        unsigned scheduled = 0;        // the scheduler may hold updates or timers of the node
        unsigned schedulePaused = 0;   // ... and holds them paused
        unsigned listened = 0;         // the event dispatcher may hold listeners of the node
        unsigned listenersPaused = 0;  // ... and holds them paused
        unsigned actioned = 0;         // the action manager was given an action for the node
    };
    ServiceMarks& serviceMarks() const { return marks_; }
    // A stamp no service has had yet.
    static unsigned newServiceStamp();

    // --- life cycle ------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions -----------------------------------------------------------------------------
    Action* runAction(Action* action);
    // stopAllActions(), then runAction(action); when `action` is already the one action running
    // here it starts afresh where it stands (see ActionManager::rerunSoleAction). For a node whose
    // actions touch only itself: a kept action run again on every hit allocates nothing.
    void rerunAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling --------------------------------------------------------------------------
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    // update(dt) every frame, ordered by priority (lower first), then by scheduling order.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // A timer: after `delay` seconds, then every `interval` seconds, `repeat` + 1 times in all
    // (REPEAT_FOREVER: until unscheduled). `key` names it for unschedule; scheduling an existing
    // key changes its interval.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, REPEAT_FOREVER, 0, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's timers, updates, actions and listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing -----------------------------------------------------------------------------
    // Visits the subtree: children with negative z first, then this node, then the rest.
    virtual void visit(const DrawState& parent);
    // Draws this node alone in node space.
    virtual void draw(const DrawState& state) { (void)state; }

protected:
    // Called when a child is added or removed, for nodes that cache child data.
    virtual void childrenChanged() {}
    void insertChild(Node* child, int z);
    // A hint to the processor: child `i` (if any) is read soon.
    void prefetchChild(size_t i) const {
        if (i < children_.size()) {
            const Node* c = children_[i];
            __builtin_prefetch(c);
            __builtin_prefetch(&c->toParent_);
        }
    }
    void detachChild(size_t index, bool cleanup);

    // What a parent's visit reads of every child, and the child's own visit of itself, comes
    // first and together: nodes lie apart in memory and each line of one is a wait (a crowded
    // frame visits thousands, hundreds of them hidden).
    bool visible_ = true;
    bool childrenDirty_ = false;
    // The transform's parts (below) are written through the setters (constructors excepted),
    // which mark the kept transform stale: most nodes do not move from one frame to the next.
    mutable bool transformDirty_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    std::vector<Node*> children_;
    mutable Affine toParent_;

    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    int tag_ = INVALID_TAG;
    std::string name_;
    unsigned arrival_ = 0;
    void* userData_ = nullptr;

    bool running_ = false;
    mutable ServiceMarks marks_;
};

}  // namespace qv
