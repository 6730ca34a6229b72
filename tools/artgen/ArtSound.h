// ArtSound: the finishing of every generated sound: levelling to its loudness under the
// true-peak ceiling, and MP3 encoding (44.1 kHz mono, 64 kbit/s, with an Info frame that tells
// the decoder the encoder's delay and padding, so a decoded loop holds exactly its own samples).
// The sounds themselves come from ArtEffects (synthesised) and ArtScore (played from scores).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "artgen/ArtManifest.h"

namespace artgen {

constexpr int kSampleRate = 44100;
// No decoded sample may come closer to full scale than this (dBTP), with a small margin kept
// for the encoder's own overshoot.
constexpr double kTruePeakCeiling = -1.0;

const std::vector<std::string>& knownSoundKinds();
// The loudness a sound is levelled to, in LUFS: a looping score (music) by its integrated
// loudness, everything else by its loudest 400 ms. The manifest's `loudness` wins.
double targetLoudness(const SoundSpec& spec);
// Levels and encodes; "" with `error` set when the encoder fails.
std::string levelAndEncode(const std::vector<float>& samples, const SoundSpec& spec, std::string& error);
// MP3 bytes of samples scaled by `gain`, or "" when the encoder fails.
std::string encodeMp3(const std::vector<float>& samples, double gain);
// Decodes MP3 bytes; the encoder's delay and padding that the Info frame names are cut off.
std::vector<float> decodeMp3(const std::string& bytes);

}  // namespace artgen
