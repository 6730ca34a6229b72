/*
 * Wraps the C library's srand48 family, whose one state is shared by the whole process. While a
 * fixed seed is set, each seedFromClock call restarts the same sequence; clearing it does not
 * reseed.
 */
#include "base/Random.h"

#include <chrono>
#include <cstdlib>

namespace qv {
namespace {
bool g_fixed = false;
long g_seed = 0;
}  // namespace

void Random::setFixedSeed(long seed) {
    g_fixed = true;
    g_seed = seed;
    srand48(seed);
}
void Random::clearFixedSeed() { g_fixed = false; }
bool Random::hasFixedSeed() { return g_fixed; }
long Random::clockSeed() {
    using namespace std::chrono;
    return (long)duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
void Random::seedFromClock() { srand48(g_fixed ? g_seed : clockSeed()); }
double Random::next01() { return drand48(); }
// Non-negative, from 0 to 2^31 - 1.
long Random::nextLong() { return lrand48(); }

}  // namespace qv
