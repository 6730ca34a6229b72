/*
 * Describes the running hub as JSON for the state dump, from the layer pMapScene points to and the
 * hub globals.
 */
#include "hub/HubDump.h"

#include "screenkit/StateDump.h"
#include "director/Director.h"
#include "hub/common/HubGlobals.h"
#include "hub/MapScene.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"

nlohmann::ordered_json hubToJson() {
    qv::Scene* running = qv::Director::getInstance()->getRunningScene();
    MapScene* hub = pMapScene;
    // A hub that exists but is not in the running scene, as during a scene change, gives null too.
    if (!running || !hub || hub->getScene() != running) return nullptr;
    nlohmann::ordered_json j;
    j["scene"] = "MapScene";
    j["tab"] = hub->getCurrentTab();
    j["targetTab"] = hub->getTargetTab();
    j["focusArea"] = hub->getFocusArea();
    j["focus"] = hub->getFocusName();
    j["guideStage"] = currentGuideStage;
    j["popups"] = hub->visiblePopups();
    // The shown scene is locked when it lies beyond the last opened one.
    const int opened = (passedLevel < 0 ? 0 : passedLevel > 36 ? 36 : passedLevel) / 6;
    // With passedLevel 13, opened is 13 / 6 = 2, so scene 3 counts as locked and scene 2 does not.
    j["selection"] = {{"scene", flashScene}, {"task", currentLevel}, {"locked", flashScene > opened}};
    j["sliding"] = hub->isSliding();
    return j;
}

void registerHubModule() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    StateDump::addSection("hub", [] { return hubToJson(); });
}
