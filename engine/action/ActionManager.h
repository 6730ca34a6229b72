// ActionManager: the running actions of every node, stepped once a frame in the order the nodes
// got their first action, and per node in the order the actions were run.
#pragma once
#include <cstddef>
#include <vector>

namespace qv {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // removeAllActionsFromTarget(target), then addAction(action, target, paused). When `action`
    // is already the one action running on `target`, it is stopped and started afresh where it
    // stands instead of leaving the lists and entering them again: then only the place of the
    // target's turn in the walk differs, so its actions must not touch what others read.
    void rerunSoleAction(Action* action, Node* target, bool paused);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    void clear();

    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // retained; null marks one removed during a walk
        bool paused = false;
        bool dead = false;  // emptied outside a walk: out of the index, deleted at the next compaction
    };
    // Node to entry by open addressing: a node entered or left costs no allocation, and a look-up
    // reads one slot or a few next to it. Erased slots stay as markers until the table is rebuilt.
    class Index {
    public:
        Entry* find(const Node* key) const;
        void put(const Node* key, Entry* e);
        void erase(const Node* key);
        void clear();

    private:
        struct Slot {
            const Node* key = nullptr;  // null: never used
            Entry* entry = nullptr;     // null with a key: erased
        };
        size_t home(const Node* key) const;
        void rebuild(size_t capacity);
        std::vector<Slot> slots_;
        size_t live_ = 0, used_ = 0;  // keys present; slots holding a key or a marker
    };

    Entry* find(const Node* target) const;
    Entry* newEntry(Node* target, bool paused);
    void removeMatching(Node* target, int tag, bool anyTag, bool firstOnly);
    void retireIfEmpty(Entry* e);
    void compact();

    std::vector<Entry*> entries_;
    std::vector<Entry*> spare_;  // deleted entries kept for reuse, their lists' room with them
    Index index_;
    // Nodes that were ever given an action carry a mark under this stamp: the others need no
    // look-up. During a walk the index may still hold the entry of a node that died in it (the
    // walk tidies up at its end), which a new node at the same address must find: there the
    // index is always asked.
    unsigned stamp_;
    bool walking_ = false;
    bool holes_ = false;  // some slot was cleared since the last compaction
};

}  // namespace qv
