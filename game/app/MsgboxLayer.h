// The yes/no message box (the exit question). The opener sets msgType and msgResult = 3, adds
// the box, and reads msgResult once the box has hidden itself: 1 confirmed ("Button_OK"),
// 2 declined ("Button_Quit" or Back). While shown it takes every key; once hidden it takes none.
#pragma once
#include "base/Ref.h"
#include "scene/Scene.h"
#include "ui/UITypes.h"

namespace qv {
class Event;
class Label;
}  // namespace qv
namespace qv::ui {
class ImageView;
class Widget;
}  // namespace qv::ui

class MsgboxLayer : public qv::Layer {
public:
    static constexpr int kRootTag = 10004;  // the layout child holding the widget tree
    static constexpr int kTagOK = 6;
    static constexpr int kTagQuit = 7;

    static MsgboxLayer* create();
    ~MsgboxLayer() override;

    // The focused widget becomes `widget`; the frame moves over it (hidden for none).
    void requestFocusView(qv::ui::Widget* widget);
    qv::ui::Widget* getFocused() const { return focused_; }
    qv::ui::ImageView* getFocusFrame() const { return focusFrame_; }
    qv::Label* getTextLabel() const { return text_; }
    // Nothing to refresh: the box shows one fixed text.
    void updateWidget() {}

    // Button touches (also what OK does on the focused button).
    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type);
    void onKeyReleased(int keyCode, qv::Event* event);

    std::string getDescription() const override { return "MsgboxLayer"; }

private:
    bool init();

    qv::Node* layoutRoot_ = nullptr;        // the layout file's node (child of this layer)
    qv::ui::Widget* root_ = nullptr;        // "Panel_MessageboxRoot" or the root widget
    qv::ui::Widget* buttonOK_ = nullptr;    // "Button_OK", tag 6
    qv::ui::Widget* buttonQuit_ = nullptr;  // "Button_Quit", tag 7
    qv::Label* text_ = nullptr;
    qv::ui::ImageView* focusFrame_ = nullptr;
    qv::ui::Widget* focused_ = nullptr;
};
