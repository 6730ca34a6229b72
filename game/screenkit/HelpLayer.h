// HelpLayer: the help panel of the start screen. It slides in, pulses "Button_moregame" and
// hides itself when "Button_tuichu" is touched. It takes no keys.
#pragma once
#include "screenkit/ScreenLayer.h"

namespace qv::ui {
class Widget;
}

class HelpLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10007;  // the layout child holding the widget tree
    static constexpr int kTagClose = 5;     // "Button_tuichu"
    static constexpr int kPulseTag = 7001;  // the action tag of the pulse on "Button_moregame"

    static HelpLayer* create();

    qv::ui::Widget* getPanelRoot() const { return panelRoot_; }
    qv::ui::Widget* getCloseButton() const { return closeButton_; }
    qv::ui::Widget* getMoreGameButton() const { return moreGame_; }
    qv::ui::Widget* getVersionLabel() const { return versionLabel_; }

    std::string getDescription() const override { return "HelpLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    // No key moves a focus here: a touch leaves none either.
    qv::ui::Widget* focusForTouch(qv::ui::Widget*) const override { return nullptr; }

private:
    bool init();

    qv::ui::Widget* panelRoot_ = nullptr;     // "Panel_Root"
    qv::ui::Widget* closeButton_ = nullptr;   // "Button_tuichu", tag 5
    qv::ui::Widget* moreGame_ = nullptr;      // "Button_moregame"
    qv::ui::Widget* versionLabel_ = nullptr;  // "Label_game"
};
