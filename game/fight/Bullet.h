// Bullet: an enemy projectile drawn by a skeletal animation: homing missiles with a smoke trail,
// a straight missile and a poison cloud. The fight scene creates, updates, tests and removes it.
#pragma once
#include <cstdint>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "scene/Node.h"

enum BulletType : int32_t {
    BT_NONE = 0,              // not used
    BT_GUN = 1,               // SimpleBullet, moved by the creator, dodgeable
    BT_MISSILE = 2,           // homing
    BT_MISSILE_BIG = 3,       // homing, faster
    BT_POISON = 4,            // cloud moved by the creator
    BT_GUN2 = 5,              // SimpleBullet, moved by the creator, dodgeable
    BT_MISSILE_STRAIGHT = 6,  // flies straight to the left
};

class Bullet : public qv::Node {
public:
    // A new autoreleased projectile of type 2, 3, 4 or 6 (other types: an empty bullet).
    static Bullet* create(int damage, BulletType type);

    ~Bullet() override;

    int getAttack() const { return (int)attackValue; }
    qv::Rect getRealRect() const;
    void update(float dt) override;
    void missileUpdate(float dt, bool homing);

    std::string getDescription() const override { return "Bullet"; }

    BulletType bulletType = BT_NONE;
    float attackValue = 0;
    qv::armature::Armature* armature = nullptr;  // child, retained
    qv::armature::ArmatureAnimation* animation = nullptr;
    int dodgeable = 0;           // missiles and poison cannot be dodged
    qv::Node* target = nullptr;  // the rider for missiles (not retained: the fight outlives shots)
    float speed = 0;             // pixels per frame
    float acceleration = 0;      // added to speed per second
    float turnRate = 0;          // degrees per second
    qv::Node* smoke = nullptr;   // smoke trail emitter (child), or null

private:
    Bullet() = default;
    bool init(int damage, BulletType type);
};
