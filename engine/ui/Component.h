// Component: a named part attached to a scene node of a layout file (the widget tree of a node
// is its "GUIComponent"). The node keeps its components; a component knows its owner while it is
// attached.
#pragma once
#include <string>

#include "base/Ref.h"

namespace qv {
class Node;
}

namespace qv::ui {

class Component : public Ref {
public:
    explicit Component(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    // The node it is attached to (not retained), or null.
    Node* getOwner() const { return owner_; }

    // Called by the owning node when the component is attached and detached.
    virtual void onAdd(Node* owner) { owner_ = owner; }
    virtual void onRemove() { owner_ = nullptr; }

private:
    std::string name_;
    Node* owner_ = nullptr;
};

}  // namespace qv::ui
