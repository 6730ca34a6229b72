/*
 * Picks the remote or touch form of a hint from the last input kind, falling back on the stored
 * host answer, and derives the matching picture name.
 */
#include "screenkit/InputHint.h"

#include "hostcall/JavaCall.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"

namespace {
bool g_hostTouchScreen = false;
}

HintForm InputHint::form() {
    switch (qv::Director::getInstance()->getEventDispatcher()->lastInputKind()) {
        case qv::EventDispatcher::InputKind::Key:
            return HintForm::Remote;
        case qv::EventDispatcher::InputKind::Touch:
            return HintForm::Touch;
        case qv::EventDispatcher::InputKind::None:
            break;
    }
    // Reached only before any input; a later key or touch outweighs the host's answer.
    return g_hostTouchScreen ? HintForm::Touch : HintForm::Remote;
}

void InputHint::askHost() { g_hostTouchScreen = JavaCall::hasTouchScreen(); }

void InputHint::reset() { g_hostTouchScreen = false; }

std::string InputHint::frameName(const std::string& remoteFrame, HintForm f) {
    if (f == HintForm::Remote) return remoteFrame;
    const size_t dot = remoteFrame.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "a.b/ok" becomes
    // "a.b/ok_touch".
    if (dot == std::string::npos || remoteFrame.find('/', dot) != std::string::npos)
        return remoteFrame + "_touch";
    return remoteFrame.substr(0, dot) + "_touch" + remoteFrame.substr(dot);
}
