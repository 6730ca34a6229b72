// EventDispatcher: offers each input event to the listeners, front to back. Listeners tied to a
// node are ordered by the node's place in the drawing of the running scene (frontmost first);
// fixed-priority listeners with a negative priority come before them, positive ones after.
#pragma once
#include <unordered_map>
#include <vector>

#include "event/Event.h"
#include "event/EventListener.h"

namespace qv {

class Node;

class EventDispatcher {
public:
    // What the player used last: a key or a touch (None before any input since the last clear).
    // Screens read it to word a hint for the remote or for the touch screen.
    enum class InputKind { None, Key, Touch };

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    size_t listenerCount() const;

    void dispatchKey(int keyCode, bool pressed);
    // Touches by id (the desktop mouse is id 0); locations in design coordinates.
    void dispatchTouch(EventTouch::Code code, int id, const Vec2& location);
    void clear();
    InputKind lastInputKind() const { return lastInput_; }

    EventDispatcher();

private:
    std::vector<EventListener*> ordered(EventListener::Type type);
    void purgeRemoved();
    bool stillListening(const EventListener* l) const;
    bool isPaused(const Node* node) const;

    std::vector<EventListener*> listeners_;  // retained
    // Which nodes may have listeners here and which are paused: marks on the nodes under this
    // stamp (a node dying or leaving would otherwise cost a walk over every listener).
    unsigned stamp_;
    std::unordered_map<int, Touch*> touches_;
    unsigned long long nextOrder_ = 0;
    int dispatching_ = 0;
    InputKind lastInput_ = InputKind::None;
};

}  // namespace qv
