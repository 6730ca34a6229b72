// Boots the real game in a fresh data folder into the tutorial and drives it, by the keys a
// remote sends or by touches alone, from what the "guide" dump section says it waits for.
#pragma once
#include <string>
#include <vector>

#include "game/app/BootFixture.h"
#include "guide/GuideDump.h"
#include "guide/GuideScene.h"

class GuideFixture : public BootFixture {
protected:
    // Counts the hub scenes asked for (the router then builds the real one).
    void SetUp() override;
    void TearDown() override;
    int hubBuilds = 0;

    enum class Way { Keys, Touch };

    // Ends the application and starts afresh on the same data folder (the next start).
    void restart();
    // Boots and logs in as a guest once the loading bar is full.
    void bootAsGuest();
    // Boots and runs frames until the tutorial's first stage has begun.
    void bootIntoGuide();
    GuideScene* guide() const { return GuideScene::current(); }
    nlohmann::ordered_json dump() const { return guideToJson(); }
    int stage() const { return guide() ? (int)guide()->stage : -1; }
    // Runs frames until `done` or `limit` frames; true when done.
    template <class F>
    bool runUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!frame()) return done();
        }
        return done();
    }
    // One answer to what the tutorial waits for (nothing for the stages that pass by themselves).
    void answer(Way way);
    // Answers until the tutorial is gone (or `limit` frames); the stages seen, in order.
    std::vector<int> playThrough(Way way, int limit = 60 * 120);
};
