/*
 * Builds a placeholder sound from its spec and packs it as MP3. synthesize picks the length,
 * hashes the path into a seed, derives the note from it and lets music or render fill the Synth
 * buffer sample by sample; it then scales the result to 16-bit samples, which encodeMp3 passes
 * through LAME. Pitch, chord choice and noise all hang on that one seed. Phases count cycles, not
 * radians, and are mostly summed per sample so that a changing pitch bends the wave without a
 * jump.
 */
#include "artgen/ArtSound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "artgen/ArtHash.h"

namespace artgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Takes a phase in cycles, zero or above; the first half of a cycle gives 1, the second -1.
double square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double saw(double phase) { return 2.0 * std::fmod(phase, 1.0) - 1.0; }
double sine(double phase) { return std::sin(2 * kPi * phase); }
// Attack / exponential decay envelope.
double envelope(double t, double attack, double decay) {
    // Peaks at 1 when t reaches attack, then shrinks by a factor of e for each further decay
    // seconds. With attack 0.002 and decay 0.06, t = 0.062 gives about 0.37.
    return (t < attack ? t / attack : 1.0) * std::exp(-(t > attack ? t - attack : 0) / decay);
}
double semitone(double f, double n) { return f * std::pow(2.0, n / 12.0); }

struct Synth {
    std::vector<double> buf;
    ArtRandom rnd;
    explicit Synth(size_t n, uint64_t seed) : buf(n, 0.0), rnd(seed) {}
    double t(size_t i) const { return double(i) / kSampleRate; }
    double noise() { return rnd.unit() * 2.0 - 1.0; }
};

void music(Synth& s, double base, uint64_t seed) {
    // Four chords of a minor-key loop, a bass on the root and an arpeggio on top; the loop's end
    // meets its start so the track repeats without a click.
    static const int progressions[4][4] = {{0, -4, -7, -2}, {0, -5, -3, -7}, {0, 3, -2, -4}, {0, -2, -4, -5}};
    // Four divides 24, so the note step taken from the same seed in synthesize already fixes which
    // progression goes with it.
    const int* prog = progressions[seed % 4];
    double total = double(s.buf.size()) / kSampleRate;
    double chordLen = total / 4;
    // An 8 second track has 2 second chords and 0.25 second steps, so the four arpeggio notes run
    // twice in each chord.
    double step = chordLen / 8;
    double phases[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < s.buf.size(); ++i) {
        double t = s.t(i);
        // Rounding could push the last samples to chord 4; the cap keeps the index inside the
        // table.
        int chord = std::min(3, int(t / chordLen));
        double root = semitone(base, prog[chord]);
        double tc = t - chord * chordLen;
        double v = 0;
        double pad[3] = {root, semitone(root, 3), semitone(root, 7)};
        for (int k = 0; k < 3; ++k) {
            phases[k] += pad[k] / kSampleRate;
            v += 0.10 * sine(phases[k]) + 0.03 * saw(phases[k]);
        }
        phases[3] += root / 2 / kSampleRate;
        v += 0.22 * square(phases[3]) * 0.5 * envelope(std::fmod(tc, chordLen / 4), 0.005, 0.12);
        int note = int(tc / step) % 4;
        static const int arp[4] = {12, 15, 19, 24};
        double f = semitone(root, arp[note]);
        // f * t can jump when the note changes, but the envelope restarts from 0 at each step and
        // hides the break.
        v += 0.12 * sine(f * t) * envelope(std::fmod(tc, step), 0.004, 0.08);
        // a soft hat on the off-beats
        if (int(tc / step) % 2 == 1) v += 0.04 * s.noise() * envelope(std::fmod(tc, step), 0.001, 0.02);
        s.buf[i] = v;
    }
    // fade the seam
    size_t fade = std::min<size_t>(s.buf.size() / 2, kSampleRate / 50);
    // Both ends ramp over 882 samples, or half of a shorter buffer, so the ramps don't overlap and
    // the first and last samples are 0.
    for (size_t i = 0; i < fade; ++i) {
        double g = double(i) / fade;
        s.buf[i] *= g;
        s.buf[s.buf.size() - 1 - i] *= g;
    }
}

// Fills the buffer for every kind but music; an unlisted kind becomes the beep. u runs from 0
// towards 1 over the sound, so sweeps stretch with its length.
void render(Synth& s, const std::string& kind, double base, uint64_t seed) {
    size_t n = s.buf.size();
    double total = double(n) / kSampleRate;
    double phase = 0, phase2 = 0, low = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = s.t(i), u = t / total, v = 0;
        if (kind == "hit") {
            phase += semitone(base / 2, -12 * u) / kSampleRate;
            v = 0.7 * sine(phase) * envelope(t, 0.002, 0.06) + 0.5 * s.noise() * envelope(t, 0.001, 0.03);
        } else if (kind == "boom") {
            // A one-pole low-pass: low moves 8% of the way to each new noise value, which leaves a
            // rumble.
            low += (s.noise() - low) * 0.08;
            phase += (60 + base / 10) * (1 - 0.5 * u) / kSampleRate;
            v = (1.4 * low + 0.6 * sine(phase)) * envelope(t, 0.004, total / 3);
        } else if (kind == "shot") {
            phase += base * (2.0 - 1.5 * u) / kSampleRate;
            v = 0.45 * square(phase) * envelope(t, 0.002, total / 4) +
                0.25 * s.noise() * envelope(t, 0.001, 0.02);
        } else if (kind == "ui") {
            phase += semitone(base * 2, u < 0.5 ? 0 : 7) / kSampleRate;
            v = 0.6 * sine(phase) * envelope(t, 0.003, total / 3);
        } else if (kind == "voice") {
            // a falling, vibrating vowel: buzz through two resonances
            double f = base * (1.1 - 0.5 * u) * (1 + 0.03 * std::sin(2 * kPi * 6 * t));
            phase += f / kSampleRate;
            double buzz = saw(phase);
            v = 0.5 * buzz * (0.6 + 0.4 * sine(phase * 3.2)) * envelope(t, 0.02, total / 2.5);
        } else if (kind == "alert") {
            double f = (int(t * 4) % 2) ? base * 1.5 : base;
            phase += f / kSampleRate;
            v = 0.4 * square(phase) * (0.7 + 0.3 * sine(t * 4));
        } else if (kind == "win") {
            static const int steps[5] = {0, 4, 7, 12, 16};
            int k = std::min(4, int(u * 5));
            phase += semitone(base, steps[k]) / kSampleRate;
            v = 0.5 * (sine(phase) + 0.3 * square(phase)) *
                envelope(std::fmod(t, total / 5), 0.004, total / 4);
        } else if (kind == "skill") {
            phase += base * (0.5 + 2.5 * u * u) / kSampleRate;
            phase2 += base * 3.01 / kSampleRate;
            v = (0.45 * saw(phase) + 0.15 * sine(phase2)) * envelope(t, 0.05, total / 1.5);
        } else if (kind == "motor") {
            phase += base / 4 / kSampleRate;
            // No envelope: the motor holds its level until the closing fade.
            v = 0.5 * saw(phase) * (0.7 + 0.3 * sine(t * 23)) + 0.1 * s.noise();
        } else if (kind == "star") {
            static const int steps[4] = {0, 7, 12, 19};
            int k = int(t * 16) % 4;
            phase += semitone(base * 2, steps[k]) / kSampleRate;
            v = 0.4 * sine(phase) * envelope(std::fmod(t, 1.0 / 16), 0.002, 0.05) * (1 - u);
        } else {  // a plain beep
            phase += base / kSampleRate;
            v = 0.5 * sine(phase) * envelope(t, 0.005, total / 2);
        }
        s.buf[i] = v;
    }
    // short fade-out so nothing ends with a click
    size_t fade = std::min<size_t>(n, kSampleRate / 200);
    // The last 220 samples ramp down to 0.
    for (size_t i = 0; i < fade; ++i) s.buf[n - 1 - i] *= double(i) / fade;
    (void)seed;
}
}  // namespace

// A new kind also needs a branch in render and a length in defaultSeconds, or it gets the beep and
// 0.3 seconds.
const std::vector<std::string>& knownSoundKinds() {
    static const std::vector<std::string> k = {"music", "hit", "boom",  "shot",  "ui",   "voice",
                                               "alert", "win", "skill", "motor", "star", "beep"};
    return k;
}

float defaultSeconds(const std::string& kind) {
    if (kind == "music") return 8.0f;
    if (kind == "hit") return 0.25f;
    if (kind == "boom") return 0.9f;
    if (kind == "shot") return 0.2f;
    if (kind == "ui") return 0.1f;
    if (kind == "voice") return 0.5f;
    if (kind == "alert") return 1.5f;
    if (kind == "win") return 1.5f;
    if (kind == "skill") return 0.8f;
    if (kind == "motor") return 1.5f;
    if (kind == "star") return 0.6f;
    return 0.3f;
}

std::vector<int16_t> synthesize(const SoundSpec& spec) {
    float seconds = spec.seconds > 0 ? spec.seconds : defaultSeconds(spec.kind);
    // At least 1152 samples, about 26 ms, however short the requested length.
    size_t n = std::max<size_t>(1152, size_t(seconds * kSampleRate));
    uint64_t seed = fnv1a(spec.path);
    // Each name gets its own note: a semitone step within two octaves above the kind's floor.
    double floorHz = spec.kind == "music" ? 110 : spec.kind == "voice" ? 140 : spec.kind == "boom" ? 50 : 220;
    // A seed with remainder 12 puts a shot at 220 * 2 = 440 Hz.
    double base = semitone(floorHz, double(seed % 24));
    Synth s(n, seed);
    if (spec.kind == "music")
        music(s, base, seed);
    else
        render(s, spec.kind, base, seed);
    // Starting above zero keeps the division finite for a silent buffer.
    double peak = 1e-9;
    for (double v : s.buf) peak = std::max(peak, std::fabs(v));
    double gain = (spec.kind == "music" ? 0.6 : 0.85) / peak;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = int16_t(std::lround(std::clamp(s.buf[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

std::string encodeMp3(const std::vector<int16_t>& samples) {
    lame_global_flags* gf = lame_init();
    if (!gf) return {};
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    // No Xing/Info frame: it would need a second pass over the file and a seekable output.
    lame_set_bWriteVbrTag(gf, 0);
    // Applies the settings above, so they must all come first.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    std::string out;
    std::vector<unsigned char> buf(samples.size() * 5 / 4 + 7200);
    std::vector<int16_t> in(samples);
    int n = lame_encode_buffer(gf, in.data(), in.data(), int(in.size()), buf.data(), int(buf.size()));
    if (n >= 0) {
        out.append(reinterpret_cast<char*>(buf.data()), size_t(n));
        // LAME holds back the last samples until the flush. If that fails, the bytes gathered so
        // far are dropped, so callers get a whole file or nothing.
        int m = lame_encode_flush(gf, buf.data(), int(buf.size()));
        if (m >= 0)
            out.append(reinterpret_cast<char*>(buf.data()), size_t(m));
        else
            out.clear();
    }
    lame_close(gf);
    return out;
}

}  // namespace artgen
