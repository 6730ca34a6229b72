// Types and helpers shared by the fight's actors (rider, enemies, projectiles) and the fight scene.
#pragma once
#include "base/Types.h"

// The kind of a hit: selects the damage formula and is remembered by the struck enemy.
enum HitType : int {
    HIT_NORMAL = 0,       // ordinary melee strike; may miss
    HIT_COLLIDE = 1,      // a rammer running into the rider; cannot miss
    HIT_SKILL1 = 2,       // rider's skill 1
    HIT_SKILL2 = 3,       // rider's skill 2
    HIT_SKILL3 = 4,       // the burst that starts the rider's transformation
    HIT_GUN = 5,          // a shot of the bike gun
    HIT_TRANSFORMED = 6,  // melee strike of the transformed rider
};

// Distance with the vertical offset counted four times: actors must line up closely in y to
// reach each other on the road.
float distanceEllipse(const qv::Vec2& a, const qv::Vec2& b);

// Probability test of the fight: p is a fraction, r uniform in [0, 1); succeeds when
// p * 100 >= (float)(int)(r * 100). Draws r from the game's random generator.
bool fightProbTest(float p);
// The same test with a given draw r (for callers that already drew it).
bool fightProbTestWith(float p, double r);
