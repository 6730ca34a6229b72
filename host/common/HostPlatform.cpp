/*
 * Decides where the assets and the preference store live, and holds the host activity a platform
 * may supply. platformPaths picks the rules at compile time and fetches the environment;
 * desktopPaths and androidPaths compute from their arguments alone.
 */
#include "common/HostPlatform.h"

#include <cstdlib>

#include <SDL.h>

#ifndef QUORVEX_DEFAULT_ASSETS
#define QUORVEX_DEFAULT_ASSETS "assets"
#endif

namespace {
// Stays null unless a platform installs one; startHostActivity then creates a DesktopActivity.
HostActivity* g_platformActivity = nullptr;
}

PlatformPaths desktopPaths(const HostOptions& o, const char* xdgDataHome, const char* home) {
    PlatformPaths p;
    p.assetRoot = o.assets.empty() ? std::string(QUORVEX_DEFAULT_ASSETS) : o.assets;
    // An empty variable counts as unset. Otherwise an empty XDG_DATA_HOME would give "/quorvex", a
    // folder at the root of the file system.
    if (!o.data.empty())
        p.dataDir = o.data;
    else if (xdgDataHome && *xdgDataHome)
        p.dataDir = std::string(xdgDataHome) + "/quorvex";
    else if (home && *home)
        p.dataDir = std::string(home) + "/.local/share/quorvex";
    else
        p.dataDir = ".quorvex";
    return p;
}

PlatformPaths androidPaths(const HostOptions& o, const char* internalStorage) {
    PlatformPaths p;
    p.assetRoot = o.assets;  // "": relative names are the package's assets
    if (!o.data.empty())
        p.dataDir = o.data;
    else if (internalStorage && *internalStorage)
        p.dataDir = internalStorage;
    else
        p.dataDir = ".quorvex";  // the process's own folder; SDL always names one on a device
    return p;
}

PlatformPaths platformPaths(const HostOptions& o) {
#ifdef __ANDROID__
    return androidPaths(o, SDL_AndroidGetInternalStoragePath());
#else
    return desktopPaths(o, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#endif
}

void setPlatformActivity(HostActivity* activity) { g_platformActivity = activity; }
HostActivity* platformActivity() { return g_platformActivity; }
