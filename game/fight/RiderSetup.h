// The rider and the skill caster as the fight and the tutorial both set them up: the rider made,
// its animations reporting to the scene, standing at the start of the road; the caster
// ("fadazhao") that plays a skill's screen-wide cast; the batch the bike gun's shots fly in.
// The caller adds each to its own layer.
#pragma once
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "base/Types.h"

class Hero;
namespace qv {
class SpriteBatchNode;
}

class RiderSetup {
public:
    struct Handlers {
        qv::armature::MovementEventCallback movement;  // the rider's, its burst's, gun's (and aura's)
        qv::armature::FrameEventCallback frame;        // the rider's strike frames
        bool skill3Movements = true;                   // the third skill's burst reports too
    };

    // The rider at (0.282 W, 0.46 H) of the visible size, kept inside the road band.
    static Hero* makeRider(const qv::Size& visible, float roadWidth, float roadTop, const Handlers& handlers);
    // The caster, hidden until a skill plays; its movements report to `onMovement`.
    static qv::armature::Armature* makeSkillCaster(qv::armature::MovementEventCallback onMovement);
    // The batch of the bike gun's shots.
    static qv::SpriteBatchNode* makeShotBatch();
};
