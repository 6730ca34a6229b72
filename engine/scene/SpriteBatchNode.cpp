/*
 * Builds a batch node around one texture, loaded by name through TextureCache; a missing image
 * still gives a node, with a null texture.
 */
#include "scene/SpriteBatchNode.h"

#include "scene/TextureCache.h"

namespace qv {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, int capacity) {
    return createWithTexture(TextureCache::addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(const TexturePtr& texture, int capacity) {
    auto* b = new SpriteBatchNode();
    b->autorelease();
    b->texture_ = texture;
    if (capacity > 0) b->children_.reserve((size_t)capacity);
    return b;
}

}  // namespace qv
