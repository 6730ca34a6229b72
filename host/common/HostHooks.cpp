#include "screenkit/Today.h"
#include "common/HostHooks.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "app/GameApplication.h"
#include "hostcall/HostBridge.h"
#include "app/SceneRouter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "audio/sdl/SdlMixerAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "config/ConfigDump.h"
#include "config/ConfigLoader.h"
#include "common/HostPlatform.h"
#include "desktop/DesktopActivity.h"
#include "director/Director.h"
#include "hub/common/HubGlobals.h"
#include "net/HttpClient.h"
#include "scene/Scene.h"
#include "ui/WidgetDump.h"
#if __has_include("common/AssetCheck.h")
#include "common/AssetCheck.h"
#define QV_HAS_ASSET_CHECK 1
#endif

namespace {
HostOptions g_options;
std::unique_ptr<DesktopActivity> g_activity;
}  // namespace

namespace HostHooks {

void applyOptions(const HostOptions& o) {
    g_options = o;
    todayOverride = o.today;
    languageOption = o.language;
    if (o.startScene && o.startTask) {
        startFightScene = *o.startScene;
        startFightTask = *o.startTask;
    } else {
        resetSceneRouter();
    }
}

int dumpConfig() {
    // The same reading operations, in the same order, as the loading scene's first two steps.
    ConfigLoader::loadingAll();
    // Settings texts are content: a broken UTF-8 sequence is replaced rather than aborting the dump.
    const std::string text = configToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

int refuseStartFightOutside(const HostOptions& o) {
    if (!o.startScene) return 0;
    const int scenes = ConfigLoader::scenesInTaskFile();
    if (*o.startScene < scenes) return 0;
    std::fprintf(stderr, "quorvex: --start-fight: scene %d is not in the campaign (scenes 0 to %d)\n",
                 *o.startScene, scenes - 1);
    return 2;
}

int refuseUnusableSettings() {
    const std::vector<std::string> unusable = ConfigLoader::unusableSettingsFiles();
    for (const std::string& why : unusable) qv::log("cannot start: the settings file %s", why.c_str());
    return unusable.empty() ? 0 : 1;
}

int checkAssets() {
#ifdef QV_HAS_ASSET_CHECK
    return checkAllAssets(qv::FileUtils::getAssetRoot());
#else
    std::fprintf(stderr, "quorvex: --check-assets is not available in this build\n");
    return 1;
#endif
}

void startAudio(bool device) {
    if (device) {
        auto mixer = std::make_unique<qv::SdlMixerAudio>();
        if (!mixer->isOpen()) qv::log("audio: no sound device, playing silently");
        qv::AudioEngine::getInstance()->setBackend(std::move(mixer));
    } else {
        qv::AudioEngine::getInstance()->setBackend(std::make_unique<qv::SilentAudio>());
    }
}

void startHostActivity(const HostOptions& o, PlatformWindow* window) {
    int uid = 0;
    if (o.uid) {
        if (*o.uid > 0 && *o.uid <= INT_MAX)
            uid = static_cast<int>(*o.uid);
        else
            qv::log("host: --uid %lld is no account number; logging in as a guest", *o.uid);
    }
    std::string cloud = o.cloud;
    // The request paths are appended directly, so the address must end with a slash.
    if (!cloud.empty() && cloud.back() != '/') cloud += '/';
    setHostActivity(nullptr);
    // A device's activity came with the library; its login, cloud address and toasts are its own.
    if (HostActivity* platform = platformActivity()) {
        setHostActivity(platform);
        return;
    }
    g_activity = std::make_unique<DesktopActivity>(window, cloud, uid);
    setHostActivity(g_activity.get());
}

void afterFrame(PlatformWindow* window) {
    (void)window;  // the activity keeps the window it was started with
    if (g_activity) g_activity->afterFrame();
}

nlohmann::ordered_json visibleWidgets() {
    qv::Scene* s = qv::Director::getInstance()->getRunningScene();
    return s ? qv::ui::dumpVisibleWidgets(s) : nlohmann::ordered_json::array();
}

nlohmann::ordered_json visibleTexts() {
    qv::Scene* s = qv::Director::getInstance()->getRunningScene();
    return s ? qv::ui::dumpVisibleTexts(s) : nlohmann::ordered_json::array();
}

void shutdown() {
    // No completion may reach the activity after it is gone: stop the worker first.
    qv::HttpClient::getInstance()->shutdown();
    setHostActivity(nullptr);
    g_activity.reset();
    qv::AudioEngine::getInstance()->setBackend(nullptr);
}

}  // namespace HostHooks
