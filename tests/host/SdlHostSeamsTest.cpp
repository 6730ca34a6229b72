// The seams under which the one SDL host runs on the desktop and on a device: the asset source
// (SDL_RWops, which reads an Android package's assets), the platform's folders, the host activity
// a platform supplies, and the SDL events a device sends (Back as AC_BACK, the D-pad centre as
// SELECT, fingers, trips to the background, a lost GL context). The game is played through them
// here on the desktop; the window cases need a display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include <SDL.h>

#include "app/GameApplication.h"
#include "hostcall/HostBridge.h"
#include "hostcall/RecordingHostActivity.h"
#include "audio/AudioEngine.h"
#include "base/FileSource.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "common/HostApp.h"
#include "common/HostHooks.h"
#include "common/HostPlatform.h"
#include "common/SdlFileSource.h"
#include "desktop/DesktopWindow.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "scene/TextureCache.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"

namespace {

// Reads the bytes unchanged, line ends and spaces included. A file that cannot be opened gives an
// empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// ---- the asset source ----

TEST(SdlFileSource, ReadsFilesAndRefusesWhatIsNoFile) {
    testsupport::TempDir dir;
    const std::string file = dir.path() + "/a.txt", fifo = dir.path() + "/fifo", big = dir.path() + "/big";
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before the source reads it.
    std::ofstream(file, std::ios::binary) << "hello\n";
    std::ofstream(big, std::ios::binary) << std::string(100, 'x');
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        // Kept apart from the error because the two can differ: a file over the cap exists, yet
        // reading it is refused.
        bool exists;
        const char* error;  // "" for a file read whole
    };
    const Case cases[] = {
        {"a file", file, true, ""},
        {"a missing file", dir.path() + "/none", false, "No such file"},
        {"a folder", dir.path(), false, "folder"},
        {"a FIFO (never opened, so never waited on)", fifo, false, "FIFO"},
        {"a file over the cap", big, true, "larger than 64 bytes"},
    };
    SdlFileSource source;
    for (const Case& c : cases) {
        EXPECT_EQ(source.exists(c.path), c.exists) << c.what;
        std::string error;
        // With a cap of 64 bytes the 6 bytes of a.txt fit and the 100 of the big file do not. A
        // refusal must return no text at all, not the first 64 bytes.
        const std::optional<std::string> text = source.read(c.path, 64, error);
        if (*c.error == 0) {
            EXPECT_EQ(text, std::optional<std::string>("hello\n")) << c.what;
        } else {
            EXPECT_FALSE(text) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
}

// The engine's asset calls go through the installed source; uninstalling puts the file system back.
TEST(SdlFileSource, CarriesTheEnginesAssetReads) {
    // The asset root is shared by the whole process, so the old one is put back at the end for the
    // tests that follow.
    const std::string previous = qv::FileUtils::getAssetRoot();
    qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
    // Counts each read and then lets the real source do it, so the engine still gets true content.
    struct Counting : SdlFileSource {
        int reads = 0;
        std::optional<std::string> read(const std::string& p, size_t max, std::string& e) override {
            ++reads;
            return SdlFileSource::read(p, max, e);
        }
    };
    // install() takes the ownership, so a plain pointer is kept for looking at the counter. It
    // must not be used once another source is installed.
    auto owned = std::make_unique<Counting>();
    Counting* counting = owned.get();
    qv::FileSource::install(std::move(owned));
    const std::optional<std::string> hero = qv::FileUtils::readAsset("setting/hero.xml");
    EXPECT_EQ(counting->reads, 1);
    EXPECT_EQ(hero, std::optional<std::string>(slurp(std::string(QUORVEX_ASSET_DIR) + "/setting/hero.xml")));
    EXPECT_FALSE(qv::FileUtils::readAsset("../CMakeCache.txt")) << "a name outside the root is refused first";
    // The count has not moved, which shows that the name was refused before the source was asked.
    EXPECT_EQ(counting->reads, 1);
    qv::FileSource::install(nullptr);
    EXPECT_NE(dynamic_cast<qv::PosixFileSource*>(&qv::FileSource::get()), nullptr);
    qv::FileUtils::setAssetRoot(previous);
}

// ---- the platform's folders and activity ----

TEST(HostPlatform, FoldersOfEachPlatform) {
    HostOptions given;
    given.assets = "/pack";
    given.data = "/saves";
    const HostOptions none;
    struct Case {
        const char* what;
        PlatformPaths paths;
        std::string assets, data;
    };
    // The order of choice for the data folder is --data, then XDG with /quorvex added, then HOME
    // with .local/share/quorvex, then .quorvex in the working directory. An empty XDG value counts
    // like an unset one. On Android the asset root stays empty because SDL opens relative names
    // from the package itself.
    const Case cases[] = {
        {"desktop, both given", desktopPaths(given, "/xdg", "/home/p"), "/pack", "/saves"},
        {"desktop, XDG", desktopPaths(none, "/xdg", "/home/p"), QUORVEX_ASSET_DIR, "/xdg/quorvex"},
        {"desktop, HOME", desktopPaths(none, "", "/home/p"), QUORVEX_ASSET_DIR,
         "/home/p/.local/share/quorvex"},
        {"desktop, neither", desktopPaths(none, nullptr, nullptr), QUORVEX_ASSET_DIR, ".quorvex"},
        {"android", androidPaths(none, "/data/user/0/com.nuv.tavk/files"), "",
         "/data/user/0/com.nuv.tavk/files"},
        {"android, --data", androidPaths(given, "/data/user/0/com.nuv.tavk/files"), "/pack", "/saves"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.paths.assetRoot, c.assets) << c.what;
        EXPECT_EQ(c.paths.dataDir, c.data) << c.what;
    }
}

TEST(HostPlatform, TheHostKeepsTheActivityThePlatformSupplied) {
    // The activity lives on this test's stack and is registered by address, so it has to be
    // unregistered before the test returns.
    RecordingHostActivity device;
    setPlatformActivity(&device);
    HostHooks::startHostActivity(HostOptions{}, nullptr);
    EXPECT_EQ(hostActivity(), &device);
    HostHooks::shutdown();
    EXPECT_EQ(hostActivity(), nullptr);
    setPlatformActivity(nullptr);
    // With no activity supplied the host must make one of its own; the cast below tells it from
    // the recording one.
    HostHooks::startHostActivity(HostOptions{}, nullptr);
    EXPECT_NE(hostActivity(), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingHostActivity*>(hostActivity()), nullptr) << "the desktop's own activity";
    HostHooks::shutdown();
}

// ---- the game through the SDL host's window ----

class SdlHostGame : public ::testing::Test {
protected:
    // The order matters: the log sink, the counting source and the data folder are in place before
    // the application launches, so that its first reads and lines are caught and no earlier
    // progress is found. The window opens before the director is given its renderer.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the SDL host's window cannot open";
        // Held for the whole program, so that closing a window does not unload the GL driver, whose
        // process-lifetime allocations the leak checker could then no longer name (and pass by).
        static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        qv::Director::reset();
        qv::setLogToStderr(false);
        // The sink refers to this fixture, so TearDown has to remove it before the fixture is
        // gone.
        sink = qv::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        previousRoot = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        auto counting = std::make_unique<CountingSource>();
        source = counting.get();
        qv::FileSource::install(std::move(counting));
        qv::UserDefault::setDataDirectory(data.path());
        window = std::make_unique<DesktopWindow>();
        ASSERT_TRUE(window->open("quorvex", 800, 480)) << window->openError();
        qv::Director::getInstance()->setRenderer(window->renderer());
        HostHooks::startAudio(false);
        HostHooks::startHostActivity(HostOptions{}, window.get());
        app = std::make_unique<GameApplication>();
        app->applicationDidFinishLaunching();
        // As the host loop wires it.
        window->onBackground = [this](bool background) {
            if (background)
                app->applicationDidEnterBackground();
            else
                app->applicationWillEnterForeground();
        };
    }
    void TearDown() override {
        // gtest calls TearDown after a skipped SetUp too; without a window nothing has been
        // launched that needs closing.
        if (!window) return;
        if (keys) qv::Director::getInstance()->getEventDispatcher()->removeEventListener(keys);
        // The host's activity was given the window, and the textures were uploaded through its
        // renderer, so all of them go before the window does. The file source and the asset root
        // are put back last, when no game is left to read through them.
        HostHooks::shutdown();
        qv::Director::reset();
        qv::TextureCache::purge();
        app.reset();
        window.reset();
        qv::FileSource::install(nullptr);
        qv::FileUtils::setAssetRoot(previousRoot);
        qv::removeLogSink(sink);
        qv::setLogToStderr(true);
    }

    // One frame as the host loop runs it.
    void frame() {
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // line.
        qv::Director* director = qv::Director::getInstance();
        ASSERT_TRUE(window->pollEvents(director));
        director->tick();
        HostHooks::afterFrame(window.get());
        director->render();
        window->present();
    }
    // SDL_PushEvent wants a pointer it may write to, hence the copy. It returns 1 when the event
    // was queued, 0 when a filter dropped it and a negative number on an error.
    void push(const SDL_Event& e) {
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    // Queues press and release together, so a single frame() delivers both. Only the scancode is
    // filled in, so the host has to recognise the key by that.
    void pushKey(SDL_Scancode sc) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = sc;
            push(e);
        }
    }
    void pushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }
    // The keys the game's dispatcher hands its listeners, seen ahead of them.
    void watchKeys() {
        // A negative priority is served before the listeners of the scene, so the game cannot
        // swallow the key first.
        keys = qv::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, qv::Event*) { released.push_back(code); };
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1);
    }
    // Draws without a tick, so the game's state does not move. The pixels are read before
    // present(), since the content of the back buffer is undefined after the swap.
    std::vector<uint8_t> pixels() {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        qv::Director::getInstance()->render();
        EXPECT_TRUE(window->renderer()->readPixels(w, h, rgba));
        window->present();
        return rgba;
    }

    struct CountingSource : SdlFileSource {
        int reads = 0;
        std::optional<std::string> read(const std::string& p, size_t max, std::string& e) override {
            ++reads;
            return SdlFileSource::read(p, max, e);
        }
    };
    // Declared before the window and the application, so it is destroyed after them and the folder
    // lasts as long as they might write to it.
    testsupport::TempDir data;
    std::string previousRoot;
    // Owned by the installed file source; not to be used after TearDown installs another.
    CountingSource* source = nullptr;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<GameApplication> app;
    qv::EventListenerKeyboard* keys = nullptr;
    std::vector<int> released;
    std::vector<std::string> logLines;
    int sink = -1;
};

TEST_F(SdlHostGame, LoadsItsAssetsThroughTheSdlSourceAndLeavesTheLoadingScene) {
    frame();
    // The first scene's name is taken from the game itself, so the test does not depend on how it
    // is spelled.
    const std::string loading = stateDump()["scene"];
    // The limit of 600 frames turns a loading that never ends into a failure instead of a hang.
    for (int i = 0; i < 600 && stateDump()["scene"] == loading; ++i) frame();
    EXPECT_NE(stateDump()["scene"], loading) << "the game got past loading";
    EXPECT_GE(source->reads, 50) << "the settings, layouts and pictures are read through SDL_RWops";
    EXPECT_FALSE(qv::FileUtils::exists("no/such/file.png"));
}

TEST_F(SdlHostGame, TheRemotesBackAndCentreReachTheGameAsBackAndOk) {
    frame();
    watchKeys();
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_AC_BACK, 6},
        {SDL_SCANCODE_SELECT, 163},
    };
    for (auto [scancode, code] : cases) {
        // Cleared for each key, and the whole list is compared, so a second release or an extra
        // code fails as well.
        released.clear();
        pushKey(scancode);
        frame();
        EXPECT_EQ(released, std::vector<int>{code}) << SDL_GetScancodeName(scancode);
    }
}

TEST_F(SdlHostGame, TwoFingersAreTwoTouchesAndTheMouseCopyOfAFingerIsDropped) {
    frame();
    std::vector<std::pair<int, qv::Vec2>> began;
    auto* touches = qv::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [&](const std::vector<qv::Touch*>& ts, qv::Event*) {
        for (qv::Touch* t : ts) began.emplace_back(t->getId(), t->getLocation());
    };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    // The touch numbers follow the order of arrival, not SDL's ids: 9001 becomes touch 0 and 42
    // becomes touch 1.
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f);
    // SDL can send a mouse event for a finger as well, marked with SDL_TOUCH_MOUSEID. If the host
    // let it through, a third touch would begin and the count below would be 3.
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    push(mouse);
    frame();
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0].first, 0);
    EXPECT_EQ(began[1].first, 1);
    // Window fractions onto 800 x 480 design units, y up.
    EXPECT_NEAR(began[0].second.x, 200, 1);
    EXPECT_NEAR(began[0].second.y, 240, 1);
    // 0.75 of 800 is 600. SDL measures y from the top, so 0.25 down is 0.75 up, and 0.75 of 480 is
    // 360.
    EXPECT_NEAR(began[1].second.x, 600, 1);
    EXPECT_NEAR(began[1].second.y, 360, 1);
    // The first finger lifts; the next one down takes its free number.
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    // Finger 42 still holds number 1, so the new finger gets 0, not 2.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(began.size(), 3u);
    EXPECT_EQ(began[2].first, 0);
    qv::Director::getInstance()->getEventDispatcher()->removeEventListener(touches);
}

TEST_F(SdlHostGame, ABackgroundTripPausesTheFramesUntilTheActivityIsBack) {
    for (int i = 0; i < 5; ++i) frame();
    qv::Director* director = qv::Director::getInstance();
    pushType(SDL_APP_WILLENTERBACKGROUND);
    frame();
    EXPECT_FALSE(director->isAnimating());
    // Read after the frame that handled the event, so only frames that run while paused could
    // raise it.
    const long long paused = director->getTotalFrames();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(director->getTotalFrames(), paused) << "no frame runs in the background";
    pushType(SDL_APP_DIDENTERFOREGROUND);
    frame();
    EXPECT_TRUE(director->isAnimating());
    frame();
    EXPECT_GT(director->getTotalFrames(), paused);
}

// A lost GL context: the renderer's device is made again and every texture uploaded again, so the
// same state draws the same frame.
TEST_F(SdlHostGame, ALostContextGetsANewDeviceThatDrawsTheSameFrame) {
    // Lets the game run until there are pictures on the screen to compare.
    for (int i = 0; i < 90; ++i) frame();
    pushType(SDL_APP_WILLENTERBACKGROUND);  // holds the game still between the two frames
    frame();
    const std::vector<uint8_t> before = pixels();
    std::set<uint32_t> colours;
    // Looks at every 97th pixel, four bytes each, and ignores alpha: about 3959 samples of an 800
    // by 480 picture. More than three colours rule out a blank frame, which would equal another
    // blank one and prove nothing.
    for (size_t i = 0; i + 3 < before.size(); i += 4 * 97)
        colours.insert((uint32_t)before[i] << 16 | (uint32_t)before[i + 1] << 8 | before[i + 2]);
    ASSERT_GT(colours.size(), 3u) << "the frame shows pictures";
    pushType(SDL_RENDER_DEVICE_RESET);
    // The game is still paused from the trip above, so this frame handles the reset without moving
    // the state that is compared.
    frame();
    EXPECT_EQ(window->rendererResets(), 1);
    EXPECT_NE(static_cast<qv::SdlRenderer*>(window->renderer())->device(), nullptr);
    // The director was handed this pointer once, in SetUp; a replaced renderer would leave it with
    // the old one.
    EXPECT_EQ(qv::Director::getInstance()->getRenderer(), window->renderer())
        << "the same renderer, a new device";
    EXPECT_EQ(pixels(), before);
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find("another renderer"), std::string::npos) << line;
}

}  // namespace
