// The yes/no message box (the exit question). The opener sets msgType and msgResult = 3, adds
// the box, and reads msgResult once the box has hidden itself: 1 confirmed ("Button_OK"),
// 2 declined ("Button_Quit" or Back). It opens with the focus on "Button_Quit" (cancel), so Back
// then OK never quits by accident. While shown it takes every key; once hidden it takes none. A
// pop-up on the screen base: it answers only keys pressed while it shows, after its first 0.4 s.
#pragma once
#include "screenkit/ScreenLayer.h"

namespace qv {
class Label;
}  // namespace qv
namespace qv::ui {
class ImageView;
class Widget;
}  // namespace qv::ui

class MsgboxLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10004;  // the layout child holding the widget tree
    static constexpr int kTagOK = 6;
    static constexpr int kTagQuit = 7;

    static MsgboxLayer* create();
    ~MsgboxLayer() override;

    qv::ui::ImageView* getFocusFrame() const { return focusFrame_; }
    qv::Label* getTextLabel() const { return text_; }
    qv::ui::Widget* getButtonOK() const { return buttonOK_; }
    qv::ui::Widget* getButtonQuit() const { return buttonQuit_; }
    // Nothing to refresh: the box shows one fixed text.
    void updateWidget() {}

    std::string getDescription() const override { return "MsgboxLayer"; }

    bool isPopup() const override { return true; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;

private:
    bool init();

    qv::ui::Widget* buttonOK_ = nullptr;    // "Button_OK", tag 6: confirm
    qv::ui::Widget* buttonQuit_ = nullptr;  // "Button_Quit", tag 7: cancel
    qv::Label* text_ = nullptr;
    qv::ui::ImageView* focusFrame_ = nullptr;
};
