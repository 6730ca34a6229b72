// SceneNode: a node of a layout file's node tree. It is a plain node that can also hold
// components, looked up by name ("GUIComponent" holds the node's widget tree).
#pragma once
#include <string>
#include <vector>

#include "scene/Node.h"
#include "ui/Component.h"

namespace qv::ui {

class SceneNode : public Node {
public:
    static SceneNode* create();
    ~SceneNode() override;

    // False (and nothing changes) when the component is null or the name is taken.
    bool addComponent(Component* component);
    // Null when there is none by that name.
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    size_t getComponentCount() const { return components_.size(); }

    // getComponent on any node: null when the node is null or no SceneNode.
    static Component* getComponentOf(Node* node, const std::string& name);

    std::string getDescription() const override { return "SceneNode"; }

private:
    std::vector<RefPtr<Component>> components_;
};

}  // namespace qv::ui
