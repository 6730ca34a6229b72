#include "artgen/ArtEffects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "artgen/ArtHash.h"

namespace artgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 44100;

// White noise in -1 … 1 that is a pure function of the sample index, so a loop's noise repeats.
double noiseAt(uint64_t seed, size_t i) {
    uint64_t h = (seed ^ (uint64_t(i) * 0x9e3779b97f4a7c15ull)) + 0x632be59bd9b4e019ull;
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return double(h >> 11) / double(1ull << 52) - 1.0;
}
// One value in 0 … 1 per (seed, index): the randomness of one event (a pulse, a crackle).
double randAt(uint64_t seed, size_t i) { return 0.5 * (noiseAt(seed * 7 + 3, i) + 1.0); }

// Attack then exponential decay; 0 before t = 0.
double hit(double t, double attack, double decay) {
    if (t < 0) return 0;
    return (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / decay);
}
// 0 → 1 → 0 over [a, b] with smooth (raised cosine) edges of `edge` seconds.
double window(double t, double a, double b, double edge) {
    if (t <= a || t >= b) return 0;
    double up = std::min(1.0, (t - a) / edge), down = std::min(1.0, (b - t) / edge);
    return 0.25 * (1 - std::cos(kPi * up)) * (1 - std::cos(kPi * down));
}

struct OnePole {  // low pass
    double z = 0;
    double run(double x, double cutoff) {
        double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
        z += a * (x - z);
        return z;
    }
};

// State-variable filter: low, band and high outputs of one resonant stage.
struct Svf {
    double low = 0, band = 0;
    double lp = 0, bp = 0, hp = 0;
    void run(double x, double cutoff, double q) {
        double f = 2 * std::sin(kPi * std::min(cutoff, kRate / 6) / kRate);
        double damp = 1 / q;
        for (int k = 0; k < 2; ++k) {  // twice over for stability at high cut-offs
            low += f * band;
            double high = x - low - damp * band;
            band += f * high;
            lp = low, bp = band, hp = high;
        }
    }
};

// A resonator (two-pole) for formants and struck modes, normalised near unity at its peak.
struct Resonator {
    double y1 = 0, y2 = 0;
    double run(double x, double freq, double bandwidth) {
        double r = std::exp(-kPi * bandwidth / kRate);
        double y = (1 - r) * x + 2 * r * std::cos(2 * kPi * freq / kRate) * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// What every design receives: its length, a seed from its name and the requested pitch.
struct Ctx {
    size_t n;
    uint64_t seed;
    double pitch;
    double seconds() const { return double(n) / kRate; }
};

using Design = std::function<double(size_t i, double t)>;

// A soft button click: two short wooden modes and a faint tick.
struct Click {
    Ctx c;
    Resonator m1, m2;
    Svf tick;
    double operator()(size_t i, double t) {
        double x = i < 3 ? 1.0 - i / 3.0 : 0.0;
        tick.run(noiseAt(c.seed, i) * hit(t, 0.0003, 0.0015), 4200, 1.2);
        return 1.2 * m1.run(x, c.pitch, 220) + 0.6 * m2.run(x, c.pitch * 2.23, 520) + 0.12 * tick.bp;
    }
};

// The rider's strike landing: a low body whose pitch drops, a padded punch and a little slap.
struct Thud {
    Ctx c;
    double phase = 0;
    OnePole punch;
    Svf slap;
    double operator()(size_t i, double t) {
        double f = c.pitch * (0.4 + 0.6 * std::exp(-t / 0.03));
        phase += f / kRate;
        double body = std::sin(2 * kPi * phase) * hit(t, 0.002, 0.055);
        double p = punch.run(noiseAt(c.seed, i), 700) * hit(t, 0.001, 0.025);
        slap.run(noiseAt(c.seed + 1, i), 1900, 1.5);
        return std::tanh(1.6 * (body + 2.5 * p)) + 0.15 * slap.bp * hit(t, 0.0005, 0.008);
    }
};

// A skating blade's strike: a rising swish of air, a metallic ring, a small knock.
struct Slash {
    Ctx c;
    Svf air;
    Resonator ring[3];
    double phase = 0;
    double operator()(size_t i, double t) {
        double sweep = 900 + 4200 * std::min(1.0, t / 0.14);
        air.run(noiseAt(c.seed, i), sweep, 2.5);
        double swish = air.bp * window(t, 0, 0.2, 0.06);
        double strike = t > 0.11 && t < 0.1105 ? 1.0 : 0.0;
        static const double kModes[3] = {1.0, 1.53, 2.26};
        double metal = 0;
        for (int k = 0; k < 3; ++k)
            metal += ring[k].run(strike * 30, c.pitch * kModes[k], 18 + 12 * k) / (k + 1);
        phase += 110 * std::exp(-std::max(0.0, t - 0.11) / 0.05) / kRate;
        double knock = std::sin(2 * kPi * phase) * hit(t - 0.11, 0.002, 0.04);
        return 0.8 * swish + 0.5 * metal + 0.5 * knock;
    }
};

// A small gun's shot: a sharp crack, a short low body and the mechanism's tail. Loops at the
// gun's firing interval.
struct Shot {
    Ctx c;
    Svf crack;
    OnePole tail;
    double phase = 0;
    double operator()(size_t i, double t) {
        crack.run(noiseAt(c.seed, i), 3000, 0.8);
        double k = (crack.hp + 0.5 * crack.bp) * hit(t, 0.0004, 0.009);
        double f = c.pitch * (0.45 + 0.55 * std::exp(-t / 0.012));
        phase += f / kRate;
        double body = std::sin(2 * kPi * phase) * hit(t, 0.0008, 0.028);
        double rest = tail.run(noiseAt(c.seed + 5, i), 1500) * hit(t, 0.002, 0.03);
        return std::tanh(1.4 * (0.9 * k + 0.9 * body + 1.2 * rest));
    }
};

// A heavy round or a missile leaving: a deep launch thump and a whoosh that flies off.
struct Launch {
    Ctx c;
    double phase = 0;
    OnePole blast;
    Svf air;
    double operator()(size_t i, double t) {
        double f = c.pitch * (0.35 + 0.65 * std::exp(-t / 0.04));
        phase += f / kRate;
        double body = std::sin(2 * kPi * phase) * hit(t, 0.002, 0.1);
        double b = blast.run(noiseAt(c.seed, i), 900 + 2500 * std::exp(-t / 0.03)) * hit(t, 0.001, 0.06);
        air.run(noiseAt(c.seed + 9, i), 500 + 2500 * std::min(1.0, t / c.seconds()), 3);
        double whoosh = air.bp * window(t, 0.02, c.seconds(), 0.15);
        return std::tanh(1.3 * (body + 1.5 * b)) + 0.9 * whoosh;
    }
};

// A human voice: a glottal pulse train with jitter and breath, through three formants that
// glide between two vowels. Hurt is a short pushed "uh!", death a long falling cry.
struct Voice {
    Ctx c;
    bool death;
    double phase = 0, prevPulse = 0, jitter = 0;
    size_t period = 0;
    Resonator f[3];
    Resonator breath[2];
    double operator()(size_t i, double t) {
        double u = t / c.seconds();
        double contour = death ? 1.25 - 0.55 * u + 0.2 * std::exp(-t / 0.08)
                               : 1.0 + 0.18 * std::sin(kPi * std::min(1.0, u * 1.4)) - 0.12 * u;
        double vib = 1 + (death ? 0.035 * u : 0.01) * std::sin(2 * kPi * 5.5 * t);
        double f0 = c.pitch * contour * vib * (1 + jitter);
        double before = phase;
        phase += f0 / kRate;
        if (std::floor(phase) != std::floor(before)) {  // a new glottal period
            ++period;
            jitter = (randAt(c.seed, period) - 0.5) * (death ? 0.04 + 0.06 * u : 0.035);
        }
        double ph = phase - std::floor(phase);
        // the glottis opens slowly and snaps shut: the sharp closure gives the voice its edge
        double open = 0.55, close = 0.14;
        double g = ph < open           ? 0.5 * (1 - std::cos(kPi * ph / open))
                   : ph < open + close ? 0.5 * (1 + std::cos(kPi * (ph - open) / close))
                                       : 0.0;
        double src = g - prevPulse;  // lip radiation: the pulse's slope
        prevPulse = g;
        src *= 30;
        double shimmer = 1 + 0.15 * (randAt(c.seed + 1, period) - 0.5);
        double aspiration = noiseAt(c.seed + 2, i) * (death ? 0.05 + 0.25 * u * u : 0.12);
        // vowel glide: "a" into "o" for the cry, "u" into "a" for the grunt (formants scaled with pitch)
        double scale = c.pitch > 220 ? 1.18 : 1.0;
        double a1 = death ? 800 : 600, a2 = death ? 1200 : 1150, a3 = death ? 2600 : 2450;
        double b1 = death ? 560 : 760, b2 = death ? 900 : 1250, b3 = death ? 2400 : 2550;
        double m = std::min(1.0, u * 1.2);
        double x = src * shimmer + aspiration;
        // a resonator's peak falls with its frequency; the upper formants are lifted to match
        double F1 = scale * (a1 + (b1 - a1) * m), F2 = scale * (a2 + (b2 - a2) * m);
        double F3 = scale * (a3 + (b3 - a3) * m);
        double v = 1.0 * f[0].run(x, F1, 90) + 0.8 * (F2 / F1) * f[1].run(x, F2, 120) +
                   0.45 * (F3 / F1) * f[2].run(x, F3, 170);
        double env = death ? hit(t, 0.03, c.seconds() * 0.45) * window(t, 0, c.seconds(), 0.12)
                           : hit(t, 0.012, c.seconds() * 0.4) * window(t, 0, c.seconds(), 0.05);
        // a breathy onset before the voice catches
        double onset = breath[0].run(noiseAt(c.seed + 3, i), 1500 * scale, 900) * window(t, 0, 0.05, 0.015);
        return env * v + 0.2 * onset;
    }
};

// A boss's spray: pressurised hiss that swells in, wavers and sputters, with a soft whoomph.
struct Spray {
    Ctx c;
    Svf hiss, body;
    OnePole whoomph, wobble;
    double operator()(size_t i, double t) {
        hiss.run(noiseAt(c.seed, i), 6500, 0.9);
        body.run(noiseAt(c.seed + 1, i), 2600, 1.4);
        double flutter = 0.75 + 0.5 * wobble.run(noiseAt(c.seed + 2, i / 800), 3);
        double env = window(t, 0, c.seconds(), 0.08) * (0.6 + 0.4 * std::exp(-t / 0.3)) * flutter;
        double w = whoomph.run(noiseAt(c.seed + 3, i), 250) * hit(t, 0.01, 0.09);
        return env * (0.9 * hiss.hp + 0.5 * hiss.bp + 0.3 * body.bp) + 2.5 * w;
    }
};

// A star flying into its place: a rising whoosh, then two bell strikes.
struct Sparkle {
    Ctx c;
    Svf air;
    double phase[4] = {0, 0, 0, 0};
    double operator()(size_t i, double t) {
        air.run(noiseAt(c.seed, i), 900 + 5000 * std::min(1.0, t / 0.32), 4);
        double whoosh = air.bp * window(t, 0, 0.36, 0.12);
        double bell = 0;
        static const double kNotes[2] = {1.0, 1.3348};  // a fourth above
        static const double kStart[2] = {0.28, 0.36};
        for (int k = 0; k < 2; ++k) {
            double tt = t - kStart[k];
            if (tt < 0) continue;
            double fc = c.pitch * kNotes[k];
            phase[2 * k] += fc * 3.5 / kRate;
            double mod = (1.8 * std::exp(-tt / 0.08)) * std::sin(2 * kPi * phase[2 * k]);
            phase[2 * k + 1] += fc / kRate;
            bell += std::sin(2 * kPi * phase[2 * k + 1] + mod) * hit(tt, 0.002, 0.22) * (k ? 0.8 : 1.0);
        }
        return 0.8 * whoosh + 0.45 * bell;
    }
};

// A motorbike engine idling high: firing pulses of a twin through the exhaust's resonances, an
// intake growl and mechanical rattle. Whole firing cycles fill the loop, so it repeats cleanly.
struct Engine {
    Ctx c;
    double cycles;  // firing pulses per loop (whole number)
    double lastPulse = -1;
    double pulseAge = 1;
    double pulseGain = 1;
    Resonator pipe[4];
    Svf rattle;
    OnePole growl;
    double operator()(size_t i, double t) {
        double u = t / c.seconds();
        // firing phase: whole cycles per loop, a slight periodic waver of the throttle
        double ph = cycles * u + 0.6 * std::sin(2 * kPi * 2 * u) / (2 * kPi);
        double pulse = std::floor(ph);
        if (pulse != lastPulse) {
            lastPulse = pulse;
            pulseAge = 0;
            size_t k = size_t(std::fmod(pulse + cycles * 4, cycles));
            pulseGain = ((k % 2) ? 0.75 : 1.0) * (0.85 + 0.3 * randAt(c.seed, k));
        }
        double pop = pulseAge < 0.004 ? pulseGain * std::exp(-pulseAge / 0.0012) * noiseAt(c.seed + 1, i) +
                                            pulseGain * (pulseAge < 0.0007 ? 1.0 : 0.0)
                                      : 0.0;
        pulseAge += 1 / kRate;
        // the pipe's low resonance carries the beat, the upper ones the rasp a phone speaker plays
        double exhaust = 1.0 * pipe[0].run(pop, 95, 40) + 1.3 * pipe[1].run(pop, 210, 70) +
                         2.6 * pipe[2].run(pop, 620, 180) + 3.2 * pipe[3].run(pop, 1350, 300);
        double frac = ph - std::floor(ph);
        double g = growl.run(2 * frac - 1, 300);
        rattle.run(noiseAt(c.seed + 2, i), 2400, 2);
        double mech = rattle.bp * (0.5 + 0.5 * std::cos(2 * kPi * frac));
        return std::tanh(3.0 * exhaust + 0.35 * g) + 0.12 * mech;
    }
};

// A big explosion: the crack, a burst whose brightness falls away, a sub drop, a long rolling
// rumble and debris.
struct Explosion {
    Ctx c;
    Svf burst;
    OnePole rumble, roll, sub;
    Svf debris;
    double phase = 0;
    double operator()(size_t i, double t) {
        double crack = noiseAt(c.seed, i) * hit(t, 0.0005, 0.006);
        burst.run(noiseAt(c.seed + 1, i), 200 + 3500 * std::exp(-t / 0.12), 0.7);
        double b = burst.lp * hit(t, 0.004, 0.35);
        double f = 30 + 35 * std::exp(-t / 0.15);
        phase += f / kRate;
        double s = std::sin(2 * kPi * phase) * hit(t, 0.006, 0.3);
        double rollAmp = 0.6 + 0.8 * std::fabs(roll.run(noiseAt(c.seed + 2, i / 600), 4));
        double r = rumble.run(noiseAt(c.seed + 3, i), 160) * hit(t, 0.03, 0.7) * rollAmp;
        double hitDebris = randAt(c.seed + 4, i) < 0.0009 * std::exp(-t / 0.4) ? 1.0 : 0.0;
        debris.run(hitDebris * (0.5 + randAt(c.seed + 5, i)), 3500, 6);
        return std::tanh(1.5 * (0.6 * crack + 1.2 * b + 1.1 * s + 3.0 * r)) + 0.25 * debris.bp * (t > 0.08);
    }
};

// The boss alarm: a brassy whoop that rises and falls silent before the loop starts it again.
struct Alarm {
    Ctx c;
    double phase = 0;
    Svf horn;
    double operator()(size_t, double t) {
        double T = c.seconds();
        double rise = std::min(1.0, t / (0.78 * T));
        double f = c.pitch * (1 + 0.9 * rise * rise * (3 - 2 * rise) * 0.5 + 0.4 * rise);
        phase += f / kRate;
        double v = 0;
        for (int k = 1; k <= 9; k += 1) v += std::sin(2 * kPi * k * phase) / (k * (k % 2 ? 1.0 : 2.5));
        horn.run(v, 1400, 1.2);
        double env = window(t, 0.0, 0.93 * T, 0.03) * (0.8 + 0.2 * rise);
        return env * (0.6 * horn.bp + 0.4 * v * 0.5);
    }
};

// Thrown bat darts: three fluttering whooshes one after another and a few squeaks.
struct Bats {
    Ctx c;
    Svf air[3];
    double phase = 0;
    double operator()(size_t i, double t) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            double tt = t - 0.11 * k;
            double sweep = 700 + 2600 * std::clamp(tt / 0.3, 0.0, 1.0);
            air[k].run(noiseAt(c.seed + size_t(k), i), sweep, 3);
            double flutter = 0.55 + 0.45 * std::sin(2 * kPi * (26 + 3 * k) * tt);
            v += air[k].bp * window(tt, 0, 0.42, 0.1) * flutter;
        }
        double squeakT = std::fmod(t, 0.17);
        int squeak = int(t / 0.17);
        phase += (3600 + 1400 * squeakT / 0.03) / kRate;
        double sq =
            squeak < 4 && squeakT < 0.03 ? std::sin(2 * kPi * phase) * window(squeakT, 0, 0.03, 0.008) : 0;
        return 1.1 * v + 0.12 * sq;
    }
};

// An electromagnetic blast: a charging hum that climbs, then a crackling discharge with a
// falling zap.
struct Zap {
    Ctx c;
    double hum = 0, zap = 0;
    Svf buzz, crackle;
    double operator()(size_t i, double t) {
        double charge = std::min(1.0, t / 0.35);
        hum += c.pitch * (1 + 1.5 * charge * charge) / kRate;
        double saw = 2 * (hum - std::floor(hum)) - 1;
        buzz.run(saw, 300 + 3000 * charge, 2.5);
        double humV = buzz.lp * window(t, 0, 0.5, 0.05) * (0.4 + 0.6 * charge);
        double tt = t - 0.35;
        double spark =
            tt > 0 && randAt(c.seed, i) < 0.02 * std::exp(-tt / 0.35) ? noiseAt(c.seed + 1, i) * 4 : 0;
        crackle.run(spark + 0.25 * noiseAt(c.seed + 2, i) * hit(tt, 0.001, 0.08), 4500, 1.0);
        zap += (tt > 0 ? 180 + 2400 * std::exp(-tt / 0.07) : 0) / kRate;
        double zapV =
            tt > 0 ? std::sin(2 * kPi * zap + 2 * std::sin(2 * kPi * zap * 0.5)) * hit(tt, 0.002, 0.18) : 0;
        return 0.7 * humV + 0.6 * crackle.bp + 0.5 * zapV;
    }
};

// Lightning: a ragged crack of many small discharges, then thunder rolling away.
struct Thunder {
    Ctx c;
    Svf crack;
    OnePole low, roll;
    double phase = 0;
    double operator()(size_t i, double t) {
        double spark = t < 0.12 && randAt(c.seed, i / 40) < 0.35 ? 1.0 : 0.0;
        crack.run(noiseAt(c.seed + 1, i) * spark, 2500, 0.7);
        double k = (crack.hp + crack.bp) * hit(t, 0.0005, 0.05);
        double rollAmp = 0.5 + std::fabs(roll.run(noiseAt(c.seed + 2, i / 900), 2.5)) * 1.5;
        double rumble = low.run(noiseAt(c.seed + 3, i), 120 + 200 * std::exp(-t / 0.3)) *
                        hit(t - 0.05, 0.08, 0.6) * rollAmp;
        phase += (38 + 20 * std::exp(-t / 0.2)) / kRate;
        double boom = std::sin(2 * kPi * phase) * hit(t - 0.04, 0.01, 0.35);
        return std::tanh(1.2 * (0.9 * k + 5.0 * rumble + 0.7 * boom));
    }
};

// Calling up a skill: a swell of rising noise and a climbing chord that bursts into a bright
// shimmer.
struct Rise {
    Ctx c;
    Svf air;
    double phase[3] = {0, 0, 0};
    double operator()(size_t i, double t) {
        double peak = 0.5;
        double grow = t < peak ? std::pow(t / peak, 2.5) : std::exp(-(t - peak) / 0.12);
        air.run(noiseAt(c.seed, i), 1500 + 6000 * std::min(1.0, t / peak), 1.5);
        double chord = 0;
        static const double kIntervals[3] = {1.0, 1.2599, 1.4983};  // a major triad
        for (int k = 0; k < 3; ++k) {
            double f = c.pitch * kIntervals[k] * (1 + std::min(1.0, t / peak));
            phase[k] += f / kRate;
            chord += (2 * (phase[k] - std::floor(phase[k])) - 1) * 0.3;
        }
        double stab = t > peak ? std::sin(2 * kPi * phase[0] * 2) * hit(t - peak, 0.002, 0.2) : 0;
        return grow * (0.5 * air.hp + 0.5 * air.bp + 0.35 * chord) + 0.4 * stab;
    }
};

struct Beep {
    Ctx c;
    double phase = 0;
    double operator()(size_t, double t) {
        phase += c.pitch / kRate;
        return std::sin(2 * kPi * phase) * hit(t, 0.005, c.seconds() / 2);
    }
};

struct KindInfo {
    float seconds;
    double pitch;
};
const std::map<std::string, KindInfo>& kinds() {
    static const std::map<std::string, KindInfo> k = {
        {"click", {0.07f, 1500}},  {"thud", {0.22f, 140}}, {"slash", {0.35f, 2300}}, {"shot", {0.18f, 170}},
        {"launch", {0.55f, 120}},  {"hurt", {0.3f, 140}},  {"death", {0.9f, 150}},   {"spray", {1.2f, 0}},
        {"sparkle", {0.8f, 1568}}, {"engine", {2.0f, 0}},  {"explosion", {1.8f, 0}}, {"alarm", {1.0f, 520}},
        {"bats", {0.8f, 0}},       {"zap", {1.1f, 55}},    {"thunder", {1.8f, 0}},   {"rise", {0.8f, 262}},
        {"beep", {0.3f, 440}}};
    return k;
}

Design makeDesign(const std::string& kind, const Ctx& c) {
    if (kind == "click") return Click{c, {}, {}, {}};
    if (kind == "thud") return Thud{c, 0, {}, {}};
    if (kind == "slash") return Slash{c, {}, {}, 0};
    if (kind == "shot") return Shot{c, {}, {}, 0};
    if (kind == "launch") return Launch{c, 0, {}, {}};
    if (kind == "hurt" || kind == "death") return Voice{c, kind == "death", 0, 0, 0, 0, {}, {}};
    if (kind == "spray") return Spray{c, {}, {}, {}, {}};
    if (kind == "sparkle") return Sparkle{c, {}, {0, 0, 0, 0}};
    if (kind == "engine") return Engine{c, std::max(1.0, std::round(44 * c.seconds())), -1, 1, 1, {}, {}, {}};
    if (kind == "explosion") return Explosion{c, {}, {}, {}, {}, {}, 0};
    if (kind == "alarm") return Alarm{c, 0, {}};
    if (kind == "bats") return Bats{c, {}, 0};
    if (kind == "zap") return Zap{c, 0, 0, {}, {}};
    if (kind == "thunder") return Thunder{c, {}, {}, {}, 0};
    if (kind == "rise") return Rise{c, {}, {0, 0, 0}};
    return Beep{c, 0};
}
}  // namespace

const std::vector<std::string>& effectKinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [k, info] : kinds()) v.push_back(k);
        return v;
    }();
    return names;
}

float effectSeconds(const std::string& kind) {
    auto it = kinds().find(kind);
    return it == kinds().end() ? 0.3f : it->second.seconds;
}

std::vector<float> synthesizeEffect(const SoundSpec& spec) {
    float seconds = spec.seconds > 0 ? spec.seconds : effectSeconds(spec.kind);
    size_t n = std::max<size_t>(1152, size_t(double(seconds) * kRate));
    auto it = kinds().find(spec.kind);
    double pitch = spec.pitch > 0 ? spec.pitch : it != kinds().end() ? it->second.pitch : 440;
    Ctx c{n, fnv1a(spec.path), pitch};
    Design d = makeDesign(spec.kind, c);
    std::vector<float> out(n);
    if (spec.loop) {
        // the same excitation twice; the second pass starts with the filters as the first left them
        for (size_t pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                double v = d(i, double(i) / kRate);
                if (pass == 1) out[i] = float(v);
            }
        return out;
    }
    for (size_t i = 0; i < n; ++i) out[i] = float(d(i, double(i) / kRate));
    // a short fade-out so nothing ends with a click
    size_t fade = std::min<size_t>(n, size_t(kRate / 200));
    for (size_t i = 0; i < fade; ++i) out[n - 1 - i] *= float(double(i) / double(fade));
    return out;
}

}  // namespace artgen
