// Action: something a node does over time (or at once). The action manager steps running actions
// once a frame; an action that is done is stopped and dropped.
#pragma once
#include "base/Ref.h"

namespace qv {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called once when the action starts running on `target`.
    virtual void startWithTarget(Node* target) { target_ = original_ = target; }
    // Called when the action is removed, finished or not.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) { (void)dt; }
    // Applies progress t in [0, 1].
    virtual void update(float t) { (void)t; }
    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return original_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* original_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }
    // Moves the action to `seconds` since its start; an instant action simply happens.
    virtual void advanceTo(double seconds) {
        (void)seconds;
        update(1.0f);
    }

protected:
    float duration_ = 0;
};

}  // namespace qv
