/*
 * Defines the message box's two shared globals and their reset.
 */
#include "screenkit/MsgboxGlobals.h"

int msgResult = 0;
int msgType = 0;

void resetMsgboxGlobals() {
    msgResult = 0;
    msgType = 0;
}
