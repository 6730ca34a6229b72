// ArtTemplates: an SVG document for every image kind that has no hand-drawn source, drawn from
// the entry's size, colour, name and label: rounded bevelled buttons, translucent panels, glowing
// focus frames, gloss bars, pictogram icons, bursts and sparks, five-point stars, a plain
// full-screen dimmer, the rider's motorbike parts and blades, enemies and bosses, missiles.
// Labels appear only where a player reads them (buttons, titles, text pictures); tiles, parts and
// effects never carry marks. Same entry, same document.
#pragma once
#include <string>
#include <vector>

#include "artgen/ArtManifest.h"
#include "artgen/ArtText.h"

namespace artgen {

// The kinds with a template of their own; any other kind is drawn as an icon.
const std::vector<std::string>& knownImageKinds();

std::string templateSvg(const ImageSpec& spec, ArtText& text);

}  // namespace artgen
