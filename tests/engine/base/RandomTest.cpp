// The game's generator: a fixed seed repeats a run exactly; without one, every seeding from the
// clock starts a new sequence, even within the same second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/Random.h"

namespace {
std::vector<long> draws() {
    std::vector<long> out;
    for (int i = 0; i < 4; ++i) out.push_back(qv::Random::nextLong());
    return out;
}
}  // namespace

TEST(Random, ClockSeedsAMillisecondApartStartDifferentSequences) {
    qv::Random::clearFixedSeed();
    qv::Random::seedFromClock();
    const std::vector<long> first = draws();
    // Two fights started moments apart (a quick retry) must not fight the same fight.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    qv::Random::seedFromClock();
    EXPECT_NE(draws(), first);
}

TEST(Random, AFixedSeedWinsOverTheClock) {
    qv::Random::setFixedSeed(1234);
    const std::vector<long> first = draws();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    qv::Random::seedFromClock();
    EXPECT_EQ(draws(), first);
    qv::Random::clearFixedSeed();
    EXPECT_FALSE(qv::Random::hasFixedSeed());
}
