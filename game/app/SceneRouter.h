// Where the loading scene goes once the player's progress is ready. The tutorial, the hub and the
// fight install their factories here when they exist; until then (or when a factory gives
// nothing) the player sees a placeholder screen that names the next scene.
#pragma once
#include <functional>

namespace qv {
class Scene;
}

// Set by the screens' own modules; empty means "not built yet".
extern std::function<qv::Scene*()> guideSceneFactory;          // the tutorial fight
extern std::function<qv::Scene*()> hubSceneFactory;            // the hub
extern std::function<qv::Scene*(int, int)> fightSceneFactory;  // fight of scene S, task T

// --start-fight S T (development and QA): the fight to open instead of the hub; -1 when none.
extern int startFightScene;
extern int startFightTask;

class SceneRouter {
public:
    // The next scene after loading: the requested fight, else the tutorial while it is due
    // (guide_or_not 1), else the hub. Never null.
    static qv::Scene* nextAfterLoading();
    static qv::Scene* guideScene();
    static qv::Scene* hubScene();
    static qv::Scene* fightScene(int scene, int task);
};

// The start-fight request back to none (tests, automation). Factories are left installed.
void resetSceneRouter();
