// A seeded fight with scripted input repeats frame for frame: the hash of the fight's state dump,
// taken every 50 frames, is the same for two runs in one process.
#include <cstdint>
#include <cstdio>

#include "game/fight/FightFixture.h"

namespace {
uint64_t fnv1a(uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Steering and panel keys at fixed frames: right, up, left, down, Back and OK on the pause panel.
struct ScriptedKey {
    int frame;
    int code;
    bool down;
};
const ScriptedKey kScript[] = {
    {30, 27, true},     {200, 27, false},   {260, 28, true},    {400, 28, false},  {420, 26, true},
    {700, 26, false},   {760, 29, true},    {900, 29, false},   {1000, 6, true},   {1001, 6, false},
    {1100, 164, true},  {1101, 164, false}, {1300, 27, true},   {1900, 27, false}, {2000, 161, true},
    {2100, 161, false}, {2400, 159, true},  {2800, 159, false},
};
constexpr int kFrames = 3000;
// The hash of the run with seed 12345 on the current asset pack and balance. Content or balance
// changes move it: re-pin it from the printed value once the change is meant.
// Re-pinned when the dump gained the weapon and motorbike and the rider's knock-back became one push at a
// time.
constexpr uint64_t kPinnedHash = 0x8176f375efc9e115ull;
}  // namespace

class FightDeterminism : public FightFixture {
protected:
    uint64_t run(long seed) {
        bootEngine(seed);
        for (auto& t : TalkData) t.MAX = 0;
        EXPECT_NE(startFight(0, 0), nullptr);
        uint64_t h = 1469598103934665603ull;
        size_t next = 0;
        for (int frame = 1; frame <= kFrames; ++frame) {
            for (; next < std::size(kScript) && kScript[next].frame == frame; ++next)
                key(kScript[next].code, kScript[next].down);
            qv::Director::getInstance()->tick();
            if (frame % 50 == 0) h = fnv1a(h, fightToJson().dump());
        }
        return h;
    }
};

TEST_F(FightDeterminism, SeededScriptedFightRepeatsFrameForFrame) {
    const uint64_t a = run(12345);
    const std::string dumpA = fightToJson().dump();
    const uint64_t b = run(12345);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dumpA, fightToJson().dump());
    std::printf("fight determinism hash (seed 12345, %d frames): %016llx\n", kFrames, (unsigned long long)a);
    // A different seed gives a different fight (the seed reaches every draw).
    EXPECT_NE(run(777), a);
}

TEST_F(FightDeterminism, SeededScriptedFightMatchesThePinnedHash) {
    const uint64_t h = run(12345);
    EXPECT_EQ(h, kPinnedHash) << "fight state hash changed: " << std::hex << h
                              << " (re-pin kPinnedHash if the content or balance change is meant)";
}
