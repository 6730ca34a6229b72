// Joystick: the fight's steering stick. Plain state (centre, radius, knob, held) with the rules
// that turn touches and direction keys into a knob position, and the knob into the rider's
// direction. The fight owns it; the controls layer moves it and the rider reads it.
#pragma once
#include "base/Types.h"

namespace qv {
class Node;
}

class Joystick {
public:
    qv::Vec2 centre;    // the base image's position
    float radius = 0;   // half the base image's width
    qv::Vec2 knob;      // current knob position, the centre while idle
    bool held = false;  // a finger or a direction key steers; the rider moves only while set

    // The knob image that follows `knob`, and the node whose space the stick lives in (the base
    // image's parent); either may be null.
    qv::Node* knobImage = nullptr;
    qv::Node* space = nullptr;

    // Sets the geometry and puts the knob back on the centre.
    void setGeometry(const qv::Vec2& c, float r);
    // Unit vector from the centre to the knob, or zero when they are within 0.0001. There is
    // no dead zone and no magnitude: any offset steers at full speed.
    qv::Vec2 direction() const;
    void moveKnob(const qv::Vec2& pos);
    void recentre() { moveKnob(centre); }
    // A screen location in the stick's own space.
    qv::Vec2 toStickSpace(const qv::Vec2& location) const;
    bool contains(const qv::Vec2& pos) const { return pos.distance(centre) <= radius; }
    // `pos`, or the point of the rim towards it when it lies outside the circle.
    qv::Vec2 clampToRim(const qv::Vec2& pos) const;
    // Where a direction key puts the knob: one radius from the centre towards the key's side;
    // the centre for any other key.
    qv::Vec2 knobForKey(int keyCode) const;
};
