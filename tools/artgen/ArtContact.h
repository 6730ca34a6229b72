// ArtContact: a contact sheet, many screenshots scaled into one PNG in a grid, each with its
// caption underneath (the file name without its number and extension), for reviewing every
// screen at once.
#pragma once
#include <string>
#include <vector>

namespace artgen {

// Writes `out`; files that cannot be read are listed in `error` and left out. False when nothing
// could be written.
bool writeContactSheet(const std::string& out, const std::vector<std::string>& files, int columns,
                       const std::string& fontFile, std::string& error);

}  // namespace artgen
