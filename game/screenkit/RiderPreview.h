// The rider as the hub's garage and weapon screen show it. It is the fight's own rider, so a
// preview never differs from the fight: the fight module installs the factory, and the hub
// reaches the rider only through this interface.
#pragma once
#include <functional>

namespace qv {
class Node;
namespace armature {
class Armature;
class ArmatureAnimation;
}  // namespace armature
}  // namespace qv

// Blade looks (one per WeaponType) and motorbike looks (one per MotoType).
enum SkinState : int {
    SKIN_DAO1 = 0,
    SKIN_DAO2 = 1,
    SKIN_DAO3 = 2,
    SKIN_MOTO1 = 3,
    SKIN_MOTO2 = 4,
    SKIN_MOTO3 = 5,
};

enum MotoGunState : int { GUN_FIRE = 0, GUN_IDLE = 1 };

class RiderPreview {
public:
    // Lets the rider go (a gun still looping falls silent with it).
    virtual ~RiderPreview() = default;

    virtual qv::Node* node() = 0;  // the rider, to add to a screen
    virtual qv::armature::Armature* riderArmature() = 0;
    virtual qv::armature::ArmatureAnimation* riderAnimation() = 0;
    virtual qv::Node* gun() = 0;  // the bike gun, or null
    virtual void setSkinState(SkinState s) = 0;
    virtual void setGunState(MotoGunState s) = 0;
};

// Installed by registerFightModule; empty before, and a screen then shows no rider.
extern std::function<RiderPreview*()> riderPreviewFactory;
