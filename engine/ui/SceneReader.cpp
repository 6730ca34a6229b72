/*
 * Turns the JSON of a layout file into a tree of scene nodes. The text is parsed without
 * exceptions, its strings are swapped in place for the current language, and only then is it
 * walked recursively into nodes, with each component's widget tree left to WidgetReader. Problems
 * met during that walk gather in one LayoutProblems per load and end as a single log line. A set
 * of reported names, shared by all loads, keeps a bad file from being logged again until it is
 * cleared.
 */
#include "ui/SceneReader.h"

#include <set>

#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "base/Language.h"
#include "base/Log.h"
#include "ui/GUIComponent.h"
#include "ui/LayoutJson.h"
#include "ui/LayoutProblems.h"
#include "ui/SceneNode.h"
#include "ui/WidgetReader.h"

namespace qv::ui {
namespace {

std::set<std::string>& reported() {
    static std::set<std::string> s;
    return s;
}

// The key is `source` alone, so once a name has been logged, a different reason for it is dropped
// too.
void reportOnce(const std::string& source, const std::string& reason) {
    if (!reported().insert(source).second) return;
    log("layout \"%s\": %s", source.c_str(), reason.c_str());
}

void readComponents(SceneNode* node, const LayoutJson& j, LayoutProblems& problems, int depth) {
    const nlohmann::json* list = j.array("components");
    if (!list) return;
    for (const auto& c : *list) {
        if (!c.is_object()) {
            problems.note("a component should be an object");
            continue;
        }
        LayoutJson cj(c, problems);
        std::string type = cj.text("type");
        if (type != GUIComponent::NAME) {
            problems.note("component type \"" + type + "\" is unknown; left out");
            continue;
        }
        // An unnamed component takes its type as its name, so two unnamed ones on one node collide
        // and the second is refused below.
        std::string name = cj.text("name", type);
        Widget* root = nullptr;
        // A missing widget is noted, yet the component is still added with a null root. The widget
        // starts one level below its node, so nodes and widgets share one nesting count.
        auto w = c.find("widget");
        if (w != c.end())
            root = WidgetReader::createWidget(*w, problems, depth + 1);
        else
            problems.note("component \"" + name + "\" has no \"widget\"");
        if (!node->addComponent(GUIComponent::create(root, name)))
            problems.note("component \"" + name + "\" appears twice on one node; the second was left out");
    }
}

// Gives null only for a non-object, which the caller skips while still building the siblings.
SceneNode* readNode(const nlohmann::json& json, LayoutProblems& problems, int depth) {
    if (!json.is_object()) {
        problems.note("a node should be an object");
        return nullptr;
    }
    LayoutJson j(json, problems);
    SceneNode* n = SceneNode::create();
    n->setName(j.text("name"));
    n->setTag(j.integer("tag", Node::INVALID_TAG));
    n->setPosition(j.vec2("position", Vec2()));
    n->setAnchorPoint(j.vec2("anchor", Vec2()));
    n->setContentSize(j.size("size", Size()));
    n->setLocalZOrder(j.integer("z", 0));
    n->setVisible(j.boolean("visible", true));
    if (j.isNumber("scale")) n->setScale(j.number("scale", 1));
    n->setRotation(j.number("rotation", 0));
    readComponents(n, j, problems, depth);
    if (const nlohmann::json* children = j.array("children")) {
        // Checked before descending, which bounds the recursion: with the cap of 64, a node at
        // depth 64 is built, but its children would be at 65 and are left out.
        if (depth + 1 > WidgetReader::kMaxDepth) {
            problems.note("nodes nested deeper than " + std::to_string(WidgetReader::kMaxDepth) +
                          " levels were left out");
        } else {
            for (const auto& c : *children)
                if (SceneNode* child = readNode(c, problems, depth + 1))
                    n->addChild(child, child->getLocalZOrder());
        }
    }
    return n;
}

// True when a byte lies outside ASCII, as in any Chinese character in UTF-8; "12/30" gives false.
// The loop variable has to be unsigned: where char is signed, no byte would reach 0x80.
bool isText(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// The texts of a layout in the current language: its overlay file is one object, widget name ->
// text. Each widget's "text" is replaced by its name's entry; a text with a non-ASCII character
// that has none keeps its Chinese and is logged once per widget.
void overlayTexts(nlohmann::json& widget, const nlohmann::json& texts, const std::string& overlay,
                  int depth) {
    if (depth > WidgetReader::kMaxDepth) return;
    if (widget.is_object()) {
        auto name = widget.find("name");
        auto text = widget.find("text");
        // Both must be strings, since get<std::string>() throws on any other kind.
        if (name != widget.end() && name->is_string() && text != widget.end() && text->is_string()) {
            auto t = texts.find(name->get<std::string>());
            if (t != texts.end() && t->is_string())
                *text = *t;
            else if (isText(text->get<std::string>()))
                reportOnce(overlay + " " + name->get<std::string>(),
                           "no " + std::string(languageCode(currentLanguage())) + " text for widget \"" +
                               name->get<std::string>() + "\"; the Chinese is shown");
        }
        // Descends through every key that holds an object or array, so widgets under "components"
        // and "children" are reached without knowing the format.
        for (auto& [key, v] : widget.items())
            if (v.is_object() || v.is_array()) overlayTexts(v, texts, overlay, depth + 1);
    } else if (widget.is_array()) {
        for (auto& v : widget) overlayTexts(v, texts, overlay, depth + 1);
    }
}

// A missing or malformed overlay leaves `texts` empty, and the walk still runs, so the non-ASCII
// texts it meets are reported as untranslated. Bad JSON parses to a discarded value, which
// is_object() rejects as well.
void applyLanguage(nlohmann::json& layout, const std::string& source) {
    const std::string overlay = overlayAsset(source);
    if (overlay.empty()) return;
    nlohmann::json texts = nlohmann::json::object();
    if (std::optional<std::string> text = FileUtils::readAsset(overlay)) {
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object())
            texts = std::move(j);
        else
            reportOnce(overlay, "should be one object, widget name -> text");
    }
    overlayTexts(layout, texts, overlay, 0);
}

}  // namespace

SceneReader* SceneReader::getInstance() {
    static SceneReader r;
    return &r;
}

Node* SceneReader::createNodeWithSceneFile(const std::string& file) {
    std::optional<std::string> text = FileUtils::readAsset(file);
    if (!text) {
        reportOnce(file, FileUtils::fullPath(file).empty() ? "the name is not a safe asset path"
                                                           : "the file is missing or unreadable");
        return SceneNode::create();
    }
    return createNodeFromText(*text, file);
}

Node* SceneReader::createNodeFromText(const std::string& text, const std::string& source) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reportOnce(source, "not valid JSON");
        return SceneNode::create();
    }
    if (!json.is_object()) {
        reportOnce(source, "the top level should be an object (the root node)");
        return SceneNode::create();
    }
    // Has to come before readNode, because the widgets are built from the JSON as it stands at
    // that point.
    applyLanguage(json, source);
    LayoutProblems problems(source);
    SceneNode* root = readNode(json, problems, 0);
    if (problems.count() > 0)
        reportOnce(source, std::to_string(problems.count()) +
                               (problems.count() == 1 ? " problem: " : " problems, first: ") +
                               problems.first());
    return root ? root : SceneNode::create();
}

// A null passes through each step: getComponentOf accepts a missing child, and casting null gives
// null. The look-up uses the default name, so a component named otherwise in the file is not
// found.
Widget* SceneReader::getRootWidget(Node* sceneRoot, int childTag) {
    if (!sceneRoot) return nullptr;
    auto* c = dynamic_cast<GUIComponent*>(
        SceneNode::getComponentOf(sceneRoot->getChildByTag(childTag), GUIComponent::NAME));
    return c ? c->getWidget() : nullptr;
}

void SceneReader::clearReported() { reported().clear(); }

}  // namespace qv::ui
