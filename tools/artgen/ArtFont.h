// ArtFont: bakes a bitmap font (AngelCode BMFont text format and one PNG page) from a TrueType
// font for the characters asked for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "artgen/ArtCanvas.h"
#include "artgen/ArtManifest.h"
#include "artgen/ArtText.h"

namespace artgen {

// Code points of UTF-8 text, in ascending order without repeats; invalid bytes are skipped.
std::vector<uint32_t> uniqueCodepoints(const std::string& utf8);
std::string encodeUtf8(uint32_t cp);

struct BakedFont {
    std::string fntText;
    ArtCanvas page;
};

// `pageFile` is the page image's name relative to the .fnt file's folder.
BakedFont bakeFont(const FontSpec& spec, const std::vector<uint32_t>& chars, const std::string& pageFile,
                   ArtText& text);

}  // namespace artgen
