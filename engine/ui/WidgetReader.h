// WidgetReader: builds a widget tree from the JSON of a layout file's "GUIComponent" (the format
// is described in docs/content.md, "Layouts"). Unknown keys are ignored; a value of the wrong
// kind is noted as a problem and the default is kept; an unknown widget type becomes a plain
// widget so its children survive; trees deeper than the nesting cap are cut there.
#pragma once
#include <nlohmann/json.hpp>

#include "ui/LayoutProblems.h"
#include "ui/Widget.h"

namespace qv::ui {

class WidgetReader {
public:
    // Deepest nesting of nodes and widgets a layout file may use (root at depth 0).
    static constexpr int kMaxDepth = 64;

    // An autoreleased widget with its children, or null when `json` is not an object.
    static Widget* createWidget(const nlohmann::json& json, LayoutProblems& problems, int depth = 0);
};

}  // namespace qv::ui
