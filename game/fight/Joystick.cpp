/*
 * Turns touch points and direction keys into a knob position, and the knob's offset from the
 * centre into a unit direction. The position helpers only compute a point; moveKnob stores it and
 * moves the picture with it. The results rest on centre and radius, so setGeometry has to come
 * first.
 */
#include "fight/Joystick.h"

#include "event/Event.h"
#include "scene/Node.h"

void Joystick::setGeometry(const qv::Vec2& c, float r) {
    centre = c;
    radius = r;
    recentre();
}

qv::Vec2 Joystick::direction() const {
    const qv::Vec2 d = knob - centre;
    // A vector this short has no usable direction, so it is not normalised.
    if (d.length() <= 0.0001f) return qv::Vec2();
    return d.normalized();
}

void Joystick::moveKnob(const qv::Vec2& pos) {
    knob = pos;
    if (knobImage) knobImage->setPosition(pos);
}

qv::Vec2 Joystick::toStickSpace(const qv::Vec2& location) const {
    return space ? space->convertToNodeSpace(location) : location;
}

qv::Vec2 Joystick::clampToRim(const qv::Vec2& pos) const {
    if (pos.distance(centre) <= radius) return pos;
    // With centre (100, 100) and radius 50, a touch at (200, 100) gives (150, 100).
    return centre + (pos - centre).normalized() * radius;
}

qv::Vec2 Joystick::knobForKey(int keyCode) const {
    using namespace qv::KeyCode;
    switch (keyCode) {
        case LEFT_ARROW:
        case DPAD_LEFT:
            return qv::Vec2(centre.x - radius, centre.y);
        case RIGHT_ARROW:
        case DPAD_RIGHT:
            return qv::Vec2(centre.x + radius, centre.y);
        case UP_ARROW:
        case DPAD_UP:
            return qv::Vec2(centre.x, centre.y + radius);
        case DOWN_ARROW:
        case DPAD_DOWN:
            return qv::Vec2(centre.x, centre.y - radius);
        default:
            return centre;
    }
}
