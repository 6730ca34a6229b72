#include "app/SceneRouter.h"

#include "screenkit/HandOver.h"
#include "hub/MapScene.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"

int startFightScene = -1;
int startFightTask = -1;

qv::Scene* SceneRouter::guideScene() {
    if (guideSceneFactory)
        if (qv::Scene* s = guideSceneFactory()) return s;
    return hubScene();  // tests that boot without the tutorial go straight to the hub
}

qv::Scene* SceneRouter::hubScene() {
    if (hubSceneFactory)
        if (qv::Scene* s = hubSceneFactory()) return s;
    return MapScene::scene();
}

qv::Scene* SceneRouter::fightScene(int scene, int task) {
    // The stage selection reads the chosen motorbike before it starts a fight; every way into a
    // fight goes through here and does the same.
    DataManager::getMotoType();
    if (fightSceneFactory)
        if (qv::Scene* s = fightSceneFactory(scene, task)) return s;
    return hubScene();
}

qv::Scene* SceneRouter::mainMenuScene() { return mainMenuSceneFactory ? mainMenuSceneFactory() : nullptr; }

qv::Scene* SceneRouter::nextAfterLoading() {
    if (startFightScene >= 0 && startFightTask >= 0) {
        // The stage selection after this fight shows its task.
        flashScene = startFightScene;
        currentLevel = startFightTask;
        return fightScene(startFightScene, startFightTask);
    }
    return guide_or_not == 1 ? guideScene() : hubScene();
}

void SceneRouter::installRoutes() {
    SceneRouteTable table;
    table.hub = &SceneRouter::hubScene;
    table.fight = &SceneRouter::fightScene;
    table.guide = &SceneRouter::guideScene;
    table.mainMenu = &SceneRouter::mainMenuScene;
    SceneRoutes::install(table);
}

void resetSceneRouter() {
    SceneRouter::installRoutes();
    startFightScene = -1;
    startFightTask = -1;
}
