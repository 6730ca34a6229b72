/*
 * Stateless easing formulas, each computed from its arguments alone, so they can be called in any
 * order. The power, back and exponential in-out curves double t and join two half-size curves at
 * the midpoint, where both halves give 0.5.
 */
#include "action/Tween.h"

#include <cmath>

namespace qv::tween {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float easeIn(float t, float rate) { return std::pow(t, rate); }

float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }

float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }

float sineOut(float t) { return std::sin(t * kPi / 2); }

float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// Negative while t is below o / (o + 1), about 0.63: t = 0.5 gives about -0.088, the pull back
// before the move.
float backIn(float t) {
    const float o = kBackOvershoot;
    return t * t * ((o + 1) * t - o);
}

float backOut(float t) {
    const float o = kBackOvershoot;
    t -= 1;
    return t * t * ((o + 1) * t + o) + 1;
}

float backInOut(float t) {
    const float o = kBackInOutOvershoot;
    t *= 2;
    if (t < 1) return t * t * ((o + 1) * t - o) / 2;
    t -= 2;
    return t * t * ((o + 1) * t + o) / 2 + 1;
}

// The power alone would give 2^-10, about 0.001, at t = 0, so that end is pinned to 0.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }

float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of shift puts the sine at -1 as t nears 1, so the curve meets 1 without a
    // jump.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

}  // namespace qv::tween
