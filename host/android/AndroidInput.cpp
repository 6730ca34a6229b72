#include "android/AndroidInput.h"

namespace {

struct KeyPair {
    int android;
    int engine;
};

// Android values from android.view.KeyEvent. Arrow keys of a keyboard arrive as the D-pad codes
// on Android, so the engine's arrow codes 26-29 never come from here.
constexpr KeyPair kKeys[] = {
    {4, 6},      // KEYCODE_BACK
    {111, 6},    // KEYCODE_ESCAPE (keyboards)
    {97, 6},     // KEYCODE_BUTTON_B (game pads: back)
    {21, 159},   // KEYCODE_DPAD_LEFT
    {22, 160},   // KEYCODE_DPAD_RIGHT
    {19, 161},   // KEYCODE_DPAD_UP
    {20, 162},   // KEYCODE_DPAD_DOWN
    {23, 163},   // KEYCODE_DPAD_CENTER
    {96, 163},   // KEYCODE_BUTTON_A (game pads: OK)
    {66, 164},   // KEYCODE_ENTER
    {160, 164},  // KEYCODE_NUMPAD_ENTER
};

// MotionEvent.getActionMasked() values.
constexpr int kActionDown = 0;
constexpr int kActionUp = 1;
constexpr int kActionMove = 2;
constexpr int kActionCancel = 3;
constexpr int kActionPointerDown = 5;
constexpr int kActionPointerUp = 6;

}  // namespace

int androidKeyToEngine(int androidKeyCode) {
    for (const KeyPair& k : kKeys)
        if (k.android == androidKeyCode) return k.engine;
    return 0;
}

bool androidTouchKind(int action, qv::InputEvent::Kind& kind) {
    using Kind = qv::InputEvent::Kind;
    switch (action) {
        case kActionDown:
        case kActionPointerDown:
            kind = Kind::TouchBegin;
            return true;
        case kActionMove:
            kind = Kind::TouchMove;
            return true;
        case kActionUp:
        case kActionPointerUp:
            kind = Kind::TouchEnd;
            return true;
        case kActionCancel:
            kind = Kind::TouchCancel;
            return true;
        default:
            return false;
    }
}
