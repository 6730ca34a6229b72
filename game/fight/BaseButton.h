// BaseButton: a small two-image touch button (normal and pressed sprite frames) with press and
// release callbacks. Swallows the touches it claims.
#pragma once
#include <functional>
#include <string>

#include "scene/Node.h"

namespace qv {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace qv

class BaseButton : public qv::Node {
public:
    using Callback = std::function<void()>;
    // Null without a normal frame name. An empty pressed name gives a darkened copy of the
    // normal frame, 1.1 times its size.
    static BaseButton* create(const std::string& normalFrame, const std::string& pressedFrame,
                              Callback onDown, Callback onUp);
    ~BaseButton() override;

    void downHand();
    void upHand();
    void setTouchEnabled(bool enabled) { touchEnabled = enabled; }
    bool isTouchEnabled() const { return touchEnabled; }

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "BaseButton"; }

    // Touch handling, also used by tests.
    bool onTouchBegan(qv::Touch* touch);
    void onTouchEnded(qv::Touch* touch);

    qv::Sprite* normalSprite = nullptr;
    qv::Sprite* pressedSprite = nullptr;
    Callback onDown;
    Callback onUp;
    bool touchEnabled = true;
    qv::EventListenerTouchOneByOne* listener = nullptr;  // registered while on stage

private:
    BaseButton() = default;
    bool init(const std::string& normalFrame, const std::string& pressedFrame);
};
