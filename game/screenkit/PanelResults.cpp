#include "screenkit/PanelResults.h"

#include <utility>

std::function<void(int)> PanelResults::then(std::function<void(int)> act) {
    return [this, act = std::move(act)](int result) { due_.push_back([act, result] { act(result); }); };
}

void PanelResults::run(const std::function<bool()>& goOn) {
    // An act may open a panel that closes at once: what it hands over waits for the next run.
    std::vector<std::function<void()>> now;
    now.swap(due_);
    for (size_t i = 0; i < now.size(); ++i) {
        if (goOn && !goOn()) {
            due_.insert(due_.begin(), now.begin() + (long)i, now.end());
            return;
        }
        now[i]();
    }
}
