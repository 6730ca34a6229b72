/*
 * Reports the running tutorial to the state dump and hooks it into the scene routes.
 */
#include "guide/GuideDump.h"

#include "screenkit/SceneRoutes.h"
#include "screenkit/StateDump.h"
#include "guide/GuideScene.h"

namespace {
bool g_registered = false;
}  // namespace

nlohmann::ordered_json guideToJson() {
    const GuideScene* g = GuideScene::current();
    if (!g) return nullptr;
    nlohmann::ordered_json j;
    j["stage"] = (int)g->stage;
    j["talking"] = g->isTalkPanelVisible();
    j["typing"] = g->typing;
    j["enemies"] = g->enemyCount();
    j["waitingFor"] = g->waitingFor();
    j["hintForm"] = InputHint::formName(g->hintForm);
    j["hints"] = g->shownHintFrames();
    return j;
}

void registerGuideModule() {
    // The factory is set again on each call; the flag below guards only the dump section, so that
    // it is added once.
    guideSceneFactory = [] { return GuideScene::scene(); };
    if (g_registered) return;
    g_registered = true;
    StateDump::addSection("guide", [] { return guideToJson(); });
}
