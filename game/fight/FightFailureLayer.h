// FightFailureLayer: the defeat panel. It slides in over a dimmed fight and offers replay
// ("Button_Replay", tag 18) or a return to the hub ("Button_Quit", tag 17), by touch or by the
// remote (Left/Right move the focus frame, OK presses, Back leaves as the quit button does).
// It hides itself with `retry` set or cleared; the fight scene reads it then. While shown it
// takes every key.
#pragma once
#include "base/Types.h"
#include "screenkit/ScreenLayer.h"

namespace qv::ui {
class Widget;
}

class FightFailureLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10012;  // the layout child holding the widget tree
    static constexpr int kTagQuit = 17;
    static constexpr int kTagReplay = 18;

    static FightFailureLayer* create();
    ~FightFailureLayer() override;

    // Hides the panel with the player's choice; a hidden panel keeps its first answer.
    void close(bool replay);
    qv::ui::Widget* getPanel() const { return panel; }
    qv::ui::Widget* getReplayButton() const { return replayButton; }
    qv::ui::Widget* getQuitButton() const { return quitButton; }
    qv::ui::Widget* getFocusFrame() const { return buttonFocus; }

    bool retry = false;  // the player chose to replay (read by the fight scene)

    std::string getDescription() const override { return "FightFailureLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    bool consumesKeyPresses() const override { return true; }

private:
    FightFailureLayer() = default;
    bool init();

    qv::ui::Widget* panel = nullptr;         // "PanelRoot"
    qv::ui::Widget* replayButton = nullptr;  // "Button_Replay", tag 18
    qv::ui::Widget* quitButton = nullptr;    // "Button_Quit", tag 17
    qv::ui::Widget* buttonFocus = nullptr;   // "Image_focus_button"
    qv::Size visibleSize;
};
