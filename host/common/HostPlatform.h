// What differs between the desktop and an Android device under the one SDL host, each behind one
// small seam: where the assets and the progress live, and which host activity serves the game's
// host calls. (Input, pausing and a lost GL context arrive as SDL events on both: DesktopWindow.)
#pragma once
#include <string>

#include "common/HostOptions.h"

class HostActivity;

struct PlatformPaths {
    std::string assetRoot;  // handed to FileUtils; "" on Android: the package's own assets
    std::string dataDir;    // the preference store's folder
};

// The desktop: --assets, else the asset pack the build made; --data, else $XDG_DATA_HOME/quorvex,
// ~/.local/share/quorvex or ./.quorvex. The environment is passed in (null: unset).
PlatformPaths desktopPaths(const HostOptions& o, const char* xdgDataHome, const char* home);
// Android: the assets inside the package, the progress in the app's internal storage folder
// (SDL_AndroidGetInternalStoragePath); --data still wins where a command line exists.
PlatformPaths androidPaths(const HostOptions& o, const char* internalStorage);
// The paths of the platform this program was built for.
PlatformPaths platformPaths(const HostOptions& o);

// A host activity the platform supplies before the host starts (the JNI one, installed when the
// Android library is loaded); with none the host starts the desktop activity. Not owned.
void setPlatformActivity(HostActivity* activity);
HostActivity* platformActivity();
