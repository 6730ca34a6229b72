// Look-ups through a whole widget tree. Screens find their widgets by the names and tags the
// layout file gives; a missing widget reads as null so a screen can check before using it.
#pragma once
#include <string>

#include "ui/Widget.h"

namespace qv::ui {

class Helper {
public:
    // The first widget named `name` in the subtree of `root` (root included), depth first in
    // child order; null when there is none or root is null. Non-widget nodes are searched
    // through but never returned.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // The same by tag.
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace qv::ui
