// TalkPortrait: the round portrait of an enemy or a boss speaking in a fight talk, made from its
// own figure: the head and shoulders of the kind's animation in its rest pose, facing the text,
// cut to a disc on the look of the rider's portrait (a light ring round a dark blue plate).
#pragma once
#include <string>

#include "scene/Node.h"

namespace qv {
class ClippingNode;
namespace armature {
class Armature;
}
}  // namespace qv

class TalkPortrait : public qv::Node {
public:
    // The portrait's outer radius, centred on the node's position.
    static TalkPortrait* create(float radius);

    // Shows the animation named `figure` (a new name replaces the figure shown).
    void showFigure(const std::string& figure);
    const std::string& getFigure() const { return figure_; }
    qv::armature::Armature* getFigureArmature() const { return armature_; }
    float getRadius() const { return radius_; }

    std::string getDescription() const override { return "TalkPortrait"; }

    // The part of the figure's height the disc shows, from the top: head and shoulders.
    static constexpr float kShownTop = 0.6f;

private:
    TalkPortrait() = default;
    bool init(float radius);

    float radius_ = 0;
    std::string figure_;
    qv::ClippingNode* clip_ = nullptr;
    qv::armature::Armature* armature_ = nullptr;
};
