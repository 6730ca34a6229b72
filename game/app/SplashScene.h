// The loading scene: eight one-frame loading steps behind a progress bar (settings, progress,
// cloud address, animations, sprite sheets), then the login gate, which waits at 100 % until
// the player's progress is ready and replaces the scene with the next one (app/SceneRouter.h).
// Back opens the exit box at any time; a confirmed exit ends the application once the bar is full.
#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"
#include "scene/Scene.h"
#include "screenkit/PanelResults.h"

namespace qv {
class Event;
class Sprite;
}  // namespace qv
namespace qv::ui {
class LoadingBar;
class Widget;
}  // namespace qv::ui
class MsgboxLayer;

class SplashScene : public qv::Layer {
public:
    static constexpr int kLayoutTag = 10106;  // the layout child holding the widget tree

    // A scene named "SplashScene" holding a new loading layer.
    static qv::Scene* scene();
    static SplashScene* create();
    ~SplashScene() override;

    // The frame step.
    void update(float dt) override;
    // The login gate and the scene change; called every frame once the bar is full.
    void toMainMenuScene();
    void onKeyReleased(int keyCode, qv::Event* event);

    // The reading operations of the loading steps.
    static void loadingGuideData();
    static void loadingHeroData();
    static void loadingTaskData();
    static void loadingEnemyData();
    static void loadingWeaponData();
    static void loadingSkillData();
    static void loadingTalkData();
    static void loadingMiscData();
    static void loadingSaveData();
    static void loadingMusicData();
    // Every file the loading steps preload (animations, their sheets and images, sprite sheets),
    // in loading order: what --check-assets must find.
    static std::vector<std::string> preloadFiles();
    // The figure of every enemy kind the settings name that no list above registered (the step
    // after the bosses' list; the settings are read by then).
    static void addEnemyArmatures();

    int getLoadingCounter() const { return counter_; }
    float getPercent() const;
    bool isLoginStarted() const { return loginStarted_; }
    qv::ui::LoadingBar* getProgressBar() const { return bar_; }

    std::string getDescription() const override { return "SplashScene"; }

private:
    bool init();
    void setBar(int percent);
    // The exit box's answer (1 confirmed) to the question of `type` (1: leave the game).
    void exitBoxClosed(int answer, int type);
    void showTip();

    qv::Node* layoutNode_ = nullptr;     // the scene file's node, a child of this layer
    qv::ui::LoadingBar* bar_ = nullptr;  // "ProgressBar_Loading"; null when the layout lacks it
    qv::Sprite* background_ = nullptr;
    qv::ui::Widget* tipRemote_ = nullptr;  // "Label_Tips": the tip for the remote
    qv::ui::Widget* tipTouch_ = nullptr;   // "Label_TipsTouch": the same tip for the touch screen
    int counter_ = 0;
    float percent_ = 0;  // what the bar shows (kept even without a bar widget)
    bool loginStarted_ = false;
    int failuresSeen_ = 0;             // failed fetches and host logins already answered by a login request
    qv::RefPtr<MsgboxLayer> exitBox_;  // the exit box while one exists
    PanelResults panelResults_;        // its answer, acted on once the loading is done
};
