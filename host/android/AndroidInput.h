// Android input (android.view.KeyEvent key codes, MotionEvent actions) in the engine's terms. A
// TV remote, a game pad and a keyboard all arrive as key events; their OK and Back buttons map
// alike.
#pragma once
#include "director/Director.h"

// The engine's code for an Android key, or 0 for a key the game does not use (the activity then
// leaves it to the system, e.g. the volume keys).
int androidKeyToEngine(int androidKeyCode);

// The touch phase of a masked MotionEvent action; false for actions that are no touch phase
// (hover, scroll, ...).
bool androidTouchKind(int action, qv::InputEvent::Kind& kind);
