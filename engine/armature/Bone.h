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

// What the armature's draw and its animation's step read and write of a bone every frame. The
// armature keeps these for all its bones in one array: bones lie apart in memory, and reading
// each one's lines was a wait per bone in a crowded frame.
struct BoneState {
    Affine local;           // poseTransform(localFor), valid when localKept
    BonePose pose;          // current local pose
    BonePose localFor;      // the pose `local` was made for
    Node* shown = nullptr;  // the node of the shown slot (held by the bone's slot), or null
    Affine shownPlace;      // that slot's placement
    int parent = -1;        // index of the parent bone, or -1
    int z = 0;
    int setupZ = 0;
    bool localKept = false;
    // The running movement's key frames of this bone (null: none) and the one entered last (-1:
    // none), kept by the animation.
    int segment = -1;
    const std::vector<KeyFrame>* line = nullptr;
    // Not this bone's own: the index of the bone drawn in this place (the draw order by z, ties
    // in file order), kept by the armature.
    int drawn = 0;

    // The matrix of the pose, made again only when the pose changed (bones hold still for many
    // frames, and a turned pose costs trigonometry).
    const Affine& localTransform() {
        const BonePose& p = pose;
        const BonePose& q = localFor;
        if (!localKept || p.x != q.x || p.y != q.y || p.rotation != q.rotation || p.scaleX != q.scaleX ||
            p.scaleY != q.scaleY) {
            local = poseTransform(p);
            localFor = p;
            localKept = true;
        }
        return local;
    }
};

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
    const BonePose& getPose() const { return state_->pose; }
    int getZOrder() const { return state_->z; }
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
    explicit Bone(BoneState* state) : state_(state) {}
    ~Bone() override;
    Affine localTransform() const;
    // Takes the shown display's node and placement into the state; called wherever the display
    // index or the slots change.
    void refreshShown();
    void setSlotOffset(Slot& slot, const BonePose& offset) {
        slot.offset = offset;
        slot.place = poseTransform(offset);
    }
    // The armature is going: the bone keeps a copy of its state from now on.
    void detachState();

    BoneState* state_;  // in the armature's array, or own_ once detached (never null)
    BoneState* own_ = nullptr;
    Bone* parent_ = nullptr;
    int index_ = 0;  // position in the file
    int display_ = -1;
    std::vector<Slot> slots_;

    std::string name_;
    Armature* armature_ = nullptr;  // owner, not retained
};

}  // namespace qv::armature
