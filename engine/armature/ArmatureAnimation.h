// ArmatureAnimation: plays an armature's movements. Frames advance at 60 a second times the
// speed scale times the movement's own speed, with fractional frames carried over.
//
// Timing, per engine frame, in the director's animation phase (one phase steps every running
// armature in creation order):
//   - play() takes effect at once (pose of frame 0, or the start of the blend); its START event
//     is delivered in the next animation step, which is the same engine frame when play() is
//     called before the phase (updates, timers, actions) and the next one when called from an
//     event handler or later.
//   - A movement of `duration` frames shows frames 0 .. duration-1 and lasts duration / speed
//     engine frames; a blend of B frames comes before frame 0 and adds B frames.
//   - Every frame reached during a step delivers its frame events in frame order (several per
//     step at high speed), each with its own frame index and the current frame index.
//   - A non-looping movement delivers COMPLETE in the step its last frame is reached, then stays
//     on that frame and is no longer playing; a looping one delivers LOOP_COMPLETE each time it
//     wraps to frame 0.
//   - Within a step, an armature's frame events are delivered before its movement events.
//     Handlers may play, stop, pause, remove or release the armature: events left over from a
//     movement that was replaced or stopped are dropped, and an armature that has left the
//     running scene or was released gets no further events.
// An armature that is not in the running scene, or paused as a node, does not advance.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "armature/ArmatureData.h"
#include "base/Ref.h"

namespace qv::armature {

class Armature;
class Bone;
struct BoneState;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

using MovementEventCallback =
    std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
using FrameEventCallback = std::function<void(Bone*, const std::string& frameEventName, int originFrameIndex,
                                              int currentFrameIndex)>;

class ArmatureAnimation : public Ref {
public:
    // durationTo: blend frames from the current pose (-1: the movement's own); loop: 0 plays
    // once, above 0 loops, -1 takes the movement's own setting. An unknown name does nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // By position in the file; an index out of range does nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    int getMovementCount() const;
    bool hasMovement(const std::string& movementName) const;

    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // Stops the movement where it is (pose kept, no further events); play() starts again.
    void stop();
    // Holds the movement; resume() continues it. play() clears the pause.
    void pause();
    void resume();
    // A movement is running: started, not complete, not stopped, not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }
    // The movement last started ("" before the first play).
    const std::string& getCurrentMovementID() const { return movementId_; }
    // The frame shown now (0 during a blend).
    int getCurrentFrameIndex() const;

    void setMovementEventCallFunc(MovementEventCallback cb) { movementCb_ = std::move(cb); }
    void setFrameEventCallFunc(FrameEventCallback cb) { frameCb_ = std::move(cb); }

    Armature* getArmature() const { return armature_; }

private:
    friend class Armature;
    struct PendingEvent {
        bool frameEvent;
        int bone;  // frame events: bone index
        std::string name;
        int origin, current;
        MovementEventType type;
        unsigned generation;
    };

    explicit ArmatureAnimation(Armature* armature);
    ~ArmatureAnimation() override;
    void detach();
    // One animation step of dt seconds: advance, apply the pose, then deliver the events.
    void step(float dt);
    static void runPhase(float dt);
    static void closeHoles();
    static void ensurePhase();

    void startMovement(int index, int durationTo, int loop);
    void advance(double frames, std::vector<PendingEvent>& frameEvents,
                 std::vector<PendingEvent>& movementEvents);
    void reachFrames(int upTo, std::vector<PendingEvent>& out);
    void applyPose(bool entering);
    bool canDeliver() const;
    // Asks for the lines the next step reads (the walk calls it one animation ahead).
    void prefetchStep() const;

    Armature* armature_;  // owner, not retained
    // The armature's bone states (their array never moves), for asking for them ahead of the step.
    const BoneState* states_ = nullptr;
    size_t boneCount_ = 0;
    size_t slot_ = 0;  // place in the live list (kept up to date when holes are closed)
    const MovementData* movement_ = nullptr;
    int movementIndex_ = -1;
    std::string movementId_;
    bool loop_ = false;
    int blend_ = 0;
    double head_ = 0;    // frames since frame 0 was reached (negative: blending / before frame 0)
    int nextFrame_ = 0;  // first frame whose events have not been delivered in this pass
    bool startPending_ = false;
    bool complete_ = false;
    bool stopped_ = false;
    bool paused_ = false;
    float speedScale_ = 1;
    unsigned generation_ = 0;
    std::vector<BonePose> blendFrom_;
    bool hasLines_ = false;  // the bone states hold the lines of the current movement
    MovementEventCallback movementCb_;
    FrameEventCallback frameCb_;
    std::vector<std::string> unknownLogged_;
};

}  // namespace qv::armature
