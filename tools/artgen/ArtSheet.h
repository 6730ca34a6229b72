// ArtSheet: packs pictures into one sheet image (shelves, tallest first, never rotated) and
// writes the sheet's property list in the form the engine's sprite-frame cache reads.
#pragma once
#include <string>
#include <vector>

#include "artgen/ArtCanvas.h"

namespace artgen {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Places boxes of the given sizes; returns the positions (same order) and the sheet size.
std::vector<PackedRect> packShelves(const std::vector<std::pair<int, int>>& sizes, int padding, int& sheetW,
                                    int& sheetH);

struct SheetFrameOut {
    std::string name;
    PackedRect rect;
};

// The property-list text: frames with rect, offset, rotated (always false) and source size;
// metadata with the image name relative to the property list's folder.
std::string sheetPlist(const std::vector<SheetFrameOut>& frames, const std::string& textureFileName,
                       int sheetW, int sheetH, const std::string& rootExtra = "");

std::string xmlEscape(const std::string& s);

}  // namespace artgen
