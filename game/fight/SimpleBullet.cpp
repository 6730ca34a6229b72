/*
 * Creates an enemy shot with its damage and type, and derives its hit box from the scaled picture.
 */
#include "fight/SimpleBullet.h"

#include <cmath>

#include "base/Log.h"

SimpleBullet* SimpleBullet::create(int damage, BulletType type) {
    SimpleBullet* s = new SimpleBullet();
    s->bulletType = type;
    s->attackValue = (float)damage;
    s->dodgeable = (type == BT_GUN || type == BT_GUN2) ? 1 : 0;
    s->autorelease();
    return s;
}

SimpleBullet::~SimpleBullet() { qv::log("~SimpleBullet()"); }

qv::Rect SimpleBullet::getRealRect() const {
    // The absolute value keeps the box's size positive for a mirrored sprite.
    const double W = std::fabs(getScaleX()) * getContentSize().width;
    const double H = std::fabs(getScaleY()) * getContentSize().height;
    const double x = getPositionX(), y = getPositionY();
    // A 100 by 40 picture at (200, 100) gives a box from (165, 94), 70 wide and 12 high.
    return qv::Rect((float)(x - 0.35 * W), (float)(y - 0.15 * H), (float)(0.7 * W), (float)(0.3 * H));
}
