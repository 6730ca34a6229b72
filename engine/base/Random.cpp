#include "base/Random.h"

#include <cstdlib>
#include <ctime>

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
void Random::seedFromClock() { srand48(g_fixed ? g_seed : (long)std::time(nullptr)); }
double Random::next01() { return drand48(); }
long Random::nextLong() { return lrand48(); }

}  // namespace qv
