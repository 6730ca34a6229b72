#include "ui/Helper.h"

#include <functional>

namespace qv::ui {
namespace {
// Nodes deeper than this are not searched (the loader caps nesting well below it; a tree built
// in code that is deeper than this is a fault, not a layout).
constexpr int kMaxSearchDepth = 256;

Widget* seek(Node* n, const std::function<bool(const Node*)>& match, int depth) {
    if (!n || depth > kMaxSearchDepth) return nullptr;
    if (match(n))
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    for (Node* c : n->getChildren())
        if (Widget* w = seek(c, match, depth + 1)) return w;
    return nullptr;
}
}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(
        root, [&](const Node* n) { return n->getName() == name; }, 0);
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(
        root, [&](const Node* n) { return n->getTag() == tag; }, 0);
}

}  // namespace qv::ui
