/*
 * Walks a node tree recursively, either collecting its widgets as JSON objects or only the texts
 * it shows. Both walks go in drawing order: children with negative z, the node itself, then the
 * remaining children. A hidden node ends its branch, and nothing is collected unless the root and
 * all its ancestors are visible.
 */
#include "ui/WidgetDump.h"

#include "scene/Label.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace qv::ui {
namespace {
constexpr int kMaxDumpDepth = 256;

// Keys appear in the output in the order they are assigned here, since ordered_json keeps
// insertion order.
void dumpOne(Widget* w, nlohmann::ordered_json& out) {
    nlohmann::ordered_json o;
    o["name"] = w->getName();
    o["tag"] = w->getTag();
    o["type"] = w->getDescription();
    if (auto* t = dynamic_cast<Text*>(w))
        o["text"] = t->getString();
    else if (auto* b = dynamic_cast<TextBMFont*>(w))
        o["text"] = b->getString();
    else if (auto* btn = dynamic_cast<Button*>(w))
        o["text"] = btn->getTitleText();
    if (auto* bar = dynamic_cast<LoadingBar*>(w)) o["percent"] = bar->getPercent();
    // Which image shows tells lit stars from dark ones, a chosen item from the rest.
    if (auto* img = dynamic_cast<ImageView*>(w)) o["image"] = img->getFileName();
    Vec2 p = w->getWorldPosition();
    o["x"] = p.x;
    o["y"] = p.y;
    o["touch"] = w->isTouchEnabled();
    out.push_back(std::move(o));
}

// Visits in drawing order; a hidden node hides its whole subtree.
void walk(Node* n, nlohmann::ordered_json& out, int depth) {
    if (!n || !n->isVisible() || depth > kMaxDumpDepth) return;
    // The split below relies on this sort: the first loop stops at the first child whose z is not
    // negative. Children with z -1, 0 and 2 give the order -1, this node, 0, 2.
    n->sortAllChildren();
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i], out, depth + 1);
    if (auto* w = dynamic_cast<Widget*>(n)) dumpOne(w, out);
    for (; i < children.size(); ++i) walk(children[i], out, depth + 1);
}
void walkTexts(Node* n, std::vector<std::string>& out, int depth) {
    if (!n || !n->isVisible() || depth > kMaxDumpDepth) return;
    n->sortAllChildren();
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        walkTexts(children[i], out, depth + 1);
    // Widgets draw their text through a label that is not their child.
    std::string text;
    // A plain label with opacity 0 counts as having no text, so it is left out, but its children
    // are still visited.
    if (auto* t = dynamic_cast<Text*>(n))
        text = t->getString();
    else if (auto* b = dynamic_cast<TextBMFont*>(n))
        text = b->getString();
    else if (auto* btn = dynamic_cast<Button*>(n))
        text = btn->getTitleText();
    else if (auto* l = dynamic_cast<Label*>(n))
        text = l->getOpacity() > 0 ? l->getString() : std::string();
    if (!text.empty()) out.push_back(text);
    for (; i < children.size(); ++i) walkTexts(children[i], out, depth + 1);
}
}  // namespace

// walkTexts collects from back to front, so the list is copied in reverse to put the frontmost
// text first.
nlohmann::ordered_json dumpVisibleTexts(Node* root) {
    std::vector<std::string> texts;
    if (root && root->isVisibleInTree()) walkTexts(root, texts, 0);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) out.push_back(*it);
    return out;
}

nlohmann::ordered_json dumpVisibleWidgets(Node* root) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // The root counts only if it and all its ancestors are visible.
    if (root && root->isVisibleInTree()) walk(root, out, 0);
    return out;
}

}  // namespace qv::ui
