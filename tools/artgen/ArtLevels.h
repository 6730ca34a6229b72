// ArtLevels: loudness and peak of a mono sound, measured the way broadcast meters do (ITU-R
// BS.1770: K-weighting, 400 ms blocks with 75 % overlap, absolute gate -70 LUFS, relative gate
// -10 LU; true peak on four times oversampled samples). The art tool levels every sound with it,
// and the tests check the built files with it.
#pragma once
#include <cstddef>
#include <vector>

namespace artgen {

struct SoundLevels {
    double integrated = -200;    // LUFS, gated over the whole sound (-200: nothing above the gate)
    double momentaryMax = -200;  // LUFS, loudest 400 ms window (a shorter sound is one window)
    double truePeak = -200;      // dBTP
    double samplePeak = -200;    // dBFS
    double seconds = 0;
};

// Samples are -1 … 1 at `rate` Hz. The true peak (the slow part) only when asked.
SoundLevels measureLevels(const std::vector<float>& samples, int rate, bool withTruePeak = true);
// The largest absolute difference between neighbouring samples inside the sound, and the one
// from the last sample back to the first (what a loop plays at its seam).
struct SeamStep {
    double seam = 0;
    double typical = 0;  // 99.9th percentile of the steps inside the sound
};
SeamStep seamStep(const std::vector<float>& samples);
// RMS in dBFS of `count` samples from `from` (-200 for silence).
double rmsDb(const std::vector<float>& samples, size_t from, size_t count);

}  // namespace artgen
