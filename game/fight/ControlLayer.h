// ControlLayer: the fight's input layer. Turns touches inside the joystick circle and
// direction-key presses into a knob position on the fight's joystick, and from it the rider's
// direction. It is also the parent of the fight's on-screen layout.
#pragma once
#include <functional>
#include <vector>

#include "base/Types.h"
#include "scene/Scene.h"

namespace qv {
class EventListener;
class Touch;
}  // namespace qv

class Hero;
class Joystick;

// Touch points of the steering finger (design coordinates).
extern qv::Vec2 pBegin;  // where the steering touch began
extern qv::Vec2 pMove;   // last accepted position of the steering finger
extern qv::Vec2 pEnd;    // where the last touch ended

class ControlLayer : public qv::Layer {
public:
    // The stick belongs to the fight and outlives the layer's use of it.
    static ControlLayer* create(Joystick& stick);
    ~ControlLayer() override;

    // The rider told at once when the knob moves by touch or key (may be null).
    void setRider(Hero* rider) { rider_ = rider; }
    // Cuts the ties to the stick and the rider (their fight is going); input is ignored after.
    void detach() {
        stick_ = nullptr;
        rider_ = nullptr;
    }
    // Called when steering starts (the engine sound).
    std::function<void()> onSteerStart;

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
    explicit ControlLayer(Joystick& stick) : stick_(&stick) {}
    bool init();
    void tellRider();
    void steerStarted();
    Joystick* stick_;
    Hero* rider_ = nullptr;
    qv::EventListener* listener_ = nullptr;
    bool touchEnabled_ = true;
};
