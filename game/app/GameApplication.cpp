#include "app/GameApplication.h"

#include "audio/AudioEngine.h"
#include "screenkit/MsgboxGlobals.h"
#include "app/HostCallbacks.h"
#include "app/SceneRouter.h"
#include "app/SplashScene.h"
#include "hostcall/JavaCall.h"
#include "screenkit/StateDump.h"
#include "fight/FightDump.h"
#include "guide/GuideDump.h"
#include "title/MainMenuScene.h"
#include "progress/ProgressDump.h"
#include "progress/ProgressStore.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/LanguageSwitch.h"
#include "scene/Scene.h"

std::string languageOption;

namespace {
GameApplication* g_app = nullptr;

// The application shell's part of the state dump: the message-box hand-over, the speed factor
// and, while the loading scene runs, its progress.
nlohmann::ordered_json appSection() {
    nlohmann::ordered_json out;
    out["msgType"] = msgType;
    out["msgResult"] = msgResult;
    out["androidVersionLow"] = androidVersionLow;
    if (qv::Scene* s = qv::Director::getInstance()->getRunningScene())
        for (qv::Node* c : s->getChildren())
            if (auto* splash = dynamic_cast<SplashScene*>(c)) {
                // Present only while a SplashScene is a direct child of the running scene;
                // otherwise the dump has no "loading" key.
                out["loading"] = {{"counter", splash->getLoadingCounter()},
                                  {"percent", splash->getPercent()},
                                  {"loginStarted", splash->isLoginStarted()}};
            }
    return out;
}
}  // namespace

// Since a later constructor deletes the earlier instance, instances must come from new. That
// delete runs the destructor below, which nulls g_app before it is set to the new object.
GameApplication::GameApplication() {
    // The host creates one application; a previous one is replaced.
    delete g_app;
    g_app = this;
}

// The comparison keeps an instance that is no longer the current one from clearing its successor's
// pointer.
GameApplication::~GameApplication() {
    if (g_app == this) g_app = nullptr;
}

GameApplication* GameApplication::getInstance() { return g_app; }

bool GameApplication::applicationDidFinishLaunching() {
    qv::log("applicationDidFinishLaunching");
    qv::Director* director = qv::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    // Design area 800 x 480 stretched over the whole screen, both axes independently.
    director->setDesignResolution(800, 480);
    // Before the first screen and the settings are read: both come in the chosen language.
    qv::switchLanguage(
        qv::chooseLanguage(languageOption, ProgressStore::storedLanguage(), JavaCall::getLanguage()));
    StateDump::addSection("app", appSection);
    SceneRouter::installRoutes();
    registerFightModule();
    registerGuideModule();
    registerTitleModule();
    StateDump::addSection("progress", [] { return nlohmann::ordered_json(progressToJson()); });
    director->runWithScene(SplashScene::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    qv::AudioEngine::getInstance()->pauseBackgroundMusic();
    qv::AudioEngine::getInstance()->pauseAllEffects();
    qv::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    qv::log("applicationWillEnterForeground");
    qv::AudioEngine::getInstance()->resumeBackgroundMusic();
    qv::AudioEngine::getInstance()->resumeAllEffects();
    qv::Director::getInstance()->startAnimation();
}
