// Instant actions: done on the frame they are stepped. In a sequence they run at their exact
// point in time, in the frame that reaches it.
#pragma once
#include <functional>

#include "action/Action.h"
#include "base/Types.h"

namespace qv {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool done_ = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Removes the target from its parent (with cleanup by default, which stops its actions).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool cleanup_ = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace qv
