// ArtEffects: the game's sound effects, synthesised in layers (pitched bodies, filtered noise,
// formant voices, resonant modes). Each kind is one design; the manifest picks the kind, the
// length and, for voices and tones, the pitch. A loop's excitation repeats exactly with its
// length and is played through its filters twice, with the second pass kept, so its end runs
// into its start without a step.
#pragma once
#include <string>
#include <vector>

#include "artgen/ArtManifest.h"

namespace artgen {

const std::vector<std::string>& effectKinds();
// Length in seconds when the manifest gives none.
float effectSeconds(const std::string& kind);
// Mono samples at 44.1 kHz, not yet levelled. An unknown kind gives a plain beep.
std::vector<float> synthesizeEffect(const SoundSpec& spec);

}  // namespace artgen
