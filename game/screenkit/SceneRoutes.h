// How one screen reaches another. A screen never builds another screen's scene: it asks the
// routes, which the application's scene router (app/SceneRouter.h) installs at start-up. Each
// screen module offers its own scene by installing its factory; the router reads them.
#pragma once
#include <functional>

namespace qv {
class Scene;
}

// Installed by registerFightModule / registerGuideModule / registerTitleModule. A test that
// boots only part of the game leaves some empty and gets the router's fallback.
extern std::function<qv::Scene*()> guideSceneFactory;          // the tutorial fight
extern std::function<qv::Scene*()> hubSceneFactory;            // replaces the hub (tests)
extern std::function<qv::Scene*(int, int)> fightSceneFactory;  // fight of scene S, task T
extern std::function<qv::Scene*()> mainMenuSceneFactory;       // the title screen

// The router's answers, one function each.
struct SceneRouteTable {
    qv::Scene* (*hub)() = nullptr;
    qv::Scene* (*fight)(int scene, int task) = nullptr;
    qv::Scene* (*guide)() = nullptr;
    qv::Scene* (*mainMenu)() = nullptr;
};

class SceneRoutes {
public:
    static void install(const SceneRouteTable& table);

    // The scenes the router gives; never null once it is installed (before that, an empty
    // scene, and a log line saying so).
    static qv::Scene* hubScene();
    static qv::Scene* fightScene(int scene, int task);
    static qv::Scene* guideScene();
    // The title screen, or null when it is not installed (the hub then hides its Back button).
    static qv::Scene* mainMenuScene();
    static bool hasMainMenuScene() { return static_cast<bool>(mainMenuSceneFactory); }
};
