/*
 * Sorts key codes into direction, OK and back classes by comparing them with the engine's
 * constants; codes outside a class give false.
 */
#include "screenkit/KeyCodeHelper.h"

#include "event/Event.h"

using namespace qv::KeyCode;

bool KeyCodeHelper::isDirectionKeyCode(int k) {
    // Each range needs its four codes to stay consecutive, with left lowest and down highest.
    return (k >= LEFT_ARROW && k <= DOWN_ARROW) || (k >= DPAD_LEFT && k <= DPAD_DOWN);
}

bool KeyCodeHelper::isOkKeyCode(int k) { return k == DPAD_CENTER || k == ENTER; }
bool KeyCodeHelper::isLeftKeyCode(int k) { return k == LEFT_ARROW || k == DPAD_LEFT; }
bool KeyCodeHelper::isRightKeyCode(int k) { return k == RIGHT_ARROW || k == DPAD_RIGHT; }
bool KeyCodeHelper::isUpKeyCode(int k) { return k == UP_ARROW || k == DPAD_UP; }
bool KeyCodeHelper::isDownKeyCode(int k) { return k == DOWN_ARROW || k == DPAD_DOWN; }
bool KeyCodeHelper::isBackKeyCode(int k) { return k == BACK; }
