// Which form of a hint that names an input to show: the remote's ("press OK") or the touch
// screen's ("tap"). The form follows the last input used, a key or a touch; before any input it
// is the touch form only where the host reported a touch screen (asked once by the loading scene).
// A picture's touch form is the frame of the same name with "_touch" before its extension.
#pragma once
#include <string>

enum class HintForm { Remote, Touch };

class InputHint {
public:
    static HintForm form();
    // Asks the host whether the device has a touch screen and keeps the answer.
    static void askHost();
    // The host's answer back to "no touch screen" (tests, a fresh game).
    static void reset();

    // The frame of a hint picture in a form: "ui_guide_ok.png" or "ui_guide_ok_touch.png".
    static std::string frameName(const std::string& remoteFrame, HintForm f);
    static const char* formName(HintForm f) { return f == HintForm::Touch ? "touch" : "remote"; }
};
