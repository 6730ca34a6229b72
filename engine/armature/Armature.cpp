#include "armature/Armature.h"

#include <algorithm>
#include <set>

#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Skin.h"
#include "base/Log.h"

namespace qv::armature {
namespace {
std::set<std::string>& missingLogged() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->findArmatureData(name);
    if (!data) {
        // insert() reports true only for a name not yet in the set, which limits the log to one
        // line per name.
        if (missingLogged().insert(name).second)
            log("Armature: no animation data named \"%s\"", name.c_str());
        auto empty = std::make_shared<ArmatureData>();
        empty->name = name;
        data = empty;
    }
    auto* a = new Armature(std::move(data));
    a->autorelease();
    return a;
}

Armature::Armature(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {
    armatureName_ = data_->name;
    setName(armatureName_);
    anchor_ = data_->anchor;
    size_ = data_->contentSize;
    states_.resize(data_->bones.size());
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        BoneState& st = states_[i];
        Bone* b = new Bone(&st);
        b->name_ = bd.name;
        b->armature_ = this;
        b->index_ = (int)i;
        st.pose = bd.pose;
        st.setupZ = st.z = bd.z;
        for (size_t d = 0; d < bd.displays.size(); ++d) {
            Bone::Slot slot;
            b->setSlotOffset(slot, bd.displays[d].offset);
            if (!bd.displays[d].frame.empty())
                slot.node = Skin::createWithSpriteFrameName(bd.displays[d].frame);
            b->slots_.push_back(slot);
        }
        b->display_ = bd.display < (int)b->slots_.size() ? bd.display : -1;
        b->refreshShown();
        bones_.push_back(b);
    }
    // Parents by name; a link that would close a loop is dropped so transforms always end.
    for (size_t i = 0; i < bones_.size(); ++i) {
        int p = data_->boneIndex(data_->bones[i].parent);
        if (p < 0 || p == (int)i) continue;
        bool loop = false;
        for (Bone* q = bones_[(size_t)p]; q; q = q->parent_)
            if (q == bones_[i]) {
                loop = true;
                break;
            }
        if (loop) {
            log("Armature \"%s\": bone \"%s\" would be its own ancestor; drawn without parent",
                armatureName_.c_str(), bones_[i]->name_.c_str());
            continue;
        }
        bones_[i]->parent_ = bones_[(size_t)p];
        states_[i].parent = p;
    }
    animation_ = new ArmatureAnimation(this);
}

Armature::~Armature() {
    animation_->detach();
    animation_->release();
    for (Bone* b : bones_) {
        b->armature_ = nullptr;
        b->parent_ = nullptr;
        // A bone someone else still holds outlives the array its state lies in.
        if (b->getReferenceCount() > 1) {
            b->detachState();
            b->state_->parent = -1;
        }
        b->release();
    }
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : bones_)
        if (b->name_ == name) return b;
    return nullptr;
}

void Armature::pause() {
    Node::pause();
    // ArmatureAnimation::step reads this flag. It is separate from the controller's own pause, so
    // resuming the node does not resume a movement paused there.
    nodePaused_ = true;
}

void Armature::resume() {
    Node::resume();
    nodePaused_ = false;
}

void Armature::draw(const DrawState& state) {
    BoneState* const st = states_.data();
    const size_t n = states_.size();
    if (!state.renderer || n == 0) return;
    // Stable insertion sort kept in the states: a handful of bones, nearly always in order
    // already. Made again only when a bone's z changed since (the animation says so).
    if (drawOrderDirty_) {
        for (size_t i = 0; i < n; ++i) st[i].drawn = (int)i;
        for (size_t i = 1; i < n; ++i) {
            const int b = st[i].drawn;
            size_t j = i;
            for (; j > 0 && st[st[j - 1].drawn].z > st[b].z; --j) st[j].drawn = st[j - 1].drawn;
            st[j].drawn = b;
        }
        drawOrderDirty_ = false;
    }
    // Each pose turned into a matrix once, not once per descendant (the chain below multiplies
    // in the same order as Bone::getNodeToArmatureTransform, so the result is the same). The
    // shown nodes lie apart in memory: they are asked for here, before they are visited.
    for (size_t i = 0; i < n; ++i) {
        st[i].localTransform();
        if (st[i].shown) __builtin_prefetch(st[i].shown);
    }
    Affine shift;
    const Vec2 anchor = getAnchorPointInPoints();
    shift.tx = anchor.x;
    shift.ty = anchor.y;
    for (size_t k = 0; k < n; ++k) {
        const BoneState& b = st[st[k].drawn];
        Node* node = b.shown;
        if (!node) continue;
        float op = b.pose.opacity;
        for (int p = b.parent; p >= 0; p = st[p].parent) op = op * st[p].pose.opacity / 255.0f;
        Affine toArmature = b.local;
        for (int p = b.parent; p >= 0; p = st[p].parent) toArmature = st[p].local.concat(toArmature);
        DrawState s = state;
        s.transform = state.transform.concat(shift.concat(toArmature)).concat(b.shownPlace);
        s.opacity = (uint8_t)std::clamp(state.opacity * op / 255.0f + 0.5f, 0.0f, 255.0f);
        node->visit(s);
    }
}

}  // namespace qv::armature
