// Where the game goes between scenes. The tutorial, the fight and the title screen install their
// factories (screenkit/SceneRoutes.h) when the application registers their modules; the hub is
// built here directly. Screens reach it through SceneRoutes, which installRoutes fills in.
#pragma once
#include "screenkit/SceneRoutes.h"

// --start-fight S T (development and QA): the fight to open instead of the hub; -1 when none.
extern int startFightScene;
extern int startFightTask;

class SceneRouter {
public:
    // Makes the screens' SceneRoutes answer with the functions below (start-up, and every
    // resetSceneRouter).
    static void installRoutes();
    // The next scene after loading: the requested fight, else the tutorial while it is due
    // (guide_or_not 1), else the hub. Never null.
    static qv::Scene* nextAfterLoading();
    // The tutorial; the hub when no tutorial is installed. Never null.
    static qv::Scene* guideScene();
    // MapScene::scene(), unless a test installed hubSceneFactory. Never null.
    static qv::Scene* hubScene();
    // The fight; the hub when no fight module is installed. Never null.
    static qv::Scene* fightScene(int scene, int task);
    // The title screen, or null when it is not installed (the hub then hides its Back button).
    static qv::Scene* mainMenuScene();
    static bool hasMainMenuScene() { return static_cast<bool>(mainMenuSceneFactory); }
};

// The start-fight request back to none and the routes installed (tests, automation). Factories
// are left installed.
void resetSceneRouter();
