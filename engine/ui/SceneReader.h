// SceneReader: the layout-file loader. A layout file ("publish/*.json") is a tree of scene
// nodes with tags; a node's "GUIComponent" carries a widget tree (format: docs/content.md,
// "Layouts"). Screens build the tree, take the child with their fixed tag, its component
// "GUIComponent" and its root widget, and look widgets up by name.
//
// Loading never fails into the caller: a missing or malformed file is logged once with its path
// and the reason and gives an empty node; problems inside a readable file are logged once with
// the first problem and their count, and the rest of the tree is built.
#pragma once
#include <string>

#include "scene/Node.h"
#include "ui/Widget.h"

namespace qv::ui {

class SceneReader {
public:
    static SceneReader* getInstance();

    // The node tree of an asset-relative layout file; an autoreleased node, never null. Its
    // texts are the current language's (base/Language.h): the overlay "en/<file>" maps widget
    // names to texts.
    Node* createNodeWithSceneFile(const std::string& file);
    // The same from the text of a file; `source` names it in the log.
    static Node* createNodeFromText(const std::string& text, const std::string& source);

    // The root widget of the "GUIComponent" of `sceneRoot`'s child with `childTag`; null when any
    // step is missing.
    static Widget* getRootWidget(Node* sceneRoot, int childTag);

    // Forgets which files were already reported (tests; a fresh game in one process).
    static void clearReported();
};

}  // namespace qv::ui
