// Bone: one part of an armature. It has a local pose relative to its parent bone (set by the
// running movement) and a list of displays, of which it shows one (or none). Displays are nodes,
// usually skins; they are drawn by the armature with the bone's transform and are not children
// in the scene graph (their own actions and timers do not run).
#pragma once
#include <string>
#include <vector>

#include "armature/ArmatureData.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace qv::armature {

class Armature;

// The affine transform of a pose: scale, then rotate (degrees, clockwise), then translate.
Affine poseTransform(const BonePose& p);

class Bone : public Ref {
public:
    const std::string& getName() const { return name_; }
    // The armature the bone belongs to (null once the armature is gone).
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parent_; }

    // Puts `display` (a Skin or any node) at `index`, replacing what was there and growing the
    // list with empty slots as needed. A replaced slot keeps its placement on the bone; a new
    // slot takes the placement of display 0. If the slot is the one shown, it shows at once.
    // Null or a negative index does nothing.
    void addDisplay(Node* display, int index);
    // Shows display `index` now (-1 hides the bone). An index past the list does nothing.
    // `force` is accepted for call sites of other engines; the switch always happens, and key
    // frames of the running movement that name a display switch it again when reached.
    void changeDisplayWithIndex(int index, bool force);
    int getDisplayIndex() const { return display_; }
    int getDisplayCount() const { return (int)slots_.size(); }
    // The node shown now, or null (hidden or an empty slot).
    // Inline: read for every bone of every actor each frame.
    Node* getDisplayRenderNode() const { return getDisplayAt(display_); }
    Node* getDisplayAt(int index) const {
        return index < 0 || index >= (int)slots_.size() ? nullptr : slots_[(size_t)index].node.get();
    }

    // Current local pose (relative to the parent bone) and draw order.
    const BonePose& getPose() const { return pose_; }
    int getZOrder() const { return z_; }
    // Bone space -> the armature's node space (includes the armature's origin offset).
    Affine getNodeToArmatureTransform() const;

private:
    friend class Armature;
    friend class ArmatureAnimation;
    struct Slot {
        RefPtr<Node> node;
        BonePose offset;
        Affine place;  // poseTransform(offset), made when the offset is set
    };
    Bone() = default;
    Affine localTransform() const;
    // localTransform(), made again only when the pose has changed since the last call (bones
    // hold still for many frames, and a turned pose costs trigonometry).
    // The matrix of the pose, made again only when the pose changed (inline: every bone, every frame).
    const Affine& cachedLocalTransform() {
        const BonePose& p = pose_;
        const BonePose& q = localFor_;
        if (!localKept_ || p.x != q.x || p.y != q.y || p.rotation != q.rotation || p.scaleX != q.scaleX ||
            p.scaleY != q.scaleY)
            keepLocalTransform();
        return local_;
    }
    void keepLocalTransform();
    // Takes the shown display's node and placement into shown_ and shownPlace_; called
    // wherever the display index or the slots change.
    void refreshShown();
    void setSlotOffset(Slot& slot, const BonePose& offset) {
        slot.offset = offset;
        slot.place = poseTransform(offset);
    }

    // What the armature's draw and its animation's step read of every bone every frame comes
    // first, together: bones lie apart in memory and each line of one is a wait.
    Bone* parent_ = nullptr;
    int index_ = 0;  // position in the file
    int z_ = 0;
    int setupZ_ = 0;
    int display_ = -1;
    bool localKept_ = false;
    Node* shown_ = nullptr;  // the node of the shown slot (held by the slot), or null
    Affine shownPlace_;      // that slot's placement
    BonePose pose_;
    BonePose localFor_;
    Affine local_;
    std::vector<Slot> slots_;

    std::string name_;
    Armature* armature_ = nullptr;  // owner, not retained
    BonePose setup_;
};

}  // namespace qv::armature
