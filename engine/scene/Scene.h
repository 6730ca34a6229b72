// Scene: the root of a running tree. Layer: a full-screen container that screens derive from.
#pragma once
#include "scene/Node.h"

namespace qv {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    std::string getDescription() const override { return "Scene"; }
};

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    std::string getDescription() const override { return "Layer"; }
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "LayerColor"; }
};

}  // namespace qv
