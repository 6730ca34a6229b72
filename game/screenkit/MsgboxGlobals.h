// Hand-over globals of the message box, shared by the screens that show it and read its answer.
#pragma once

extern int msgResult;  // 1 confirmed, 2 declined, 3 reset by the caller before showing a box
extern int msgType;    // which text of msgData the box shows; 1 is the exit question

// Both back to 0 (tests, automation).
void resetMsgboxGlobals();
