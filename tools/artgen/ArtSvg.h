// ArtSvg: renders an SVG document (text, as written in Inkscape or by the templates) into a
// picture of exactly the requested size with librsvg and cairo. Text elements go through pango
// with the fonts ArtText registered, so CJK labels render with the project's font. External
// files are never loaded: a source draws only what it holds itself.
#pragma once
#include <string>

#include "artgen/ArtCanvas.h"

namespace artgen {

// False with a short reason (the parser's message) when the text is not a usable SVG.
bool renderSvg(const std::string& svg, int w, int h, ArtCanvas& out, std::string& error);

}  // namespace artgen
