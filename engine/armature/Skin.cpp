/*
 * Builds skins as autoreleased sprites from an image file or a sprite frame; the source is checked
 * before the skin is allocated, so a failed lookup returns null with nothing to free.
 */
#include "armature/Skin.h"

#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"

namespace qv::armature {

Skin* Skin::create(const std::string& file) {
    TexturePtr t = TextureCache::addImage(file);
    if (!t) return nullptr;
    auto* s = new Skin();
    s->autorelease();
    s->setTexture(t);
    return s;
}

Skin* Skin::createWithSpriteFrameName(const std::string& frameName) {
    // An unknown name relies on the null check in createWithSpriteFrame.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Skin* Skin::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* s = new Skin();
    s->autorelease();
    s->setSpriteFrame(frame);
    return s;
}

}  // namespace qv::armature
