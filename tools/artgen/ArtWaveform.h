// ArtWaveform: a picture of a sound's waveform for the sound contact sheet: the loudest and
// quietest sample of every column, light on dark, with the true-peak ceiling marked in red.
#pragma once
#include <string>
#include <vector>

namespace artgen {

bool writeWaveform(const std::string& pngFile, const std::vector<float>& samples, int width, int height,
                   std::string& error);

}  // namespace artgen
