// Skin: a sprite used as a bone's display. Games swap the look of an armature by making skins
// from sprite frames and adding them to bones at a display index.
#pragma once
#include <string>

#include "scene/Sprite.h"

namespace qv::armature {

class Skin : public Sprite {
public:
    // An image asset; null when it cannot be loaded.
    static Skin* create(const std::string& file);
    // A frame of the sprite-frame cache; null when there is no such frame.
    static Skin* createWithSpriteFrameName(const std::string& frameName);
    static Skin* createWithSpriteFrame(SpriteFrame* frame);

    std::string getDescription() const override { return "Skin"; }
};

}  // namespace qv::armature
