// Calls from the host activity into the game. Any thread may call them: each hands its work to
// the main-thread task queue, so game state is only touched there, during a frame.
#pragma once
#include <string>

#include "hostcall/DeviceSpeed.h"  // androidVersionLow, which setVersionLow raises

// A finished login: the account and its stored snapshot ("" for an account without one, which
// plays on the local progress).
void loginSuccess(int uid, const std::string& data);
void loginOut();
// The host's sound switch: sound goes off; with flag 0 the playing music and effects stop too.
void ChangeVoice(int flag);
void setVersionLow();

// androidVersionLow back to 1.0 and the host's touch-screen answer forgotten (tests, automation).
void resetHostCallbacks();
