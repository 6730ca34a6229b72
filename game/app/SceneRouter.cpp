#include "app/SceneRouter.h"

#include "app/PlaceholderScene.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"

std::function<qv::Scene*()> guideSceneFactory;
std::function<qv::Scene*()> hubSceneFactory;
std::function<qv::Scene*(int, int)> fightSceneFactory;
int startFightScene = -1;
int startFightTask = -1;

qv::Scene* SceneRouter::guideScene() {
    if (guideSceneFactory)
        if (qv::Scene* s = guideSceneFactory()) return s;
    return PlaceholderScene::scene("GuideScene", "下一步：新手教程");
}

qv::Scene* SceneRouter::hubScene() {
    if (hubSceneFactory)
        if (qv::Scene* s = hubSceneFactory()) return s;
    return PlaceholderScene::scene("MapScene", "下一步：主界面");
}

qv::Scene* SceneRouter::fightScene(int scene, int task) {
    // The stage selection reads the chosen motorbike before it starts a fight; until it exists,
    // every way into a fight goes through here and must do the same.
    DataManager::getMotoType();
    if (fightSceneFactory)
        if (qv::Scene* s = fightSceneFactory(scene, task)) return s;
    return PlaceholderScene::scene(
        "FightScene", "下一步：战斗 " + std::to_string(scene + 1) + "-" + std::to_string(task + 1));
}

qv::Scene* SceneRouter::nextAfterLoading() {
    if (startFightScene >= 0 && startFightTask >= 0) return fightScene(startFightScene, startFightTask);
    return guide_or_not == 1 ? guideScene() : hubScene();
}

void resetSceneRouter() {
    startFightScene = -1;
    startFightTask = -1;
}
