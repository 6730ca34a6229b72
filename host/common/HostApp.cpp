#include "common/HostApp.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameApplication.h"
#include "base/FileSource.h"
#include "screenkit/StateDump.h"
#include "base/FileUtils.h"
#include "base/Language.h"
#include "base/Log.h"
#include "base/Random.h"
#include "common/ControlChannel.h"
#include "common/HostHooks.h"
#include "common/HostPlatform.h"
#include "common/InputScript.h"
#include "common/PlatformWindow.h"
#include "common/SdlFileSource.h"
#include "common/SessionRecorder.h"
#include "director/Director.h"
#include "scene/LabelBMFont.h"
#include "scene/Scene.h"
#include "storage/DataFolderLock.h"
#include "storage/UserDefault.h"

namespace {

// The class name of the game screen that runs: game scenes are named after their layer.
std::string runningSceneName() {
    qv::Scene* s = qv::Director::getInstance()->getRunningScene();
    if (!s) return "";
    if (!s->getName().empty()) return s->getName();
    for (qv::Node* c : s->getChildren()) return c->getDescription();
    return s->getDescription();
}

// The seed of a recorded session run without --seed: the wall clock, in a range every
// platform's long holds.
long clockSeed() {
    using namespace std::chrono;
    return (long)(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 2147483647);
}

// The local date as the game reads it ("%04d%02d%02d").
std::string sessionDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

// One frame of the program: scripted input, device input, the game's frame, drawing, pacing.
class HostLoop {
public:
    HostLoop(const HostOptions& o, const InputScript& script, PlatformWindow* window,
             SessionRecorder& recorder)
        : o_(o), script_(script), window_(window), recorder_(recorder), next_(clock::now()) {}

    // False when no frame ran: the frame limit is reached, the window closed or the game ended.
    bool runFrame() {
        if (ended_ || (o_.frames >= 0 && frame_ >= o_.frames)) return false;
        qv::Director* director = qv::Director::getInstance();
        ++frame_;
        recorder_.setFrame(frame_);
        for (const qv::InputEvent& e : script_.eventsAt(frame_)) director->queueInput(e);
        if (window_ && !window_->pollEvents(director)) ended_ = true;
        if (!director->tick()) ended_ = true;
        HostHooks::afterFrame(window_);
        director->render();
        if (window_) {
            window_->present();
            window_->waitForNextFrame();
        } else if (o_.realtime) {
            next_ += std::chrono::nanoseconds(16666667);
            std::this_thread::sleep_until(next_);
        }
        return true;
    }
    long long frame() const { return frame_; }

private:
    using clock = std::chrono::steady_clock;
    const HostOptions& o_;
    const InputScript& script_;
    PlatformWindow* window_;
    SessionRecorder& recorder_;
    clock::time_point next_;
    long long frame_ = 0;
    bool ended_ = false;
};

// The control channel drives the same loop as a scripted run, so both give the same game.
class HostControl : public ControlTarget {
public:
    explicit HostControl(HostLoop& loop) : loop_(loop) {}
    bool runFrame() override { return loop_.runFrame(); }
    long long frame() const override { return loop_.frame(); }
    void queue(const qv::InputEvent& e) override { qv::Director::getInstance()->queueInput(e); }
    nlohmann::ordered_json state() override { return stateDump(); }

private:
    HostLoop& loop_;
};

}  // namespace

nlohmann::ordered_json stateDump() {
    nlohmann::ordered_json out;
    out["scene"] = runningSceneName();
    out["frames"] = qv::Director::getInstance()->getTotalFrames();
    out["widgets"] = HostHooks::visibleWidgets();
    out["language"] = qv::languageCode(qv::currentLanguage());
    out["texts"] = HostHooks::visibleTexts();
    StateDump::writeSections(out);
    return out;
}

bool writeStateDump(const std::string& path) {
    const nlohmann::ordered_json out = stateDump();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        qv::log("cannot write the state dump to %s", path.c_str());
        return false;
    }
    f << out.dump(2) << "\n";
    return (bool)f;
}

int runHost(const HostOptions& o) {
    // The control channel owns standard output: anything else that prints there (a library, a
    // stray diagnostic) is sent to standard error instead, so it cannot corrupt the answers.
    std::FILE* channelOut = nullptr;
    if (o.control) {
        // A client that goes away must not kill the game before it writes its files on exit.
        std::signal(SIGPIPE, SIG_IGN);
        std::fflush(stdout);
        const int fd = ::dup(STDOUT_FILENO);
        if (fd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0 || !(channelOut = ::fdopen(fd, "w"))) {
            std::fprintf(stderr, "quorvex: --control: cannot set up standard output\n");
            return 1;
        }
    }
    struct ChannelCloser {
        std::FILE*& f;
        ~ChannelCloser() {
            if (f) std::fclose(f);
        }
    } channelCloser{channelOut};

    if (!o.logFile.empty()) qv::setLogFile(o.logFile);
    const PlatformPaths paths = platformPaths(o);
    // Assets are read through SDL on every platform, so the desktop reads them as a device does.
    qv::FileSource::install(std::make_unique<SdlFileSource>());
    struct SourceRestorer {
        ~SourceRestorer() { qv::FileSource::install(nullptr); }
    } sourceRestorer;
    qv::FileUtils::setAssetRoot(paths.assetRoot);
    if (o.dumpConfig || o.checkAssets) {
        // Neither writes progress: they run beside a game on the same folder and leave it alone.
        qv::UserDefault::setDataDirectory("");
    } else {
        // One writer per data folder, taken before the store is read (loading may move files).
        const std::string& dataDir = paths.dataDir;
        std::string lockError;
        if (!qv::DataFolderLock::acquire(dataDir, lockError)) {
            if (!qv::DataFolderLock::isReadOnly(dataDir)) {
                std::fprintf(stderr, "quorvex: %s\n", lockError.c_str());
                return 1;
            }
            // Nothing can be saved there, so no copy can overwrite another's saves: play on with
            // the progress in memory (the game tells the player it is not kept).
            qv::log("the data folder %s cannot be written; the progress is kept in memory only",
                    dataDir.c_str());
        }
        qv::UserDefault::setDataDirectory(dataDir);
    }
    std::optional<long> seed = o.seed;
    if (seed) qv::Random::setFixedSeed(*seed);

    InputScript script;
    HostOptions game = o;
    if (!o.input.empty() && !o.dumpConfig && !o.checkAssets) {
        std::string err;
        if (!script.load(o.input, err)) {
            std::fprintf(stderr, "quorvex: --input: %s\n", err.c_str());
            return 2;
        }
        // A recorded session names its seed and date; the command line still wins.
        if (!seed && script.seed()) {
            seed = script.seed();
            qv::Random::setFixedSeed(*seed);
        }
        if (game.today.empty()) game.today = script.today();
    }
    HostHooks::applyOptions(game);

    if (o.dumpConfig) return HostHooks::dumpConfig();
    if (o.checkAssets) return HostHooks::checkAssets();
    if (const int refused = HostHooks::refuseUnusableSettings(); refused != 0) return refused;
    if (const int refused = HostHooks::refuseStartFightOutside(game); refused != 0) return refused;

    // A recorded session runs on one seed, so that every fight of it can be replayed.
    SessionRecorder recorder;
    if (!o.record.empty()) {
        if (!seed) {
            seed = clockSeed();
            qv::Random::setFixedSeed(*seed);
        }
        std::string err;
        if (!recorder.open(o.record, *seed, game.today.empty() ? sessionDate() : game.today, err)) {
            std::fprintf(stderr, "quorvex: --record: %s\n", err.c_str());
            return 2;
        }
    }

    std::unique_ptr<PlatformWindow> window;
    if (!o.headless) {
        window.reset(createDesktopWindow());
        if (!window || !window->open("quorvex", 800, 480)) {
            const std::string why = window ? window->openError() : "";
            std::fprintf(stderr,
                         "quorvex: cannot open a window: %s; run with --headless to run without a window, or "
                         "set SDL_VIDEODRIVER=offscreen to draw off screen\n",
                         why.empty() ? "no display?" : why.c_str());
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

    recorder.attach();
    HostLoop loop(o, script, window.get(), recorder);
    if (channelOut) {
        HostControl target(loop);
        ControlChannel channel(target);
        channel.serve(stdin, channelOut);
    } else {
        while (loop.runFrame()) {
        }
    }
    if (!o.dumpState.empty()) writeStateDump(o.dumpState);
    if (window && !o.screenshot.empty() && !window->saveScreenshot(o.screenshot)) {
        qv::log("cannot write the screenshot to %s", o.screenshot.c_str());
    }
    recorder.close();
    HostHooks::shutdown();
    qv::Director::reset();
    delete app;
    qv::DataFolderLock::release();
    return 0;
}
