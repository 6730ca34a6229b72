// Hand-over globals of the application: the message box's, shared by the screens that show it
// and read its answer, and the language the command line asks for.
#pragma once
#include <string>

extern int msgResult;  // 1 confirmed, 2 declined, 3 reset by the caller before showing a box
extern int msgType;    // which text of msgData the box shows; 1 is the exit question

// The language the command line asks for ("zh", "en"; "" when it names none): it wins over the
// stored choice and the host's language.
extern std::string languageOption;

// Both back to 0 (tests, automation).
void resetAppGlobals();
