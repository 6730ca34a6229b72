/*
 * Keeps one borrowed pointer, null until an activity is installed.
 */
#include "hostcall/HostBridge.h"

namespace {
HostActivity* g_activity = nullptr;
}

void setHostActivity(HostActivity* activity) { g_activity = activity; }
HostActivity* hostActivity() { return g_activity; }
