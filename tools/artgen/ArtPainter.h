// ArtPainter: placeholder pictures that tell their kind at a glance — riders blue on a wheeled
// bike, enemies red, bosses purple and bulkier, buttons rounded with a bevel, panels dark and
// translucent, frames as nine-slice outlines, bars as rounded gradients, tiles as road, pavement
// and buildings — each with its short label. Same spec, same pixels.
#pragma once
#include "artgen/ArtCanvas.h"
#include "artgen/ArtManifest.h"
#include "artgen/ArtText.h"

namespace artgen {

// The kinds the painter knows; any other kind is drawn as a plain labelled card.
const std::vector<std::string>& knownImageKinds();

ArtCanvas paintImage(const ImageSpec& spec, ArtText& text);

}  // namespace artgen
