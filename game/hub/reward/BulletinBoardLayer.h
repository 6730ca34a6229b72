// BulletinBoardLayer: the hub's notice. "btn_buy_1" gives the second motorbike free once the
// rider is level 50 or 24 tasks are cleared (else it opens the motorbike prompt); "btn_buy_2"
// asks the hub for the store (boardResult 1) and closes the board. Down / Up move between the two
// buttons, OK presses the focused one, Back closes; every key stops here while it is shown.
#pragma once
#include "screenkit/ScreenLayer.h"

class PromptLayer;

class BulletinBoardLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10003;
    static constexpr int kTagFree = 18;
    static constexpr int kTagStore = 19;
    static constexpr int kFreeLevel = 50;   // rider level that earns the motorbike
    static constexpr int kFreePassed = 24;  // or cleared tasks

    static BulletinBoardLayer* create();

    // Whether a rider of level `lv` with `passed` cleared tasks gets the motorbike free.
    static bool earnsFreeMoto(int lv, int passed);

    void getMotoFree();
    void closeWindow();
    void scaleFinished();
    // Hides both focus frames.
    void clearFocus();
    void magicShowFun();

    void requestFocusView(qv::ui::Widget* widget) override;
    void update(float dt) override;

    PromptLayer* getPrompt() const { return prompt_; }
    // Name of the widget the next OK acts on: the prompt's while it is open.
    std::string getFocusName() const override;
    std::string getDescription() const override { return "BulletinBoardLayer"; }
    bool isPopup() const override { return true; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;

private:
    bool init();
    // The free button's look and touch follow the stored activation.
    void refreshFreeButton();

    qv::ui::Widget* panel_ = nullptr;   // "Panel_Root"
    qv::ui::Button* buy1_ = nullptr;    // "btn_buy_1"
    qv::ui::Button* buy2_ = nullptr;    // "btn_buy_2"
    qv::ui::Widget* frame1_ = nullptr;  // "img_select_bian2"
    qv::ui::Widget* frame2_ = nullptr;  // "img_select_bian3"
    PromptLayer* prompt_ = nullptr;     // child while open; removed once hidden
    bool success_ = false;
    bool closing_ = false;
};
