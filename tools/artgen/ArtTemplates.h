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

// Which drawing a picture without a source of its own gets: its kind's template (menus, the
// head-up display, figures), the portrait badge or the joystick (pictures of the head-up display
// known by their names), or one of the rules for the animations' parts, which go by the name
// alone: the rider's motorbike and blade parts ("vantor_moto_*") and an enemy's weapon
// ("*_weapon.png"). The part rules never take a picture of the menus ("ui_*") nor one whose kind
// is not a part's (icon, or rider for the rider's body).
enum class DrawRule { Kind, Portrait, Joystick, RiderPart, EnemyWeapon };
DrawRule drawRuleOf(const ImageSpec& spec);

std::string templateSvg(const ImageSpec& spec, ArtText& text);

}  // namespace artgen
