/*
 * Creates the skeletal projectiles and moves the missiles. init picks the art and the flight
 * values by type; update then runs missileUpdate for the three missile types and leaves the poison
 * cloud to its creator. getRealRect gives the hit area, which is derived from the armature's size
 * and not from the node's. Missiles take the global hero as target when they are created, so it
 * must be set by then and stay alive as long as they fly.
 */
#include "fight/Bullet.h"

#include <algorithm>
#include <cmath>

#include "fight/FightGlobals.h"
#include "fight/Hero.h"
#include "particle/ParticleSystemQuad.h"

namespace {
struct MissileLook {
    float speedScale;
    float smokeScale;
    float startSpeed;
    float acceleration;
};

// Smoke trail of a missile: a few particles that travel with the missile.
qv::Node* makeSmoke(float scale) {
    qv::ParticleSystemQuad* smoke = qv::ParticleSystemQuad::create("armature/ani_yanwu.plist");
    if (!smoke) return nullptr;
    smoke->setPositionType(qv::ParticleSystem::PositionType::GROUPED);
    smoke->setTotalParticles(5);
    smoke->setScale(scale);
    smoke->setRotation(90);
    smoke->setPosition(40, 0);
    return smoke;
}
}  // namespace

Bullet* Bullet::create(int damage, BulletType type) {
    Bullet* b = new Bullet();
    b->init(damage, type);
    b->autorelease();
    return b;
}

bool Bullet::init(int damage, BulletType type) {
    bulletType = type;
    attackValue = (float)damage;
    dodgeable = 0;
    MissileLook look{};
    bool missile = true;
    switch (type) {
        case BT_MISSILE:
            look = {1.3f, 1.6f, 3.0f, 1.0f};
            break;
        case BT_MISSILE_BIG:
            look = {1.0f, 2.0f, 5.0f, 5.0f};
            break;
        case BT_MISSILE_STRAIGHT:
            look = {1.3f, 2.0f, 3.0f, 3.0f};
            break;
        case BT_POISON:
            missile = false;
            armature = qv::armature::Armature::create("poison_lvye");
            armature->setScale(0.6f);
            break;
        default:
            return false;  // gun shots are SimpleBullets; nothing to show
    }
    if (missile) {
        armature = qv::armature::Armature::create("missile");
        // The negative scale turns the art round as well as halving it; getRealRect takes absolute
        // values because of it.
        armature->setScale(-0.5f);
        armature->getAnimation()->setSpeedScale(look.speedScale);
        target = hero;
        speed = look.startSpeed;
        acceleration = look.acceleration;
        turnRate = 180;
    }
    // This second reference, besides the parent's, keeps the pointer usable until the destructor
    // even if the child is detached earlier.
    armature->retain();  // released in the destructor
    animation = armature->getAnimation();
    animation->playWithIndex(0);
    addChild(armature);
    if (missile) {
        smoke = makeSmoke(look.smokeScale);
        if (smoke) addChild(smoke, 1);
    }
    return true;
}

Bullet::~Bullet() {
    if (armature) {
        removeChild(armature, true);
        armature->release();
        armature = nullptr;
    }
}

void Bullet::update(float dt) {
    switch (bulletType) {
        case BT_MISSILE:
        case BT_MISSILE_BIG:
            missileUpdate(dt, true);
            break;
        case BT_MISSILE_STRAIGHT:
            missileUpdate(dt, false);
            break;
        default:
            break;
    }
}

void Bullet::missileUpdate(float dt, bool homing) {
    if (!homing) {
        setPositionX(getPositionX() - speed);
    } else {
        float r = getRotation();
        if (target && armature) {
            // The vector runs from target to missile, so a missile level with the target and to
            // its right gets angle 0, which is straight left. The factor converts radians to
            // degrees and flips the sign, as node rotation is clockwise.
            const qv::Vec2 v = getPosition() - target->getPosition();
            float angle = std::atan2(v.y, v.x) * -57.29578f;
            // Targets far off the axis are approached through a compressed angle.
            if (std::fabs(angle) > 60) {
                // An angle of 100 becomes 70 and one of -120 becomes -61, so the missile doesn't
                // swing fully towards a target above, below or behind it.
                if (angle > 0)
                    angle = (angle - 60) * 0.25f + 60;
                else
                    angle = (angle + 60) / 60 - 60;
            }
            // At 60 frames per second the limit is 180 / 60 = 3 degrees, and half of the clamped
            // difference is applied, so a missile turns by at most 1.5 degrees per frame.
            const float limit = turnRate * dt;
            const float delta = std::clamp(angle - r, -limit, limit);
            r = r + delta * 0.5f;
            setRotation(r);
        }
        // The art faces left: rotation 0 flies left.
        const float a = r * -0.0174533f;
        // The angle is negated again for the counterclockwise sine: at rotation 90 the sine is -1
        // and the missile climbs.
        setPosition(getPositionX() - std::cos(a) * speed, getPositionY() - std::sin(a) * speed);
    }
    // The step itself is per call, and only the gain is scaled by dt: a big missile starts at 5
    // and moves 10 per call after one second.
    speed += acceleration * dt;
}

qv::Rect Bullet::getRealRect() const {
    if (!armature) return qv::Rect(getPositionX(), getPositionY(), 0, 0);
    const double W = std::fabs(armature->getScaleX()) * armature->getContentSize().width;
    const double H = std::fabs(armature->getScaleY()) * armature->getContentSize().height;
    const double x = getPositionX(), y = getPositionY();
    // The cloud's box reaches W to the left but only 0.5 W to the right, and 0.6 H up and down. At
    // x = 200 with W = 100 it spans 100 to 250. A missile's box is centred and much smaller than
    // its art, 0.35 W by 0.3 H.
    if (bulletType == BT_POISON)
        return qv::Rect((float)(x - W), (float)(y - 0.6 * H), (float)(1.5 * W), (float)(1.2 * H));
    return qv::Rect((float)(x - 0.175 * W), (float)(y - 0.15 * H), (float)(0.35 * W), (float)(0.3 * H));
}
