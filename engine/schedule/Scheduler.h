// Scheduler: per-frame updates (by priority, then scheduling order) and timers (interval, repeat
// count, delay, one-shot). Elapsed time is kept in double precision and carried over between
// firings, so timers do not drift. Entries added during a tick start on the next tick; entries
// removed during a tick are skipped at once.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qv {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    void schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Timers that belong to no node (engine services); removed with unscheduleGlobal.
    void scheduleGlobal(Callback cb, float interval, const std::string& key);
    void unscheduleGlobal(const std::string& key);

    // One frame: first the per-frame updates, then the timers.
    void update(float dt);
    void runUpdates(float dt);
    void runTimers(float dt);
    void clear();
    size_t timerCount() const;

    Scheduler();

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        unsigned long long order;
        bool dead;
    };
    struct Timer {
        Node* target;
        std::string key;
        Callback cb;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;  // firings after the first
        unsigned fired;
        bool delayDone;
        bool dead;
    };
    void sortUpdates();
    void markOwner(const Node* target);
    Timer* findTimer(const Node* target, const std::string& key);

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    bool updatesDirty_ = false;
    std::vector<Timer*> timers_;
    std::vector<Timer*> pendingTimers_;
    // Which nodes scheduled something (since their unscheduleAll) and which are paused: marks
    // on the nodes under this stamp; the same for the targetless (global) entries here.
    unsigned stamp_;
    bool globalOwner_ = false;
    bool globalPaused_ = false;
    unsigned long long nextOrder_ = 0;
    bool ticking_ = false;
};

}  // namespace qv
