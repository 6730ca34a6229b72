// RewardGrant: what the hub's reward screens hand out. Additions stop at the largest integer, so
// a balance near the top never wraps round into a debt; a negative amount changes nothing.
#pragma once

namespace qv {
class Node;
}

class RewardGrant {
public:
    // have + add, held at INT_MAX; `add` below 0 leaves `have` as it is.
    static int addCapped(int have, int add);
    // Gold and blood bottles through DataManager (each written to the store at once).
    static void addJinbi(int amount);
    static void addXueping(int count);
    // The snapshot of the progress to the cloud, after a reward (nothing is sent for a guest).
    static void postSnapshot();
    // The success animation "ui_caozuochenggong" at the centre of the screen (first movement, half
    // speed), added to `parent` at local order 98.
    static void showSuccess(qv::Node* parent);
};
