// The fight's hit and collision arithmetic as plain functions over numbers: what the scene and
// the tutorial compute when a blow, a missile or a gun shot lands, and where a push stops at the
// road's edges. Integer terms are taken in 64 bits and results kept inside the int range, so
// content with huge statistics cannot overflow.
#pragma once
#include "base/Types.h"

namespace hitmath {

// The rider's strike before the enemy's own dodge and its floor of 1: (hit − miss) ×
// (attack × 3 − defence × 2), a critical strike doubling only the attack term.
float riderStrike(float riderHit, float enemyMiss, int riderAttack, bool critical, int enemyDefence);
// An enemy's blow: (int)((hit − miss) × (attack × 3 − defence × 2)); a wounded boss strikes twice
// as hard.
int enemyBlow(float enemyHit, float riderMiss, int enemyAttack, int riderDefence, bool woundedBoss);
// A missile or the poison: (attack × 3 − defence × 2) × (1 − miss), in single precision.
int missileHit(int attack, int riderDefence, float riderMiss);
// A gun shot: (attack × 2.5 − defence × 2) × (1 − miss), in double precision.
int gunShotHit(int attack, int riderDefence, float riderMiss);
// Pushes `from` along the unit direction `u` by `length`; a push that would cross the road's top
// (going up) or its bottom edge y = 10 (going down) stops where it crosses, within x of
// [−width, 2 × width].
qv::Vec2 pushWithClamp(const qv::Vec2& from, const qv::Vec2& u, float length, float roadTop, float width);

}  // namespace hitmath
