/*
 * Calculates hit damage and push targets with functions that share no state. The damage formulas
 * scale weighted attack minus defence by a chance term, and the result can be zero or negative.
 */
#include "fight/HitMath.h"

#include <climits>

namespace hitmath {
namespace {
// Converting an out-of-range double to int is undefined in C++, so the limits are tested first.
int toInt(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)v;
}
}  // namespace

float riderStrike(float riderHit, float enemyMiss, int riderAttack, bool critical, int enemyDefence) {
    // A critical strike with attack 50 against defence 20 gives 50 * 2 * 3 - 40 = 260.
    const long long term = (long long)riderAttack * ((int)critical + 1) * 3 - (long long)enemyDefence * 2;
    return (riderHit - enemyMiss) * (float)term;
}

int enemyBlow(float enemyHit, float riderMiss, int enemyAttack, int riderDefence, bool woundedBoss) {
    const long long term = (long long)enemyAttack * 3 - (long long)riderDefence * 2;
    const int m = toInt((enemyHit - riderMiss) * (float)term);
    return woundedBoss ? toInt(2.0 * m) : m;
}

int missileHit(int attack, int riderDefence, float riderMiss) {
    const long long term = (long long)attack * 3 - (long long)riderDefence * 2;
    return toInt((float)term * (1 - riderMiss));
}

int gunShotHit(int attack, int riderDefence, float riderMiss) {
    return toInt((attack * 2.5 - riderDefence * 2.0) * (1 - (double)riderMiss));
}

qv::Vec2 pushWithClamp(const qv::Vec2& P, const qv::Vec2& u, float L, float roadTop, float W) {
    qv::Vec2 T = P + u * L;
    if (u.y == 0) return T;
    const float edge = u.y > 0 ? roadTop : 10.0f;
    const float a = P.y - edge, b = T.y - edge;
    if ((a < 0 && b < 0) || (a > 0 && b > 0) || T.y == P.y) return T;
    // The share of the path up to the edge: going from y 90 to 110 with the edge at 100 gives 0.5,
    // so x also stops halfway.
    const float t = (edge - P.y) / (T.y - P.y);
    const float x = P.x + t * (T.x - P.x);
    if (x < -W || x > 2 * W) return T;
    return qv::Vec2(x, edge);
}

}  // namespace hitmath
