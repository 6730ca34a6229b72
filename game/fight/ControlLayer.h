// ControlLayer: the fight's input layer. Turns touches inside the joystick circle and
// direction-key presses into a knob position, and from it the rider's direction. It is also the
// parent of the fight's on-screen layout. The joystick state itself lives in the fight scene.
#pragma once
#include <vector>

#include "base/Types.h"
#include "scene/Scene.h"

namespace qv {
class EventListener;
class Touch;
}  // namespace qv

// Touch points of the steering finger (design coordinates).
extern qv::Vec2 pBegin;  // where the steering touch began
extern qv::Vec2 pMove;   // last accepted position of the steering finger
extern qv::Vec2 pEnd;    // where the last touch ended

class ControlLayer : public qv::Layer {
public:
    static ControlLayer* create();
    ~ControlLayer() override;

    // Direction keys only (the fight scene filters).
    void pressedKeyCode(int keyCode);
    void releaseKeyCode(int keyCode);

    void onTouchesBegan(const std::vector<qv::Touch*>& touches);
    void onTouchesMoved(const std::vector<qv::Touch*>& touches);
    void onTouchesEnded(const std::vector<qv::Touch*>& touches);

    // Switches the layer's touch listener on or off (the fight's touch lock).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    std::string getDescription() const override { return "ControlLayer"; }

    bool keyHeld = false;  // a direction key is down

private:
    ControlLayer() = default;
    bool init();
    // A touch location in the joystick's own coordinates (those of the base image's parent).
    qv::Vec2 toJoystickSpace(const qv::Vec2& location) const;
    void moveKnob(const qv::Vec2& pos);
    qv::EventListener* listener_ = nullptr;
    bool touchEnabled_ = true;
};
