// ClippingNode: draws its children only where its stencil node draws (or only where it does not,
// when inverted). With an alpha threshold below 1, only stencil pixels whose alpha exceeds it
// count; at 1 (the default) the stencil's whole geometry counts.
#pragma once
#include "scene/Node.h"

namespace qv {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    // The stencil is drawn in this node's space; it lives with this node (enter, exit, cleanup).
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool i) { inverted_ = i; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(const DrawState& parent) override;
    std::string getDescription() const override { return "ClippingNode"; }

private:
    Node* stencil_ = nullptr;  // retained
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace qv
