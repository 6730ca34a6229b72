// Arithmetic on progress and content values that stops at the ends of the 32-bit range instead
// of overflowing: stored values and settings are outside input and may be anything.
#pragma once
#include <climits>

namespace progress {

inline int saturate(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v; }
inline int addSat(int a, int b) { return saturate((long long)a + b); }
inline int subSat(int a, int b) { return saturate((long long)a - b); }
inline int mulSat(int a, int b) { return saturate((long long)a * b); }
// A duration of the settings in milliseconds as frames (60 a second), for any value.
inline int msToFrames(int ms) { return (int)((long long)ms * 60 / 1000); }
// part as a percentage of whole (whole > 0), without overflowing on large values.
inline int percentOf(int part, int whole) { return saturate((long long)part * 100 / whole); }
// A value brought into [lo, hi].
inline int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace progress
