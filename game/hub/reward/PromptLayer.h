// PromptLayer: the motorbike prompt of the bulletin board. "Button_Buy" activates motorbikes 2
// and 3 and plays the success animation; "Button_OK" (or Back) closes it. The focused button
// shows the highlighted image. While shown it takes every key; once hidden it takes none and
// waits for its owner to remove it.
#pragma once
#include "screenkit/ScreenLayer.h"

namespace qv::ui {
class Button;
class Widget;
}  // namespace qv::ui

class PromptLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10004;  // the layout child holding the widget tree
    static constexpr int kTagOK = 6;
    static constexpr int kTagBuy = 7;

    static PromptLayer* create();

    // The success animation "ui_caozuochenggong" at the centre of the screen.
    void magicShow();
    qv::ui::Button* getButtonOK() const { return buttonOK_; }
    qv::ui::Button* getButtonBuy() const { return buttonBuy_; }
    int getMagicShowCount() const { return magicShows_; }

    std::string getDescription() const override { return "PromptLayer"; }

    bool isPopup() const override { return true; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    // The focused button shows the highlighted image, the other one the plain image.
    void showFocusMark(qv::ui::Widget* widget) override;

private:
    bool init();

    qv::ui::Button* buttonOK_ = nullptr;   // "Button_OK", tag 6
    qv::ui::Button* buttonBuy_ = nullptr;  // "Button_Buy", tag 7
    int magicShows_ = 0;
};
