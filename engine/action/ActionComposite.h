// Actions made of actions: one after another (Sequence), together (Spawn), a number of times
// (Repeat), for ever (RepeatForever), faster or slower (Speed). Members are retained.
// Exact time is handed down: time that overflows one member in a frame goes to the next member
// in the same frame, and each member ends on its own end value before the next begins.
#pragma once
#include <initializer_list>
#include <vector>

#include "action/ActionInterval.h"

namespace qv {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty sequence is done on its first frame.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double seconds) override;
    Sequence* clone() const override;
    // Null when a member has no reverse.
    Sequence* reverse() const override;

private:
    // Each member beside its start in seconds. Up to two (a shot's flight and its end) are kept
    // in the sequence itself, so that a step reads no list elsewhere; more have a list.
    struct Member {
        FiniteTimeAction* action = nullptr;  // retained
        double start = 0;
    };
    static constexpr size_t kInline = 2;
    const Member& member(size_t i) const { return count_ <= kInline ? few_[i] : many_[i]; }
    Member few_[kInline];
    std::vector<Member> many_;
    size_t count_ = 0;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its members together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double seconds) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs `inner` exactly `times` times; every pass starts afresh from where the last one ended.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double seconds) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    unsigned getTimes() const { return times_; }
    // Passes finished so far in the current run.
    unsigned getCompletedPasses() const { return pass_; }

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned pass_ = 0;
    bool innerStarted_ = false;
};

// Runs `inner` again and again until stopped. An inner action of no duration runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* inner);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;
    double elapsed_ = 0;  // within the current pass
    unsigned runs_ = 0;
};

// Steps `inner` with the frame time multiplied by the speed (0 stands still).
class Speed : public Action {
public:
    static Speed* create(Action* inner, float speed);
    ~Speed() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return inner_->isDone(); }
    void step(float dt) override;
    Speed* clone() const override;
    Speed* reverse() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s > 0 ? s : 0; }
    Action* getInnerAction() const { return inner_; }

private:
    Action* inner_ = nullptr;
    float speed_ = 1;
};

}  // namespace qv
