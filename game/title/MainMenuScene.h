// MainMenuScene: the title screen the hub's settings row opens. The title drops in and its wheel
// turns, the start button blinks, a switch turns the sound on and off (stored at once), and a
// touch on the start button (or anywhere once the title has landed) starts: the tutorial while it
// is due, otherwise the hub. A second switch changes the language. The remote moves a focus frame
// between the start button and the two switches (Left/Right and Up/Down, in a ring; it opens on
// the start button) and OK acts on the focused one. Back asks before quitting. The first frame records
// today's date as the last day played.
#pragma once
#include <string>
#include <vector>

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "screenkit/PanelResults.h"
#include "screenkit/ScreenLayer.h"

class MsgboxLayer;

// The current date as GetTime last read it.
extern int now_year, now_month, now_day, now_hour, now_min, now_second;

class MainMenuScene : public ScreenLayer {
public:
    static constexpr int kRootTag = 10003;
    static constexpr int kTagSound = 6;
    static constexpr int kTagStart = 7;
    static constexpr int kTagLanguage = 9;

    static qv::Scene* scene();
    static MainMenuScene* create();
    static void toMapScene();
    static void toGuideScene();
    // Today from the hub's clock (which honours a fixed date for QA), the time of day from the
    // local clock.
    static void GetTime();
    // Stores today as the recorded date when none is stored or the stored one is older.
    static void giveMeiRiLiBao();

    ~MainMenuScene() override;
    void update(float dt) override;
    std::string getDescription() const override { return "MainMenuScene"; }
    // A screen, not a panel: its keys are not guarded.
    bool guardsKeys() const override { return false; }

    // OK, a touch on the start button, or (once the title has dropped in) anywhere.
    void startAction();
    void switchSound();
    void onTitleAnimationEvent(qv::armature::Armature* a, qv::armature::MovementEventType type,
                               const std::string& id);

    qv::ui::Widget* panelRoot = nullptr;  // "PanelRoot"
    qv::ui::Widget* soundButton = nullptr;
    qv::ui::Widget* languageButton = nullptr;  // the language switch (screenkit/LanguageSwitch.h)
    qv::ui::Widget* helpButton = nullptr;
    qv::ui::Widget* startButton = nullptr;
    qv::ui::Widget* focusFrame = nullptr;  // the focus mark over the start button or the switch
    qv::armature::Armature* title = nullptr;
    MsgboxLayer* exitBox = nullptr;
    int frameCounter = 0;
    bool titleDone = false;
    bool leaving = false;  // a scene change was asked for: one per screen

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;

private:
    MainMenuScene() = default;
    bool init();
    // What the remote's focus moves along, in ring order: the start button, then the switches.
    std::vector<qv::ui::Widget*> focusRing() const;
    void moveFocus(int step);
    void showSoundState();
    // The exit box's answer (1: leave the game).
    void exitBoxClosed(int answer);
    PanelResults panelResults_;  // what the exit box answered, acted on in the frame step
};

// Offers the title screen to the scene router (the hub then shows its Back button).
void registerTitleModule();
