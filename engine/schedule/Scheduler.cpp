#include "schedule/Scheduler.h"

#include <algorithm>

#include "scene/Node.h"

namespace qv {
namespace {
// Frame times are 1/60 s; an interval of 0.1 s must fire on the sixth frame even though six
// float steps may sum to a hair below it.
constexpr double kEpsilon = 1e-7;

bool runnable(const Node* target, unsigned stamp) {
    if (!target) return true;
    return target->isRunning() && target->serviceMarks().schedulePaused != stamp;
}
}  // namespace

Scheduler::Scheduler() : stamp_(Node::newServiceStamp()) {}

void Scheduler::markOwner(const Node* target) {
    if (target)
        target->serviceMarks().scheduled = stamp_;
    else
        globalOwner_ = true;
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    markOwner(target);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e.target == target && !e.dead) {
                if (e.priority != priority) {
                    e.priority = priority;
                    updatesDirty_ = true;
                }
                return;
            }
    UpdateEntry e{target, priority, nextOrder_++, false};
    if (ticking_)
        pendingUpdates_.push_back(e);
    else {
        updates_.push_back(e);
        updatesDirty_ = true;
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    // Once marked dead, an entry is passed over by scheduleUpdate, so scheduling again makes a
    // fresh one.
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e.target == target) e.dead = true;
}

// Target and key together identify a live timer; dead ones are skipped, so a key is free again as
// soon as its timer is unscheduled.
Scheduler::Timer* Scheduler::findTimer(const Node* target, const std::string& key) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (Timer* t : *list)
            if (!t->dead && t->target == target && t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (Timer* t = findTimer(target, key)) {
        t->interval = interval;
        return;
    }
    markOwner(target);
    auto* t = new Timer{target, key,        std::move(cb), (double)interval, (double)delay, 0, repeat,
                        0,      delay <= 0, false};
    (ticking_ ? pendingTimers_ : timers_).push_back(t);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) t->dead = true;
}

void Scheduler::unscheduleAll(Node* target) {
    // Most nodes never schedule anything; they die without a walk over every entry.
    bool owner;
    if (target) {
        Node::ServiceMarks& m = target->serviceMarks();
        owner = m.scheduled == stamp_;
        m.scheduled = m.schedulePaused = 0;
    } else {
        owner = globalOwner_;
        globalOwner_ = globalPaused_ = false;
    }
    if (!owner) return;
    unscheduleUpdate(target);
    for (auto* list : {&timers_, &pendingTimers_})
        for (Timer* t : *list)
            if (t->target == target) t->dead = true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    if (target)
        target->serviceMarks().schedulePaused = stamp_;
    else
        globalPaused_ = true;
}
void Scheduler::resumeTarget(Node* target) {
    if (target)
        target->serviceMarks().schedulePaused = 0;
    else
        globalPaused_ = false;
}
bool Scheduler::isTargetPaused(const Node* target) const {
    return target ? target->serviceMarks().schedulePaused == stamp_ : globalPaused_;
}

void Scheduler::scheduleGlobal(Callback cb, float interval, const std::string& key) {
    schedule(std::move(cb), nullptr, interval, Node::REPEAT_FOREVER, 0, key);
}
void Scheduler::unscheduleGlobal(const std::string& key) { unschedule(nullptr, key); }

void Scheduler::sortUpdates() {
    if (!updatesDirty_) return;
    // Scheduling orders are unique, so the order is total and any sort gives the one result.
    // New entries come last and mostly belong there (a crowded frame schedules new emitters and
    // shots every frame): an insertion sort, without the buffer a stable sort takes each time,
    // handing over to a full sort if the list turns out shuffled.
    auto before = [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    };
    size_t moves = 0;
    const size_t budget = 4 * updates_.size() + 16;
    for (size_t i = 1; i < updates_.size() && moves <= budget; ++i) {
        const UpdateEntry e = updates_[i];
        size_t j = i;
        for (; j > 0 && before(e, updates_[j - 1]); --j) updates_[j] = updates_[j - 1];
        updates_[j] = e;
        moves += i - j;
    }
    if (moves > budget) std::sort(updates_.begin(), updates_.end(), before);
    updatesDirty_ = false;
}

void Scheduler::update(float dt) {
    runUpdates(dt);
    runTimers(dt);
}

void Scheduler::runUpdates(float dt) {
    sortUpdates();
    ticking_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        // Hundreds of targets lie apart in memory: the next one is asked for ahead.
        if (i + 1 < updates_.size() && updates_[i + 1].target) __builtin_prefetch(updates_[i + 1].target);
        UpdateEntry e = updates_[i];
        if (e.dead || !runnable(e.target, stamp_)) continue;
        // Keep the node alive through its own update even if it removes itself.
        e.target->retain();
        e.target->update(dt);
        e.target->release();
    }
    ticking_ = false;
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
        updates_.end());
    for (auto& e : pendingUpdates_)
        if (!e.dead) {
            updates_.push_back(e);
            updatesDirty_ = true;
        }
    pendingUpdates_.clear();
}

void Scheduler::runTimers(float dt) {
    ticking_ = true;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i];
        if (t->dead || !runnable(t->target, stamp_)) continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            t->elapsed -= t->delay;
            t->delayDone = true;
        } else if (t->elapsed + kEpsilon < t->interval) {
            continue;
        } else {
            t->elapsed -= t->interval;
        }
        // The call-back may unschedule this timer or destroy its node.
        Node* target = t->target;
        if (target) target->retain();
        float firedDt = t->interval > 0 ? (float)t->interval : dt;
        Callback cb = t->cb;
        bool last = t->repeat != Node::REPEAT_FOREVER && t->fired >= t->repeat;
        ++t->fired;
        if (last) t->dead = true;
        cb(firedDt);
        if (target) target->release();
        if (t->elapsed < 0) t->elapsed = 0;
    }
    ticking_ = false;
    std::vector<Timer*> keep;
    keep.reserve(timers_.size() + pendingTimers_.size());
    for (Timer* t : timers_) {
        if (t->dead)
            delete t;
        else
            keep.push_back(t);
    }
    for (Timer* t : pendingTimers_) {
        if (t->dead)
            delete t;
        else
            keep.push_back(t);
    }
    pendingTimers_.clear();
    timers_.swap(keep);
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto* list : {&timers_, &pendingTimers_})
        for (Timer* t : *list)
            if (!t->dead) ++n;
    return n;
}

void Scheduler::clear() {
    for (Timer* t : timers_) delete t;
    for (Timer* t : pendingTimers_) delete t;
    timers_.clear();
    pendingTimers_.clear();
    updates_.clear();
    pendingUpdates_.clear();
    // Every mark made so far reads as unset from now on.
    stamp_ = Node::newServiceStamp();
    globalOwner_ = globalPaused_ = false;
}

}  // namespace qv
