/*
 * Holds a node's components in a list, with names unique within it, and tells each one when it
 * joins or leaves. Lookups scan the list in order of addition.
 */
#include "ui/SceneNode.h"

namespace qv::ui {

SceneNode* SceneNode::create() {
    auto* n = new SceneNode();
    n->autorelease();
    return n;
}

SceneNode::~SceneNode() {
    // The children go with the node itself; only the owner link is cut.
    for (auto& c : components_) c->Component::onRemove();
}

bool SceneNode::addComponent(Component* component) {
    // A second component with a name already in use is refused and the first stays.
    if (!component || getComponent(component->getName())) return false;
    components_.emplace_back(component);
    component->onAdd(this);
    return true;
}

Component* SceneNode::getComponent(const std::string& name) const {
    for (const auto& c : components_)
        if (c->getName() == name) return c.get();
    return nullptr;
}

bool SceneNode::removeComponent(const std::string& name) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->getName() == name) {
            // This reference keeps the component alive after the erase, so onRemove runs on a
            // valid object already gone from the list.
            RefPtr<Component> keep = components_[i];
            components_.erase(components_.begin() + (long)i);
            keep->onRemove();
            return true;
        }
    return false;
}

Component* SceneNode::getComponentOf(Node* node, const std::string& name) {
    // The cast yields null for a null node or one of another type, and both read as no component.
    auto* s = dynamic_cast<SceneNode*>(node);
    return s ? s->getComponent(name) : nullptr;
}

}  // namespace qv::ui
