// Until the SDL window lands: no desktop window.
#if !__has_include("render/sdl/SdlRenderer.h")
#include "common/PlatformWindow.h"
PlatformWindow* createDesktopWindow() { return nullptr; }
#endif
