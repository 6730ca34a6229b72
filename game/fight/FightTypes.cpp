/*
 * Measures distances and rolls chances for the fight; a chance of 0 still succeeds for draws below
 * 0.01.
 */
#include "fight/FightTypes.h"

#include <cmath>

#include "base/Random.h"

float distanceEllipse(const qv::Vec2& a, const qv::Vec2& b) {
    float dx = a.x - b.x;
    float dy = 4 * (a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool fightProbTestWith(float p, double r) { return p * 100 >= (float)(int)(r * 100); }

bool fightProbTest(float p) { return fightProbTestWith(p, qv::Random::next01()); }
