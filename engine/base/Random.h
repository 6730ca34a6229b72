// The game's random numbers (the C library's 48-bit generator). A fixed seed set by the host
// (--seed) replaces every wall-clock seeding, so that runs repeat exactly.
#pragma once

namespace qv {

class Random {
public:
    static void setFixedSeed(long seed);
    static void clearFixedSeed();
    static bool hasFixedSeed();
    // Seeds from the wall clock in milliseconds (two fights started within one second still
    // draw apart), or from the fixed seed when one is set.
    static void seedFromClock();
    // The wall clock in milliseconds since the epoch.
    static long clockSeed();
    // Uniform in [0, 1).
    static double next01();
    static long nextLong();
};

}  // namespace qv
