// The player's language switch, as the hub's settings row and the title screen offer it: a press
// changes to the other language, stores the choice at once and puts it in force from the next
// screen on (the screen showing keeps its texts). The switch shows the language in use, in its own
// script, as the sound switch beside it shows its state: no screen carries the other language.
#pragma once

namespace languageswitch {

// Switches to the other language: stored, the loaders, the caches and the settings' texts.
void toOther();
// The pictures of the switch: the settings row's (plain and focused) and the title screen's.
const char* rowIcon(bool focused);
const char* titleIcon();

}  // namespace languageswitch
