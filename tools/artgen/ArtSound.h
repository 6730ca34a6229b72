// ArtSound: synthesised placeholder sounds (tones, sweeps, noise bursts, chord loops) and their
// MP3 encoding (44.1 kHz mono, 64 kbit/s). The pitch and texture follow from the file name, so
// every sound is distinct and every run gives the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "artgen/ArtManifest.h"

namespace artgen {

constexpr int kSampleRate = 44100;

const std::vector<std::string>& knownSoundKinds();
// Default length of a kind in seconds.
float defaultSeconds(const std::string& kind);
std::vector<int16_t> synthesize(const SoundSpec& spec);
// MP3 bytes, or "" when the encoder fails.
std::string encodeMp3(const std::vector<int16_t>& samples);

}  // namespace artgen
