// The SDL host maps keyboards and game controllers onto the remote's key codes; a TV remote
// may arrive as either, so both tables must agree on what is OK and Back. On Android SDL gives
// the remote's Back as AC_BACK and its D-pad centre as SELECT.
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/DesktopWindow.h"
#include "event/Event.h"

namespace {

struct KeyCase {
    SDL_Scancode scancode;
    int code;
};

TEST(DesktopKeyMap, KeyboardKeysBecomeRemoteKeys) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_LEFT, qv::KeyCode::LEFT_ARROW},  {SDL_SCANCODE_RIGHT, qv::KeyCode::RIGHT_ARROW},
        {SDL_SCANCODE_UP, qv::KeyCode::UP_ARROW},      {SDL_SCANCODE_DOWN, qv::KeyCode::DOWN_ARROW},
        {SDL_SCANCODE_RETURN, qv::KeyCode::ENTER},     {SDL_SCANCODE_KP_ENTER, qv::KeyCode::ENTER},
        {SDL_SCANCODE_ESCAPE, qv::KeyCode::BACK},      {SDL_SCANCODE_BACKSPACE, qv::KeyCode::BACK},
        {SDL_SCANCODE_KP_4, qv::KeyCode::DPAD_LEFT},   {SDL_SCANCODE_KP_6, qv::KeyCode::DPAD_RIGHT},
        {SDL_SCANCODE_KP_8, qv::KeyCode::DPAD_UP},     {SDL_SCANCODE_KP_2, qv::KeyCode::DPAD_DOWN},
        {SDL_SCANCODE_KP_5, qv::KeyCode::DPAD_CENTER}, {SDL_SCANCODE_A, 0},
        {SDL_SCANCODE_AC_BACK, qv::KeyCode::BACK},     {SDL_SCANCODE_SELECT, qv::KeyCode::DPAD_CENTER},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(DesktopWindow::keyCodeForScancode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
}

TEST(DesktopKeyMap, ControllerButtonsBecomeRemoteKeys) {
    // The pad's directions share the DPAD codes with the keypad, and A matches keypad 5. Start
    // gives ENTER like Return, while B and Back both give BACK like Escape, so either device
    // reaches the same codes.
    const std::pair<int, int> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, qv::KeyCode::DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, qv::KeyCode::DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, qv::KeyCode::DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, qv::KeyCode::DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_A, qv::KeyCode::DPAD_CENTER},
        {SDL_CONTROLLER_BUTTON_B, qv::KeyCode::BACK},
        {SDL_CONTROLLER_BUTTON_BACK, qv::KeyCode::BACK},
        {SDL_CONTROLLER_BUTTON_START, qv::KeyCode::ENTER},
    };
    // A mismatch prints the button's number, where the keyboard test prints the key's name.
    for (auto [button, code] : cases) EXPECT_EQ(DesktopWindow::keyCodeForButton(button), code) << button;
}

}  // namespace
