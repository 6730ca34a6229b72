// ActionManager: the running actions of every node, stepped once a frame in the order the nodes
// got their first action, and per node in the order the actions were run.
#pragma once
#include <unordered_map>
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
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    void clear();

    ActionManager();

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // retained; null marks one removed during a walk
        bool paused = false;
        bool dead = false;  // emptied outside a walk: out of the index, deleted at the next compaction
    };
    Entry* find(const Node* target) const;
    void removeMatching(Node* target, int tag, bool anyTag, bool firstOnly);
    void retireIfEmpty(Entry* e);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    // Nodes that were ever given an action carry a mark under this stamp: the others need no
    // look-up. During a walk the index may still hold the entry of a node that died in it (the
    // walk tidies up at its end), which a new node at the same address must find: there the
    // index is always asked.
    unsigned stamp_;
    bool walking_ = false;
    bool holes_ = false;  // some slot was cleared since the last compaction
};

}  // namespace qv
