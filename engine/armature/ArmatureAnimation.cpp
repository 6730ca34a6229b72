#include "armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "armature/Armature.h"
#include "armature/Bone.h"
#include "base/Log.h"
#include "director/Director.h"

namespace qv::armature {
namespace {
constexpr double kEps = 1e-6;
// More wraps than this in one step (absurd speeds) are folded into one position.
constexpr int kMaxWrapsPerStep = 8;

// Live animations in creation order, which is the stepping order. A destroyed one leaves a
// hole (null) that the next phase closes: hundreds live in a crowded fight, and a tree map's
// walk and look-ups were a visible part of the frame.
struct Registry {
    std::vector<ArmatureAnimation*> live;
    size_t holes = 0;
    bool walking = false;
};
Registry& registry() {
    static Registry r;
    return r;
}
// Alive while the director holds our phase (the director drops phases on reset).
std::weak_ptr<int>& phaseToken() {
    static std::weak_ptr<int> t;
    return t;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

BonePose lerpPose(const BonePose& a, const BonePose& b, float t) {
    BonePose p;
    p.x = lerp(a.x, b.x, t);
    p.y = lerp(a.y, b.y, t);
    p.rotation = lerp(a.rotation, b.rotation, t);
    p.scaleX = lerp(a.scaleX, b.scaleX, t);
    p.scaleY = lerp(a.scaleY, b.scaleY, t);
    p.opacity = std::clamp(lerp(a.opacity, b.opacity, t), 0.0f, 255.0f);
    return p;
}

// Index of the last key frame at or before `pos`, or -1 (key frames are sorted by frame). The
// search starts at `hint`, the answer of the step before, when that is still at or before `pos`:
// the head mostly moves forward by a fraction of a key frame.
int segmentAt(const std::vector<KeyFrame>& line, double pos, int hint) {
    size_t i = 0;
    int s = -1;
    if (hint >= 0 && (size_t)hint < line.size() && line[(size_t)hint].frame <= pos + kEps) {
        s = hint;
        i = (size_t)hint + 1;
    }
    for (; i < line.size() && line[i].frame <= pos + kEps; ++i) s = (int)i;
    return s;
}

BonePose sample(const std::vector<KeyFrame>& line, double pos, int seg) {
    if (seg < 0) return line.front().pose;
    if (seg + 1 >= (int)line.size()) return line[(size_t)seg].pose;
    const KeyFrame& k0 = line[(size_t)seg];
    const KeyFrame& k1 = line[(size_t)seg + 1];
    double span = k1.frame - k0.frame;
    if (span <= 0) return k1.pose;
    float t = applyTween(k0.tween, (float)((pos - k0.frame) / span));
    return lerpPose(k0.pose, k1.pose, t);
}

// Engine frames of dt seconds in animation frames at speed 1; a hair's rounding error of the
// frame time would otherwise shift a frame by one step.
double framesOf(float dt) {
    double f = (double)dt * 60.0;
    double r = std::round(f);
    return std::fabs(f - r) < 1e-3 ? r : f;
}
}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature)
    : armature_(armature), states_(armature->states_.data()), boneCount_(armature->states_.size()) {
    Registry& r = registry();
    // Armatures made and dropped with no phase running (tests, loading) must not pile up holes.
    if (!r.walking && r.holes > 64 && r.holes * 2 > r.live.size()) closeHoles();
    slot_ = r.live.size();
    r.live.push_back(this);
    ensurePhase();
}

ArmatureAnimation::~ArmatureAnimation() { detach(); }

void ArmatureAnimation::detach() {
    Registry& r = registry();
    if (slot_ < r.live.size() && r.live[slot_] == this) {
        r.live[slot_] = nullptr;
        ++r.holes;
    }
    armature_ = nullptr;
    movement_ = nullptr;
}

void ArmatureAnimation::ensurePhase() {
    if (!phaseToken().expired()) return;
    auto token = std::make_shared<int>(0);
    phaseToken() = token;
    Director::getInstance()->addAnimationPhase([token](float dt) { runPhase(dt); });
}

void ArmatureAnimation::runPhase(float dt) {
    // Not re-entrant: the phase runs once a frame from the director. Holes are closed first,
    // keeping the order; animations made by handlers during the walk are appended past `count`
    // and step from the next phase on; ones destroyed during it leave holes that are skipped.
    Registry& r = registry();
    closeHoles();
    r.walking = true;
    const size_t count = r.live.size();
    for (size_t i = 0; i < count; ++i) {
        // Hundreds of animations lie apart in memory, with their armatures and bone states: the
        // one after next is asked for ahead, and what the next one's step reads of its armature.
        if (i + 2 < count && r.live[i + 2]) __builtin_prefetch(r.live[i + 2]);
        if (i + 1 < count && r.live[i + 1]) r.live[i + 1]->prefetchStep();
        ArmatureAnimation* a = r.live[i];
        if (!a) continue;  // destroyed by an earlier armature's handler
        Armature* arm = a->armature_;
        if (!arm) continue;
        arm->retain();  // handlers may remove or release it
        a->step(dt);
        arm->release();
    }
    r.walking = false;
}

void ArmatureAnimation::closeHoles() {
    Registry& r = registry();
    if (!r.holes) return;
    size_t out = 0;
    for (ArmatureAnimation* a : r.live)
        if (a) {
            a->slot_ = out;
            r.live[out++] = a;
        }
    r.live.resize(out);
    r.holes = 0;
}

// --- control ---------------------------------------------------------------------------------

int ArmatureAnimation::getMovementCount() const {
    return armature_ ? (int)armature_->getArmatureData().movements.size() : 0;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    return armature_ && armature_->getArmatureData().movementIndex(name) >= 0;
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    if (!armature_) return;
    int index = armature_->getArmatureData().movementIndex(name);
    if (index < 0) {
        if (std::find(unknownLogged_.begin(), unknownLogged_.end(), name) == unknownLogged_.end()) {
            unknownLogged_.push_back(name);
            log("Armature \"%s\": no movement \"%s\"", armature_->getArmatureName().c_str(), name.c_str());
        }
        return;
    }
    startMovement(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (index < 0 || index >= getMovementCount()) return;
    startMovement(index, durationTo, loop);
}

void ArmatureAnimation::startMovement(int index, int durationTo, int loop) {
    ensurePhase();
    const ArmatureData& data = armature_->getArmatureData();
    const MovementData& mv = data.movements[(size_t)index];
    const std::vector<Bone*>& bones = armature_->getBones();
    movement_ = &mv;
    movementIndex_ = index;
    movementId_ = mv.name;
    loop_ = loop < 0 ? mv.loop : loop > 0;
    blend_ = durationTo < 0 ? mv.blend : std::min(durationTo, 60 * 60 * 60);
    blendFrom_.clear();
    for (const BoneState& st : armature_->states_) blendFrom_.push_back(st.pose);
    // Per bone: its key frames in this movement, found once per movement.
    for (size_t i = 0; i < bones.size(); ++i) {
        BoneState& st = armature_->states_[i];
        auto it = mv.timelines.find(bones[i]->name_);
        st.line = it == mv.timelines.end() ? nullptr : &it->second;
        st.segment = -1;
    }
    hasLines_ = true;
    head_ = -1.0 - blend_;
    nextFrame_ = 0;
    startPending_ = true;
    complete_ = stopped_ = paused_ = false;
    ++generation_;
    applyPose(true);
}

void ArmatureAnimation::setSpeedScale(float scale) {
    if (std::isnan(scale)) return;
    speedScale_ = std::max(scale, 0.0f);
}

void ArmatureAnimation::stop() {
    stopped_ = true;
    startPending_ = false;
    ++generation_;
}

void ArmatureAnimation::pause() { paused_ = true; }
void ArmatureAnimation::resume() { paused_ = false; }

bool ArmatureAnimation::isPlaying() const { return movement_ && !complete_ && !stopped_ && !paused_; }

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (!movement_ || head_ <= 0) return 0;
    return std::min((int)std::floor(head_ + kEps), movement_->duration - 1);
}

// --- stepping --------------------------------------------------------------------------------

void ArmatureAnimation::step(float dt) {
    if (!armature_ || !armature_->isRunning() || armature_->isNodePaused()) return;
    if (!movement_ || stopped_ || paused_) return;
    if (complete_ && !startPending_) return;
    std::vector<PendingEvent> frameEvents, movementEvents;
    if (startPending_) {
        startPending_ = false;
        movementEvents.push_back({false, -1, movementId_, 0, 0, START, generation_});
    }
    advance(framesOf(dt) * speedScale_ * movement_->speed, frameEvents, movementEvents);
    int current = getCurrentFrameIndex();
    for (PendingEvent& e : frameEvents) e.current = current;

    // Frame events first, then movement events; a handler may change everything.
    const unsigned gen = generation_;
    for (const PendingEvent& e : frameEvents) {
        if (!canDeliver() || generation_ != gen) break;
        if (!frameCb_) break;
        FrameEventCallback cb = frameCb_;  // the handler may replace itself
        Bone* bone = armature_->getBones()[(size_t)e.bone];
        cb(bone, e.name, e.origin, e.current);
    }
    for (const PendingEvent& e : movementEvents) {
        if (!canDeliver()) break;
        // A start has happened whatever follows; an end belongs to a movement still running.
        if (e.type != START && e.generation != generation_) continue;
        if (!movementCb_) break;
        MovementEventCallback cb = movementCb_;
        cb(armature_, e.type, e.name);
    }
}

void ArmatureAnimation::prefetchStep() const {
    if (!armature_) return;
    __builtin_prefetch(armature_);
    __builtin_prefetch(&armature_->nodePaused_);
    const char* p = (const char*)states_;
    const char* end = p + boneCount_ * sizeof(BoneState);
    for (; p < end; p += 64) __builtin_prefetch(p);
}

bool ArmatureAnimation::canDeliver() const {
    // The phase holds one reference; an armature nobody else holds is on its way out.
    return armature_ && armature_->isRunning() && armature_->getReferenceCount() > 1;
}

void ArmatureAnimation::advance(double frames, std::vector<PendingEvent>& fe, std::vector<PendingEvent>& me) {
    const int last = movement_->duration - 1;
    auto reachedAt = [](double h) { return h >= 0 ? (int)std::floor(h + kEps) : (h >= -1 - kEps ? 0 : -1); };
    if (!(frames > 0)) frames = 0;  // also NaN
    head_ += std::min(frames, 1e6);
    if (!loop_) {
        if (head_ >= last - kEps) {
            head_ = last;
            reachFrames(last, fe);
            complete_ = true;
            me.push_back({false, -1, movementId_, 0, 0, COMPLETE, generation_});
        } else {
            reachFrames(reachedAt(head_), fe);
        }
    } else {
        const double d = movement_->duration;
        int wraps = 0;
        while (head_ >= d - kEps) {
            reachFrames(last, fe);
            head_ -= d;
            if (head_ < 0) head_ = 0;
            nextFrame_ = 0;
            me.push_back({false, -1, movementId_, 0, 0, LOOP_COMPLETE, generation_});
            if (++wraps >= kMaxWrapsPerStep && head_ >= d) head_ = std::fmod(head_, d);
        }
        reachFrames(reachedAt(head_), fe);
    }
    applyPose(false);
}

void ArmatureAnimation::reachFrames(int upTo, std::vector<PendingEvent>& out) {
    if (upTo < nextFrame_) return;
    const std::vector<Bone*>& bones = armature_->getBones();
    if (!bones.empty()) {
        for (const FrameEventData& e : movement_->events) {
            if (e.frame < nextFrame_) continue;
            if (e.frame > upTo) break;
            int bi = e.bone.empty() ? 0 : armature_->getArmatureData().boneIndex(e.bone);
            if (bi < 0) bi = 0;  // an unknown bone name still delivers the event
            out.push_back({true, bi, e.name, e.frame, 0, START, generation_});
        }
    }
    nextFrame_ = upTo + 1;
}

void ArmatureAnimation::applyPose(bool entering) {
    (void)entering;
    const std::vector<Bone*>& bones = armature_->getBones();
    BoneState* const states = armature_->states_.data();
    const std::vector<BoneData>& setup = armature_->getArmatureData().bones;
    const bool blending = head_ < -1 - kEps && blend_ > 0;
    const double pos = std::max(head_, 0.0);
    for (size_t i = 0; i < bones.size(); ++i) {
        BoneState& st = states[i];
        const std::vector<KeyFrame>* line = hasLines_ ? st.line : nullptr;
        int seg = line ? segmentAt(*line, pos, st.segment) : -1;
        // The setup pose is the data's (the bone's copy of it never changes).
        BonePose target = line ? sample(*line, pos, seg) : setup[i].pose;
        if (blending && i < blendFrom_.size()) {
            float t = (float)((head_ + 1 + blend_) / blend_);
            st.pose = lerpPose(blendFrom_[i], target, std::clamp(t, 0.0f, 1.0f));
        } else {
            st.pose = target;
        }
        int z = st.setupZ;
        if (line)
            for (int k = seg; k >= 0; --k)
                if ((*line)[(size_t)k].hasZ) {
                    z = (*line)[(size_t)k].z;
                    break;
                }
        if (z != st.z) {
            st.z = z;
            armature_->drawOrderDirty_ = true;
        }
        if (!line) continue;
        // Displays switch when a key frame naming one is entered, so a display chosen by the
        // game stays until the movement itself changes it.
        if (seg != st.segment && seg >= 0) {
            int from = seg > st.segment ? st.segment + 1 : 0;
            for (int k = seg; k >= from; --k) {
                const KeyFrame& kf = (*line)[(size_t)k];
                if (kf.hasDisplay) {
                    bones[i]->changeDisplayWithIndex(kf.display, false);
                    break;
                }
            }
        }
        st.segment = seg;
    }
}

}  // namespace qv::armature
