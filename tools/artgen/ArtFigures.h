// ArtFigures: templates for the rider's figure as the armature cuts it (body on the bike frame,
// wheels, seat, lamp, exhaust, fender, handlebar, shoulder pads, blades and gun parts, in three
// motorbike and three blade looks picked by the file suffix), the weapons the enemies swing,
// and a plain figure for rider, enemy or boss pictures that have no source of their own.
#pragma once
#include <string>

#include "artgen/ArtManifest.h"
#include "artgen/ArtSvgDoc.h"

namespace artgen {

// True when `name` is one of the rider's parts ("vantor_moto_" + image + suffix); the drawing is
// added to the document.
bool riderPartSvg(svg::Doc& d, const std::string& name, const RGBA& col);
// An enemy's weapon, shaped after its label (the weapon's name).
void enemyWeaponSvg(svg::Doc& d, const std::string& label);
// One of the three blades (0 steel, 1 light, 2 fire) lying diagonally in a 100 x 100 box.
std::string bladePictogram(svg::Doc& d, int style);
// A whole figure of the kind (rider on a motorbike, or a standing fighter). A rider whose label
// names one of the motorbikes ("黄色闪电", "烽火流星", "黄金战神") rides that bike in its own look.
bool figureSvg(svg::Doc& d, const std::string& name, const std::string& kind, const RGBA& col,
               const std::string& label);

}  // namespace artgen
