/*
 * Keeps a reference to a root widget and parents it under the owning node while the component is
 * attached; a root that already has a parent is left where it is.
 */
#include "ui/GUIComponent.h"

namespace qv::ui {

GUIComponent* GUIComponent::create(Widget* root, const std::string& name) {
    auto* c = new GUIComponent(root, name);
    c->autorelease();
    return c;
}

GUIComponent::GUIComponent(Widget* root, const std::string& name) : Component(name), root_(root) {}

void GUIComponent::onAdd(Node* owner) {
    Component::onAdd(owner);
    if (owner && root_ && !root_->getParent()) owner->addChild(root_.get(), root_->getLocalZOrder());
}

void GUIComponent::onRemove() {
    // Needs the owner link, so the base call that clears it comes last; a root since moved
    // elsewhere stays there.
    if (root_ && getOwner() && root_->getParent() == getOwner()) root_->removeFromParent();
    Component::onRemove();
}

}  // namespace qv::ui
