/*
 * Turns mono samples into loudness, peak and loop-seam figures. measureLevels runs each sample
 * through two filters in series, adds up the squares per 100 ms step, joins four steps into a
 * block and averages the blocks that pass two gates. Averages are taken on mean squares, and
 * decibels are used only to compare or report. Silence comes out as -200 instead of minus
 * infinity. The seam and RMS measurements stand alone and use the unfiltered samples.
 */
#include "artgen/ArtLevels.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        double y = b0 * x + z1;
        // z1 must be updated before z2, because it needs the z2 left by the previous sample. This
        // memory ties a Biquad to one sound, fed in order from its first sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, a high pass below 38 Hz), derived for
// any sample rate from the analogue prototypes behind the standard's 48 kHz coefficients.
void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
    // The tangent warps the corner frequency for the bilinear transform, so the corner stays put
    // at every sample rate. k, q and a0 are reused for the second filter, so the shelf has to be
    // finished first.
    double k = std::tan(kPi * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    // The coefficients 1, -2, 1 add up to zero, so a constant offset in the sound adds no loudness
    // once the filter has settled.
    highPass = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double toLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }
double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// Peak of the signal between its samples: each sample interval is interpolated at three
// quarter points with a Hann-windowed sinc of 16 taps.
double truePeak(const std::vector<float>& x) {
    constexpr int kTaps = 8;  // on each side
    double taps[3][2 * kTaps];
    for (int p = 1; p <= 3; ++p)
        for (int k = -kTaps + 1; k <= kTaps; ++k) {
            // p / 4 is never a whole number, so t is never 0 and the sinc needs no special case
            // for 0 / 0.
            double t = p / 4.0 - k;
            double sinc = std::sin(kPi * t) / (kPi * t);
            double w = 0.5 + 0.5 * std::cos(kPi * t / kTaps);
            taps[p - 1][k + kTaps - 1] = sinc * w;
        }
    double peak = 0;
    long n = long(x.size());
    for (long i = 0; i < n; ++i) {
        peak = std::max(peak, double(std::fabs(x[size_t(i)])));
        for (int p = 0; p < 3; ++p) {
            double v = 0;
            for (int k = -kTaps + 1; k <= kTaps; ++k) {
                long j = i + k;
                // Taps that reach past either end of the sound count as silence.
                if (j >= 0 && j < n) v += x[size_t(j)] * taps[p][k + kTaps - 1];
            }
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}
}  // namespace

SoundLevels measureLevels(const std::vector<float>& samples, int rate, bool withTruePeak) {
    SoundLevels out;
    out.seconds = double(samples.size()) / rate;
    if (samples.empty() || rate <= 0) return out;
    Biquad shelf{}, highPass{};
    kWeighting(rate, shelf, highPass);
    // K-weighted energy per 100 ms step; a block is four steps.
    size_t step = size_t(rate) / 10;
    // Rounded up so that a partial last step gets a slot: at 48000 Hz a step is 4800 samples, and
    // 10000 samples need 3 steps.
    std::vector<double> energy((samples.size() + step - 1) / step, 0.0);
    double peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double y = highPass.run(shelf.run(samples[i]));
        energy[i / step] += y * y;
        peak = std::max(peak, double(std::fabs(samples[i])));
    }
    out.samplePeak = toDb(peak);
    if (withTruePeak) out.truePeak = toDb(truePeak(samples));
    double window = 4.0 * double(step);
    std::vector<double> blocks;
    // a sound shorter than one block counts as one block, padded with silence
    size_t count = energy.size() >= 4 ? energy.size() - 3 : 1;
    // Blocks start one step apart, so 10 steps give 7 overlapping blocks.
    for (size_t b = 0; b < count; ++b) {
        double e = 0;
        for (size_t s = b; s < std::min(b + 4, energy.size()); ++s) e += energy[s];
        blocks.push_back(e / window);
    }
    for (double b : blocks) out.momentaryMax = std::max(out.momentaryMax, toLufs(b));
    double sum = 0;
    int n = 0;
    for (double b : blocks)
        if (toLufs(b) > -70) sum += b, ++n;
    if (n == 0) return out;
    // The second gate depends on the mean of the first. Blocks at -20 and -50 LUFS average to
    // about -23, which puts the gate near -33; the -50 block drops out and the result is -20.
    double relative = toLufs(sum / n) - 10;
    sum = 0;
    n = 0;
    for (double b : blocks)
        if (toLufs(b) > -70 && toLufs(b) > relative) sum += b, ++n;
    out.integrated = n ? toLufs(sum / n) : -200;
    return out;
}

SeamStep seamStep(const std::vector<float>& samples) {
    SeamStep s;
    if (samples.size() < 2) return s;
    std::vector<float> steps(samples.size() - 1);
    for (size_t i = 0; i + 1 < samples.size(); ++i) steps[i] = std::fabs(samples[i + 1] - samples[i]);
    // 1001 samples give 1000 steps and index 998, the second largest, so a single click does not
    // set the typical step. nth_element puts just that one value in its sorted place.
    size_t at = size_t(double(steps.size() - 1) * 0.999);
    std::nth_element(steps.begin(), steps.begin() + long(at), steps.end());
    s.typical = steps[at];
    s.seam = std::fabs(samples.front() - samples.back());
    return s;
}

double rmsDb(const std::vector<float>& samples, size_t from, size_t count) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < samples.size() && n < count; ++i, ++n) sum += double(samples[i]) * samples[i];
    // The mean square is already a power, so 10 * log10 equals 20 * log10 of the RMS: a constant
    // 0.5 gives about -6 dB. A start past the end counts no samples and gives -200.
    return n && sum > 0 ? 10 * std::log10(sum / double(n)) : -200;
}

}  // namespace artgen
