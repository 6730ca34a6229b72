// GUIComponent: the component that carries a node's widget tree. Attaching it adds the root
// widget as a child of the node (so it is drawn and takes touches with it); detaching removes it.
#pragma once
#include <string>

#include "ui/Component.h"
#include "ui/Widget.h"

namespace qv::ui {

class GUIComponent : public Component {
public:
    static constexpr const char* NAME = "GUIComponent";
    // Null root widget gives an empty component.
    static GUIComponent* create(Widget* root, const std::string& name = NAME);
    GUIComponent(Widget* root, const std::string& name);

    // The root widget of the tree; null for an empty component.
    Widget* getWidget() const { return root_.get(); }

    void onAdd(Node* owner) override;
    void onRemove() override;

private:
    RefPtr<Widget> root_;
};

}  // namespace qv::ui
