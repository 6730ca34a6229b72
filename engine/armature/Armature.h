// Armature: a node showing a skeletal animation built from the data store by name. Its bones
// are drawn in their z-order (ties: file order), each with its current display, transformed by
// the bone's pose relative to its parent bone. The bones' origin sits at the armature's anchor
// point, so the node's position is where the skeleton stands. Unknown names give an empty
// armature without bones or movements (logged once per name), never null.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "armature/ArmatureData.h"
#include "armature/Bone.h"
#include "scene/Node.h"

namespace qv::armature {

class ArmatureAnimation;

class Armature : public Node {
public:
    static Armature* create(const std::string& name);

    ~Armature() override;

    // The animation controller; owned by the armature, never null.
    ArmatureAnimation* getAnimation() const { return animation_; }
    Bone* getBone(const std::string& name) const;
    // Bones in file order.
    const std::vector<Bone*>& getBones() const { return bones_; }
    const std::string& getArmatureName() const { return armatureName_; }
    // The data the armature was built from (never null; empty for an unknown name).
    const ArmatureData& getArmatureData() const { return *data_; }

    // Node pause (also done when the armature leaves the running scene) stops the animation
    // too; resume continues it.
    void pause() override;
    void resume() override;
    bool isNodePaused() const { return nodePaused_; }

    void draw(const DrawState& state) override;
    std::string getDescription() const override { return "Armature"; }

private:
    friend class ArmatureAnimation;  // marks the draw order stale when it moves a bone in z
    explicit Armature(std::shared_ptr<const ArmatureData> data);

    std::string armatureName_;
    std::shared_ptr<const ArmatureData> data_;
    std::vector<BoneState> states_;           // by bone index; sized once, so bones may point in
    std::vector<Bone*> bones_;                // owned (one reference each)
    bool drawOrderDirty_ = true;              // a bone's z changed since the states' draw order was made
    ArmatureAnimation* animation_ = nullptr;  // owned
    bool nodePaused_ = false;
};

}  // namespace qv::armature
