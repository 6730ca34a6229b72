// TutorialReward: the gold a player gets for finishing the tutorial, enough for the hero upgrade
// the hub's tour asks for next, and its count-up on the hub.
#pragma once

namespace qv {
class Node;
}

class TutorialReward {
public:
    static constexpr int kGold = 10000;

    // Adds the gold (the caller's store batch carries it with the tutorial's flags); returns
    // the gold held before.
    static int grant();
    // On `hubScene`: the gold counted up from `from` to the gold held now, once the hub's entry
    // pop-ups have closed (they would hide it).
    static void showOnHub(qv::Node* hubScene, int from);
};
