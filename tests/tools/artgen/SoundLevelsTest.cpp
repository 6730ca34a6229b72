// The levels of the built sounds, as the game decodes them (the mixer, on its silent driver):
// loudness, true peak, length and, for loops, what happens at the seam. And the meter itself,
// on signals whose levels are known.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "artgen/ArtLevels.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double hz, double amplitude, double seconds, double phase = 0) {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * kPi * hz * double(i) / kRate + phase));
    return s;
}

TEST(SoundMeter, ReadsKnownSignalsAsTheStandardSays) {
    // A 1 kHz sine of amplitude A measures 20 log A - 3.01 LUFS (K-weighting is flat there);
    // silence around it is gated away; a short sound is one 400 ms window; a sine at a quarter
    // of the rate sampled off its crests peaks 3 dB above its samples.
    std::vector<float> gated = sine(1000, 0.5, 2);
    gated.insert(gated.begin(), size_t(kRate * 3), 0.0f);
    std::vector<float> shortTone = sine(1000, 0.5, 0.1);
    struct Case {
        const char* name;
        std::vector<float> samples;
        double integrated, momentary, truePeak, samplePeak;
        double tolerance;  // of the integrated loudness
    } cases[] = {
        {"full scale", sine(1000, 1.0, 3), -3.01, -3.01, 0, 0, 0.1},
        {"-20 dB", sine(1000, 0.1, 3), -23.01, -23.01, -20, -20, 0.1},
        // only the blocks across the onset count a little silence (ungated it would be -13)
        {"silence before", gated, -9.03, -9.03, -6.02, -6.02, 0.5},
        {"100 ms", shortTone, -15.05, -15.05, -6.02, -6.02, 0.1},
        {"between samples", sine(kRate / 4.0, 0.5, 3, kPi / 4), -200, -200, -6.02, -9.03, 0},
    };
    for (const auto& c : cases) {
        artgen::SoundLevels l = artgen::measureLevels(c.samples, kRate);
        if (c.integrated > -199) {
            EXPECT_NEAR(l.integrated, c.integrated, c.tolerance) << c.name;
            EXPECT_NEAR(l.momentaryMax, c.momentary, 0.1) << c.name;
        }
        EXPECT_NEAR(l.truePeak, c.truePeak, 0.15) << c.name;
        EXPECT_NEAR(l.samplePeak, c.samplePeak, 0.05) << c.name;
    }
    // K-weighting: 100 Hz counts less than 1 kHz, 5 kHz more
    double low = artgen::measureLevels(sine(100, 0.5, 3), kRate).integrated;
    double mid = artgen::measureLevels(sine(1000, 0.5, 3), kRate).integrated;
    double high = artgen::measureLevels(sine(5000, 0.5, 3), kRate).integrated;
    EXPECT_LT(low, mid - 0.5);
    EXPECT_GT(high, mid + 3);
    // a step at the seam is seen; a sine with whole cycles has none
    std::vector<float> whole = sine(441, 0.5, 1), cut = sine(441.25, 0.5, 1);
    artgen::SeamStep ws = artgen::seamStep(whole), cs = artgen::seamStep(cut);
    EXPECT_LE(ws.seam, ws.typical * 1.01);
    EXPECT_GT(cs.seam, cs.typical * 5);
}

// Every sound of the pack, decoded by the mixer as the game loads it.
class BuiltSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        Mix_Init(MIX_INIT_MP3);
        // exactly the files' format: no conversion between the decoder and the samples
        open_ = Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) == 0;
    }
    static void TearDownTestSuite() {
        if (open_) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    static std::vector<float> decode(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string b = ss.str();
        std::vector<float> out;
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(b.data(), int(b.size())), 1);
        if (!c) return out;
        const int16_t* s = reinterpret_cast<const int16_t*>(c->abuf);
        for (size_t i = 0; i < c->alen / 2; ++i) out.push_back(float(s[i]) / 32768.0f);
        Mix_FreeChunk(c);
        return out;
    }
    static bool open_;
};
bool BuiltSounds::open_ = false;

TEST_F(BuiltSounds, MatchInLoudnessStayUnderTheCeilingAndLoopWithoutASeam) {
    ASSERT_TRUE(open_) << "the mixer's silent driver does not open: " << Mix_GetError();
    // Music: about -18 LUFS integrated, 60-120 s. Effects by their loudest 400 ms: the music
    // plays at half volume in the game (about -24 LUFS), so effects sit around -22 … -15, and
    // the sounds heard all the time are short and not loud. Loops are given by their exact length
    // in samples (whole bars of the score, to the tempo's microsecond; whole firing intervals): a
    // decoder that kept the encoder's delay or padding (over 1,000 samples) would hear a gap at
    // every repeat.
    struct Case {
        const char* file;
        double lo, hi;       // loudness, LUFS (integrated for music, loudest 400 ms otherwise)
        double minS, maxS;   // length in seconds
        size_t loopSamples;  // 0: not a loop
        bool music;
    } cases[] = {
        {"zhandou_bg.mp3", -19, -17, 60, 120, 3386880, true},  // 48 bars at 150 bpm
        {"ui_bg.mp3", -19, -17, 60, 120, 4032000, true},       // 32 bars at 84 bpm
        {"win.mp3", -18, -14, 1.5, 5, 0, false},
        {"hero_skill_bianfubiao.mp3", -20, -16, 0.4, 1.5, 0, false},
        {"hero_skill_kuangbaodiancibo.mp3", -20, -15, 0.4, 1.5, 0, false},
        {"hero_skill_leitingzhinu.mp3", -20, -14, 0.8, 2.5, 0, false},
        {"woman_dead.mp3", -21, -17, 0.4, 1.2, 0, false},
        {"man_dead.mp3", -21, -17, 0.4, 1.2, 0, false},
        {"man_hurt.mp3", -24, -20, 0.15, 0.45, 0, false},
        {"woman_hurt.mp3", -24, -20, 0.15, 0.45, 0, false},
        {"liubingguai_hit.mp3", -22, -18, 0.15, 0.5, 0, false},
        {"boss_skill_penwu.mp3", -21, -17, 0.6, 2, 0, false},
        {"bullet_small.mp3", -24, -20, 0.1, 0.3, 7938, false},  // the gun's 0.18 s interval
        {"bullet_big.mp3", -21, -17, 0.2, 0.8, 0, false},
        {"star_fly.mp3", -22, -18, 0.3, 1.2, 0, false},
        {"hit.mp3", -23, -19, 0.1, 0.3, 0, false},
        {"ui_btn.mp3", -33, -26, 0.03, 0.12, 0, false},
        {"motor_run.mp3", -24, -20, 1, 3, 88200, false},
        {"Boom_1.mp3", -17, -13, 0.8, 2.5, 0, false},
        {"alert_ big.mp3", -21, -17, 0.5, 2, 44100, false},
        {"start_skill.mp3", -20, -16, 0.3, 1.2, 0, false},
    };
    std::vector<std::vector<float>> decoded;
    for (const auto& c : cases) {
        fs::path p = fs::path(QUORVEX_ASSET_DIR) / "sound" / c.file;
        std::vector<float> pcm = decode(p);
        ASSERT_FALSE(pcm.empty()) << c.file << ": " << Mix_GetError();
        artgen::SoundLevels l = artgen::measureLevels(pcm, kRate);
        double loudness = c.music ? l.integrated : l.momentaryMax;
        EXPECT_GE(loudness, c.lo) << c.file;
        EXPECT_LE(loudness, c.hi) << c.file;
        EXPECT_LE(l.truePeak, -1.0) << c.file;
        EXPECT_GE(l.seconds, c.minS) << c.file;
        EXPECT_LE(l.seconds, c.maxS) << c.file;
        if (c.loopSamples) {
            EXPECT_NEAR(double(pcm.size()), double(c.loopSamples), 8) << c.file << ": a gap at the seam";
            // the step from the last sample back to the first is no bigger than the sound's own
            artgen::SeamStep s = artgen::seamStep(pcm);
            EXPECT_LE(s.seam, std::max(2.0 * s.typical, 0.002)) << c.file;
        }
        if (c.music) {
            // the seam is inside the music, not a fade: the first and last half second are not
            // much quieter than the track
            size_t half = kRate / 2;
            double whole = artgen::rmsDb(pcm, 0, pcm.size());
            EXPECT_GT(artgen::rmsDb(pcm, 0, half), whole - 12) << c.file;
            EXPECT_GT(artgen::rmsDb(pcm, pcm.size() - half, half), whole - 12) << c.file;
        }
        decoded.push_back(pcm);
    }
    // the two tracks are different music, not one loop in two keys
    EXPECT_GT(std::fabs(double(decoded[0].size()) - double(decoded[1].size())), kRate * 5.0);
}

}  // namespace
