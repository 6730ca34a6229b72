// What the panels and pop-ups a screen opened answer. A panel hands its result over when it
// closes (ScreenLayer::onClosed); the screen acts on the results at its next frame step, where
// it acts on everything else, in the order the panels closed. No screen reads a panel's answer
// from a global: the globals that carry a panel's name only record its last answer (the dump).
#pragma once
#include <functional>
#include <vector>

class PanelResults {
public:
    // An onClosed for a panel: `act` runs with the panel's result at the next run().
    std::function<void(int)> then(std::function<void(int)> act);
    // Acts on every result handed over since the last run, while `goOn` holds (when given).
    void run(const std::function<bool()>& goOn = nullptr);
    // Forgets what has not run (the screen is going).
    void clear() { due_.clear(); }

private:
    std::vector<std::function<void()>> due_;
};
