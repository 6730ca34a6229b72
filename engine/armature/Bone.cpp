/*
 * Works out bone transforms and tracks which display a bone shows. Pose and shown node live in the
 * BoneState behind state_, so a change of slots or display index here ends in refreshShown, which
 * copies the result there for drawing.
 */
#include "armature/Bone.h"

#include <cmath>

#include "armature/Armature.h"

namespace qv::armature {

Affine poseTransform(const BonePose& p) {
    float rad = degToRad(p.rotation);
    float cs = p.rotation == 0 ? 1 : std::cos(rad);
    float sn = p.rotation == 0 ? 0 : std::sin(rad);
    Affine t;
    t.a = cs * p.scaleX;
    t.b = -sn * p.scaleX;
    t.c = sn * p.scaleY;
    t.d = cs * p.scaleY;
    t.tx = p.x;
    t.ty = p.y;
    return t;
}

Bone::~Bone() { delete own_; }

Affine Bone::localTransform() const { return poseTransform(state_->pose); }

// Must run while the armature's array still exists, since state_ points into it until the copy is
// made. A second call keeps the first copy.
void Bone::detachState() {
    if (own_) return;
    own_ = new BoneState(*state_);
    state_ = own_;
}

Affine Bone::getNodeToArmatureTransform() const {
    Affine t = localTransform();
    // Parent links are acyclic (checked when the armature is built), so this ends.
    for (const Bone* p = parent_; p; p = p->parent_) t = p->localTransform().concat(t);
    if (armature_) {
        Vec2 o = armature_->getAnchorPointInPoints();
        Affine shift;
        shift.tx = o.x;
        shift.ty = o.y;
        t = shift.concat(t);
    }
    return t;
}

void Bone::addDisplay(Node* display, int index) {
    if (!display || index < 0) return;
    if ((size_t)index >= slots_.size()) {
        // Taken by value because the resize may move the slots. With one display and index 3,
        // slots 1 to 3 get slot 0's placement.
        BonePose placement = slots_.empty() ? BonePose() : slots_[0].offset;
        size_t old = slots_.size();
        slots_.resize((size_t)index + 1);
        for (size_t i = old; i < slots_.size(); ++i) setSlotOffset(slots_[i], placement);
    }
    slots_[(size_t)index].node = display;
    refreshShown();
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    (void)force;
    if (index < -1 || index >= (int)slots_.size()) return;
    display_ = index;
    refreshShown();
}

void Bone::refreshShown() {
    BoneState& st = *state_;
    st.shown = getDisplayAt(display_);
    // With nothing shown, shownPlace keeps its old value, so it has meaning only while shown is
    // set.
    if (st.shown) st.shownPlace = slots_[(size_t)display_].place;
}

}  // namespace qv::armature
