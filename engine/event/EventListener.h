// Event listeners. A listener tied to a node (scene-graph priority) hears events only while the
// node is running and not paused, in draw order from front to back.
#pragma once
#include <functional>
#include <vector>

#include "base/Ref.h"
#include "event/Event.h"

namespace qv {

class Node;

class EventListener : public Ref {
public:
    enum class Type { Keyboard, TouchOneByOne, TouchAllAtOnce };
    explicit EventListener(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    virtual EventListener* clone() const = 0;

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long order_ = 0;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
    EventListenerKeyboard* clone() const override;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    // Return true to claim the touch: its moves and end then come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A claimed touch is not offered to the listeners behind this one.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    EventListenerTouchOneByOne* clone() const override;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
    EventListenerTouchAllAtOnce* clone() const override;
};

}  // namespace qv
