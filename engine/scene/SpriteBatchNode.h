// SpriteBatchNode: a container for sprites of one texture (bullets, particles of a screen).
// Children are drawn in child order like any node; the batch only names the shared texture.
#pragma once
#include <string>

#include "render/Renderer.h"
#include "scene/Node.h"

namespace qv {

class SpriteBatchNode : public Node {
public:
    // `capacity` is a hint for how many sprites the batch will hold.
    static SpriteBatchNode* create(const std::string& file, int capacity = 29);
    static SpriteBatchNode* createWithTexture(const TexturePtr& texture, int capacity = 29);
    TexturePtr getTexture() const { return texture_; }
    void setTexture(const TexturePtr& t) { texture_ = t; }
    std::string getDescription() const override { return "SpriteBatchNode"; }

private:
    TexturePtr texture_;
};

}  // namespace qv
