/*
 * Brings the engine and the game's globals to a known state, then lets a test drive the game frame
 * by frame and read back what it shows and logs. prepare() has to come before boot(), which
 * creates the application and launches it. Input calls only queue events, so nothing reacts until
 * frame() ticks the director. frameNo counts those ticks and stamps each captured log line, which
 * lets a test say when something happened.
 */
#include "scene/LanguageSwitch.h"
#include "game/app/BootFixture.h"

#include "screenkit/MsgboxGlobals.h"
#include "hostcall/HostBridge.h"
#include "app/HostCallbacks.h"
#include "screenkit/MsgboxLayer.h"
#include "app/SceneRouter.h"
#include "app/SplashScene.h"
#include "audio/AudioEngine.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "scene/SpriteFrameCache.h"
#include "director/TaskQueue.h"
#include "hub/common/HubGlobals.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "storage/UserDefault.h"

void BootFixture::SetUp() { prepare(); }

void BootFixture::prepare() {
    qv::Director::reset();
    qv::TaskQueue::clear();
    resetProgressData();
    resetMsgboxGlobals();
    resetHostCallbacks();
    resetNetworkHelper();
    resetSceneRouter();
    resetHubGlobals();
    // What an earlier test loaded must not hide what this one fails to load.
    qv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    for (std::string& t : msgData) t.clear();
    qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
    // Chinese unless a test asks for another language.
    languageOption.clear();
    qv::switchLanguage(qv::Language::Chinese);
    qv::UserDefault::setDataDirectory(data.path());
    qv::AudioEngine::getInstance()->setBackend(nullptr);
    qv::setLogToStderr(false);
    setHostActivity(&host);
    // The frame number is read when a line arrives, so lines written during boot() carry 0. The
    // callback holds this fixture's address, so TearDown() has to remove it.
    sink = qv::addLogSink([this](const std::string& line) { logLines.emplace_back(frameNo, line); });
    prepared = true;
}

void BootFixture::boot() {
    app = std::make_unique<GameApplication>();
    app->applicationDidFinishLaunching();
}

// The scene and the queued tasks go before the application. The host is a member of this fixture,
// so its pointer is withdrawn before the object dies.
void BootFixture::TearDown() {
    qv::Director::reset();
    qv::TaskQueue::clear();
    app.reset();
    setHostActivity(nullptr);
    if (sink >= 0) qv::removeLogSink(sink);
    qv::setLogToStderr(true);
}

bool BootFixture::frame() {
    // Counted before the tick, so lines logged during the first tick carry 1.
    ++frameNo;
    return qv::Director::getInstance()->tick();
}

void BootFixture::press(int keyCode) {
    // Both events are queued before any frame runs.
    qv::InputEvent down{qv::InputEvent::Kind::KeyDown, keyCode, 0, {}};
    qv::InputEvent up{qv::InputEvent::Kind::KeyUp, keyCode, 0, {}};
    qv::Director::getInstance()->queueInput(down);
    qv::Director::getInstance()->queueInput(up);
}

void BootFixture::keyDown(int keyCode) {
    qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::KeyDown, keyCode, 0, {}});
}

void BootFixture::keyUp(int keyCode) {
    qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::KeyUp, keyCode, 0, {}});
}

void BootFixture::pastKeyGuard() {
    for (int i = 0; i < kKeyGuardFrames; ++i) frame();
}

void BootFixture::touch(float x, float y) {
    qv::InputEvent b{qv::InputEvent::Kind::TouchBegin, 0, 0, qv::Vec2(x, y)};
    qv::InputEvent e{qv::InputEvent::Kind::TouchEnd, 0, 0, qv::Vec2(x, y)};
    qv::Director::getInstance()->queueInput(b);
    qv::Director::getInstance()->queueInput(e);
}

std::string BootFixture::sceneName() const {
    qv::Scene* s = qv::Director::getInstance()->getRunningScene();
    return s ? s->getName() : "";
}

SplashScene* BootFixture::splash() const {
    qv::Scene* s = qv::Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    // Looks at direct children of the scene only and returns the first match.
    for (qv::Node* c : s->getChildren())
        if (auto* l = dynamic_cast<SplashScene*>(c)) return l;
    return nullptr;
}

std::vector<MsgboxLayer*> BootFixture::boxes() const {
    std::vector<MsgboxLayer*> out;
    // Without a running scene the list stays empty.
    if (qv::Scene* s = qv::Director::getInstance()->getRunningScene())
        for (qv::Node* c : s->getChildren())
            if (auto* b = dynamic_cast<MsgboxLayer*>(c)) out.push_back(b);
    return out;
}

std::vector<int> BootFixture::framesLogging(const std::string& text) const {
    std::vector<int> out;
    // Gives one entry per matching line in the order logged, so a frame with two matches appears
    // twice.
    for (const auto& [f, line] : logLines)
        if (line.find(text) != std::string::npos) out.push_back(f);
    return out;
}
