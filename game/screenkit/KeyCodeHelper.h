// KeyCodeHelper: classifies the engine's key codes into the remote's key classes. Menus and the
// fight both dispatch on these, never on raw numbers.
#pragma once

class KeyCodeHelper {
public:
    // Arrow keys (26-29) and D-pad directions (159-162).
    static bool isDirectionKeyCode(int keyCode);
    // D-pad centre (163) and Enter (164).
    static bool isOkKeyCode(int keyCode);
    static bool isLeftKeyCode(int keyCode);   // 26, 159
    static bool isRightKeyCode(int keyCode);  // 27, 160
    static bool isUpKeyCode(int keyCode);     // 28, 161
    static bool isDownKeyCode(int keyCode);   // 29, 162
    static bool isBackKeyCode(int keyCode);   // 6
};
