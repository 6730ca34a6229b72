// Input events: keys with the game's key codes and touches in design coordinates.
#pragma once
#include <vector>

#include "base/Types.h"

namespace qv {

// Engine key codes, as the game uses them.
namespace KeyCode {
constexpr int BACK = 6;
constexpr int LEFT_ARROW = 26;
constexpr int RIGHT_ARROW = 27;
constexpr int UP_ARROW = 28;
constexpr int DOWN_ARROW = 29;
constexpr int DPAD_LEFT = 159;
constexpr int DPAD_RIGHT = 160;
constexpr int DPAD_UP = 161;
constexpr int DPAD_DOWN = 162;
constexpr int DPAD_CENTER = 163;
constexpr int ENTER = 164;
}  // namespace KeyCode

class Event {
public:
    enum class Type { Keyboard, Touch };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // A listener that handled the event stops it; listeners behind it do not see it.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(int keyCode, bool pressed) : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}
    int getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    int keyCode_;
    bool pressed_;
};

class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void setTouchInfo(int id, const Vec2& location, bool begin) {
        id_ = id;
        previous_ = begin ? location : location_;
        if (begin) start_ = location;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Code c) : Event(Type::Touch), code_(c) {}
    Code getEventCode() const { return code_; }
    std::vector<Touch*> touches;

private:
    Code code_;
};

}  // namespace qv
