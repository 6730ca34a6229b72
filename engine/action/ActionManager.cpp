#include "action/ActionManager.h"

#include <algorithm>
#include <cstdint>

#include "action/Action.h"
#include "scene/Node.h"

namespace qv {

// --- index ----------------------------------------------------------------------------------

size_t ActionManager::Index::home(const Node* key) const {
    // Nodes lie at least 16 bytes apart: the low bits say nothing; a multiply spreads the rest.
    const uint64_t h = ((uint64_t)(uintptr_t)key >> 4) * 0x9E3779B97F4A7C15ull;
    return (size_t)(h >> 32) & (slots_.size() - 1);
}

ActionManager::Entry* ActionManager::Index::find(const Node* key) const {
    if (slots_.empty() || !key) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.key == key) return s.entry;
        if (!s.key) return nullptr;
    }
}

void ActionManager::Index::put(const Node* key, Entry* e) {
    // At most half the slots in use, so that every probe ends at a free slot soon.
    if ((used_ + 1) * 2 > slots_.size()) rebuild(std::max<size_t>(64, live_ * 4 + 4));
    const size_t mask = slots_.size() - 1;
    size_t marker = slots_.size();
    for (size_t i = home(key);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.key == key) {
            if (!s.entry) ++live_;
            s.entry = e;
            return;
        }
        if (s.key && !s.entry && marker == slots_.size()) marker = i;
        if (!s.key) {
            if (marker != slots_.size()) {
                // The key is absent: it takes the first marker on its way instead.
                Slot& m = slots_[marker];
                m.key = key;
                m.entry = e;
            } else {
                s.key = key;
                s.entry = e;
                ++used_;
            }
            ++live_;
            return;
        }
    }
}

void ActionManager::Index::erase(const Node* key) {
    if (slots_.empty() || !key) return;
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.key == key) {
            if (s.entry) {
                s.entry = nullptr;
                --live_;
            }
            return;
        }
        if (!s.key) return;
    }
}

void ActionManager::Index::rebuild(size_t capacity) {
    size_t n = 1;
    while (n < capacity) n <<= 1;
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(n, Slot{});
    live_ = used_ = 0;
    for (const Slot& s : old)
        if (s.key && s.entry) put(s.key, s.entry);
}

void ActionManager::Index::clear() {
    slots_.clear();
    live_ = used_ = 0;
}

// --- manager --------------------------------------------------------------------------------

ActionManager::ActionManager() : stamp_(Node::newServiceStamp()) {}

// The actions still held are left as they are (releasing them here would run their code at exit).
ActionManager::~ActionManager() {
    for (Entry* e : entries_) delete e;
    for (Entry* e : spare_) delete e;
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    if (!walking_ && (!target || target->serviceMarks().actioned != stamp_)) return nullptr;
    return index_.find(target);
}

ActionManager::Entry* ActionManager::newEntry(Node* target, bool paused) {
    Entry* e;
    if (spare_.empty()) {
        e = new Entry{target, {}, paused, false};
    } else {
        e = spare_.back();
        spare_.pop_back();
        e->target = target;
        e->actions.clear();
        e->paused = paused;
        e->dead = false;
    }
    return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    target->serviceMarks().actioned = stamp_;
    if (!e) {
        e = newEntry(target, paused);
        entries_.push_back(e);
        index_.put(target, e);
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // By the index alone: the action may outlive the node it ran on, so no mark is read.
    Entry* e = index_.find(action->getOriginalTarget());
    if (!e) return;
    for (auto& a : e->actions)
        if (a == action) {
            a = nullptr;
            holes_ = true;
            action->stop();
            action->release();
            break;
        }
    if (!walking_) retireIfEmpty(e);
}

void ActionManager::removeMatching(Node* target, int tag, bool anyTag, bool firstOnly) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (!a || (!anyTag && a->getTag() != tag)) continue;
        // Clear the slot first: stop() may run code that walks this list again.
        Action* old = a;
        a = nullptr;
        holes_ = true;
        old->stop();
        old->release();
        if (firstOnly) break;
    }
    if (!walking_) retireIfEmpty(e);
}

// Outside the walk an emptied entry leaves the index at once, as if deleted, so that a node made
// later at the same address starts afresh; the list itself is tidied once, at the end of the next
// frame's walk (removing slots one by one made every removal cost a walk over all entries).
void ActionManager::retireIfEmpty(Entry* e) {
    for (Action* a : e->actions)
        if (a) return;
    e->dead = true;
    holes_ = true;
    index_.erase(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) { removeMatching(target, 0, true, false); }

void ActionManager::rerunSoleAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    Action** slot = nullptr;
    if (e)
        for (Action*& a : e->actions) {
            if (!a) continue;
            if (a != action || slot) {
                slot = nullptr;
                break;
            }
            slot = &a;
        }
    if (!slot) {
        removeAllActionsFromTarget(target);
        addAction(action, target, paused);
        return;
    }
    action->stop();
    // Outside a walk the emptied entry would have been retired and a new one made with `paused`;
    // within one the entry stays, and so does its pause.
    if (!walking_) e->paused = paused;
    action->startWithTarget(target);
}
void ActionManager::removeActionByTag(int tag, Node* target) { removeMatching(target, tag, false, true); }
void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeMatching(target, tag, false, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return (size_t)std::count_if(e->actions.begin(), e->actions.end(),
                                 [](Action* a) { return a != nullptr; });
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    walking_ = true;
    // Entries and actions added during the walk are appended and stepped from the next frame on.
    size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        // Hundreds of entries and their actions lie apart in memory: they are asked for ahead
        // (the entry two on, and the first action of the next, whose entry was asked for before).
        if (i + 2 < entryCount) __builtin_prefetch(entries_[i + 2]);
        if (i + 1 < entryCount && !entries_[i + 1]->actions.empty())
            __builtin_prefetch(entries_[i + 1]->actions.front());
        Entry* e = entries_[i];
        if (e->dead) continue;
        // An entry emptied earlier in this walk may belong to a node that no longer exists.
        bool any = false;
        for (Action* a : e->actions) any = any || a != nullptr;
        if (!any || e->paused || !e->target->isRunning()) continue;
        Node* target = e->target;
        target->retain();
        size_t n = e->actions.size();
        for (size_t j = 0; j < n && j < e->actions.size(); ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (e->actions.size() > j && e->actions[j] == a && a->isDone()) {
                e->actions[j] = nullptr;
                holes_ = true;
                a->stop();
                a->release();
            }
            a->release();
        }
        target->release();
    }
    walking_ = false;
    compact();
}

void ActionManager::compact() {
    // Only removals leave holes; most frames remove nothing.
    if (!holes_) return;
    holes_ = false;
    // In place, keeping the order.
    size_t out = 0;
    for (Entry* e : entries_) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->dead || e->actions.empty()) {
            if (!e->dead) index_.erase(e->target);
            spare_.push_back(e);
        } else {
            entries_[out++] = e;
        }
    }
    entries_.resize(out);
}

void ActionManager::clear() {
    for (Entry* e : entries_) {
        for (Action* a : e->actions)
            if (a) a->release();
        e->actions.clear();
        spare_.push_back(e);
    }
    entries_.clear();
    index_.clear();
    stamp_ = Node::newServiceStamp();  // every mark made so far reads as unset
}

}  // namespace qv
