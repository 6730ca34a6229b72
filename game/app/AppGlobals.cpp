/*
 * Defines the message-box hand-over values; resetting them leaves the requested language alone.
 */
#include "app/AppGlobals.h"

int msgResult = 0;
int msgType = 0;
std::string languageOption;

void resetAppGlobals() {
    msgResult = 0;
    msgType = 0;
}
