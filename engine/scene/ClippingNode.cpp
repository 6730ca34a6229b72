#include "scene/ClippingNode.h"

#include "render/Renderer.h"

namespace qv {

ClippingNode* ClippingNode::create() {
    auto* c = new ClippingNode();
    c->autorelease();
    return c;
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = create();
    c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(const DrawState& parent) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(parent);  // nothing to clip with
        return;
    }
    if (!parent.renderer) return;
    DrawState s;
    s.renderer = parent.renderer;
    s.transform = parent.transform.concat(getNodeToParentTransform());
    s.opacity = (uint8_t)(parent.opacity * opacity_ / 255);
    s.color = Color3B((uint8_t)(parent.color.r * color_.r / 255), (uint8_t)(parent.color.g * color_.g / 255),
                      (uint8_t)(parent.color.b * color_.b / 255));
    ClipSpec spec;
    // The renderer keeps stencil pixels whose alpha exceeds the threshold; a threshold of 1 or
    // more means "the whole geometry", so every drawn pixel must pass.
    spec.alphaThreshold = alphaThreshold_ >= 1 ? -1.0f : alphaThreshold_;
    spec.inverted = inverted_;
    s.renderer->beginStencil(spec);
    // The stencil shapes the mask even when it is hidden from view as an ordinary node would be.
    DrawState stencilState = s;
    stencilState.opacity = 255;
    stencil_->visit(stencilState);
    s.renderer->endStencil();
    Node::visit(parent);
    s.renderer->endClip();
}

}  // namespace qv
