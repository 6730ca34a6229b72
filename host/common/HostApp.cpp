#include "common/HostApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameApplication.h"
#include "app/StateDump.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Random.h"
#include "common/HostHooks.h"
#include "common/InputScript.h"
#include "common/PlatformWindow.h"
#include "director/Director.h"
#include "scene/LabelBMFont.h"
#include "scene/Scene.h"
#include "storage/DataFolderLock.h"
#include "storage/UserDefault.h"

#ifndef QUORVEX_DEFAULT_ASSETS
#define QUORVEX_DEFAULT_ASSETS "assets"
#endif

namespace {

std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quorvex";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quorvex";
    return ".quorvex";
}

// The class name of the game screen that runs: game scenes are named after their layer.
std::string runningSceneName() {
    qv::Scene* s = qv::Director::getInstance()->getRunningScene();
    if (!s) return "";
    if (!s->getName().empty()) return s->getName();
    for (qv::Node* c : s->getChildren()) return c->getDescription();
    return s->getDescription();
}

}  // namespace

bool writeStateDump(const std::string& path) {
    nlohmann::ordered_json out;
    out["scene"] = runningSceneName();
    out["frames"] = qv::Director::getInstance()->getTotalFrames();
    out["widgets"] = HostHooks::visibleWidgets();
    StateDump::writeSections(out);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        qv::log("cannot write the state dump to %s", path.c_str());
        return false;
    }
    f << out.dump(2) << "\n";
    return (bool)f;
}

int runHost(const HostOptions& o) {
    if (!o.logFile.empty()) qv::setLogFile(o.logFile);
    qv::FileUtils::setAssetRoot(o.assets.empty() ? std::string(QUORVEX_DEFAULT_ASSETS) : o.assets);
    if (o.dumpConfig || o.checkAssets) {
        // Neither writes progress: they run beside a game on the same folder and leave it alone.
        qv::UserDefault::setDataDirectory("");
    } else {
        // One writer per data folder, taken before the store is read (loading may move files).
        const std::string dataDir = o.data.empty() ? defaultDataDir() : o.data;
        std::string lockError;
        if (!qv::DataFolderLock::acquire(dataDir, lockError)) {
            std::fprintf(stderr, "quorvex: %s\n", lockError.c_str());
            return 1;
        }
        qv::UserDefault::setDataDirectory(dataDir);
    }
    if (o.seed) qv::Random::setFixedSeed(*o.seed);
    HostHooks::applyOptions(o);

    if (o.dumpConfig) return HostHooks::dumpConfig();
    if (o.checkAssets) return HostHooks::checkAssets();

    InputScript script;
    if (!o.input.empty()) {
        std::string err;
        if (!script.load(o.input, err)) {
            std::fprintf(stderr, "quorvex: --input: %s\n", err.c_str());
            return 2;
        }
    }

    std::unique_ptr<PlatformWindow> window;
    if (!o.headless) {
        window.reset(createDesktopWindow());
        if (!window || !window->open("quorvex", 800, 480)) {
            std::fprintf(stderr, "quorvex: cannot open a window (no display?); try --headless\n");
            return 1;
        }
    }
    qv::Director* director = qv::Director::getInstance();
    director->setRenderer(window ? window->renderer() : nullptr);
    HostHooks::startAudio(!o.headless);
    HostHooks::startHostActivity(o, window.get());

    // Layout widgets draw bitmap-font text through the engine's label.
    qv::LabelBMFont::installWidgetFactory();
    auto* app = new GameApplication();
    app->applicationDidFinishLaunching();
    if (window)
        window->onBackground = [app](bool background) {
            if (background)
                app->applicationDidEnterBackground();
            else
                app->applicationWillEnterForeground();
        };

    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto frameTime = std::chrono::nanoseconds(16666667);
    long long frame = 0;
    bool quit = false;
    while (!quit) {
        if (o.frames >= 0 && frame >= o.frames) break;
        ++frame;
        for (const qv::InputEvent& e : script.eventsAt(frame)) director->queueInput(e);
        if (window && !window->pollEvents(director)) quit = true;
        if (!director->tick()) quit = true;
        HostHooks::afterFrame(window.get());
        director->render();
        if (window) {
            window->present();
            window->waitForNextFrame();
        } else if (o.realtime) {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    if (!o.dumpState.empty()) writeStateDump(o.dumpState);
    if (window && !o.screenshot.empty() && !window->saveScreenshot(o.screenshot)) {
        qv::log("cannot write the screenshot to %s", o.screenshot.c_str());
    }
    HostHooks::shutdown();
    qv::Director::reset();
    delete app;
    qv::DataFolderLock::release();
    return 0;
}
