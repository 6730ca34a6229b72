// The seams between the host loop and the rest of the program: each is one function, written
// where its subject lives (audio backends, the host activity, config dump, asset check, widget
// dump), so the loop reads in one place.
#pragma once
#include <nlohmann/json.hpp>

#include "common/HostOptions.h"

class PlatformWindow;

namespace HostHooks {
// Hands the options the game needs (cloud address, account, direct fight) to the game.
void applyOptions(const HostOptions& o);
// --dump-config: load the settings, print them, return the exit code.
int dumpConfig();
// --check-assets: load every content file, list failures, return the exit code.
int checkAssets();
// A normal start: every settings file must be there and parse, or the game would play with a
// rider of 0 hit points or fights without enemies. Names each one that fails; the exit code.
int refuseUnusableSettings();
// --start-fight of a scene the content does not have: said on standard error; the exit code.
int refuseStartFightOutside(const HostOptions& o);
// Sound device on the desktop, the recording silent backend headless.
void startAudio(bool device);
// The host activity (login screen, toasts, analytics) of this platform.
void startHostActivity(const HostOptions& o, PlatformWindow* window);
// Per-frame host work after the game's frame (toasts' timing).
void afterFrame(PlatformWindow* window);
// The visible widgets of the running scene for the state dump.
nlohmann::ordered_json visibleWidgets();
// The texts of the running scene's visible labels, front first.
nlohmann::ordered_json visibleTexts();
void shutdown();
}  // namespace HostHooks
