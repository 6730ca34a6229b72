// The widget part of the state dump: every widget that is visible in the tree under `root`, in
// drawing order (back to front), as objects with
//   "name", "tag", "type"  (Panel, Button, ImageView, Text, TextBMFont, LoadingBar, Widget)
//   "text"                 Text and TextBMFont text, Button title (only those types)
//   "percent"              LoadingBar only
//   "x", "y"               world (design-space) position of the anchor point
//   "touch"                touch switched on
// Hidden widgets and everything under a hidden node are left out.
#pragma once
#include <nlohmann/json.hpp>

#include "scene/Node.h"

namespace qv::ui {

nlohmann::ordered_json dumpVisibleWidgets(Node* root);
// The text of every visible, non-empty label under `root` (widget texts and button titles, bitmap
// and system-font labels such as talk lines, titles and notices), front first.
nlohmann::ordered_json dumpVisibleTexts(Node* root);

}  // namespace qv::ui
