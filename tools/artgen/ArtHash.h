// ArtHash: a small stable hash (FNV-1a, 64 bit) for the generator's record of its own files and
// for deriving colours, pitches and shapes from names, so every run gives the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace artgen {

inline uint64_t fnv1a(std::string_view data, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hashHex(std::string_view data);

// A deterministic pseudo-random sequence (no global state, same numbers on every platform).
class ArtRandom {
public:
    explicit ArtRandom(uint64_t seed) : s_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<uint32_t>(s_ >> 16);
    }
    // In [0, 1).
    float unit() { return static_cast<float>(next() & 0xffffff) / 16777216.0f; }
    int range(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(next() % uint32_t(hi - lo + 1));
    }

private:
    uint64_t s_;
};

}  // namespace artgen
