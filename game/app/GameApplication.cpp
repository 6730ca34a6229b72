#include "app/GameApplication.h"

#if __has_include("audio/AudioEngine.h")
#include "audio/AudioEngine.h"
#define QV_HAS_AUDIO 1
#endif
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Scene.h"

namespace {
GameApplication* g_app = nullptr;
}

GameApplication::GameApplication() {
    // The host creates one application; a previous one is replaced.
    delete g_app;
    g_app = this;
}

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
    director->runWithScene(qv::Scene::create());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
#ifdef QV_HAS_AUDIO
    qv::AudioEngine::getInstance()->pauseBackgroundMusic();
    qv::AudioEngine::getInstance()->pauseAllEffects();
#endif
    qv::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    qv::log("applicationWillEnterForeground");
#ifdef QV_HAS_AUDIO
    qv::AudioEngine::getInstance()->resumeBackgroundMusic();
    qv::AudioEngine::getInstance()->resumeAllEffects();
#endif
    qv::Director::getInstance()->startAnimation();
}
