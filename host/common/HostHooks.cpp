#include "common/HostHooks.h"

#include <cstdio>

#include "base/Log.h"

namespace {
HostOptions g_options;
}

namespace HostHooks {

void applyOptions(const HostOptions& o) { g_options = o; }

int dumpConfig() {
    std::fprintf(stderr, "quorvex: --dump-config is not available in this build\n");
    return 1;
}

int checkAssets() {
    std::fprintf(stderr, "quorvex: --check-assets is not available in this build\n");
    return 1;
}

void startAudio(bool device) { (void)device; }
void startHostActivity(const HostOptions& o, PlatformWindow* window) {
    (void)o;
    (void)window;
}
void afterFrame(PlatformWindow* window) { (void)window; }
nlohmann::ordered_json visibleWidgets() { return nlohmann::ordered_json::array(); }
void shutdown() {}

}  // namespace HostHooks
