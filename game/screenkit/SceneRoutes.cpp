/*
 * Passes each scene request to a function pointer in g_table, the copy of the table given to
 * install. The factories are only stored here; no request reads them directly. A null hub, fight
 * or guide pointer gives a logged empty scene.
 */
#include "screenkit/SceneRoutes.h"

#include "base/Log.h"
#include "scene/Scene.h"

std::function<qv::Scene*()> guideSceneFactory;
std::function<qv::Scene*()> hubSceneFactory;
std::function<qv::Scene*(int, int)> fightSceneFactory;
std::function<qv::Scene*()> mainMenuSceneFactory;

namespace {
SceneRouteTable g_table;

qv::Scene* unrouted(const char* what) {
    qv::log("SceneRoutes: no router installed, %s is an empty scene", what);
    return qv::Scene::create();
}
}  // namespace

void SceneRoutes::install(const SceneRouteTable& table) { g_table = table; }

qv::Scene* SceneRoutes::hubScene() { return g_table.hub ? g_table.hub() : unrouted("the hub"); }

qv::Scene* SceneRoutes::fightScene(int scene, int task) {
    return g_table.fight ? g_table.fight(scene, task) : unrouted("the fight");
}

qv::Scene* SceneRoutes::guideScene() { return g_table.guide ? g_table.guide() : unrouted("the tutorial"); }

// No empty scene stands in here: the null reaches the caller, which must check for it.
qv::Scene* SceneRoutes::mainMenuScene() { return g_table.mainMenu ? g_table.mainMenu() : nullptr; }
