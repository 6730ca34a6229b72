// FanPaiLayer: the card flip after a task's first clear. Four cards face down; the first one
// turned draws the prize and grants it at once (the blink, fade and zoom only show it), so
// closing the screen during the animation never loses it. One card per screen. Left / Right
// move the focus frame along the cards, OK turns the focused one; every key stops here while it
// is shown. Leaving (Back or the leave button) before a card is turned turns the focused one
// first, quickly, and closes once its prize has shown for a moment: a first-clear prize is never
// thrown away. A second Back in that moment closes at once.
#pragma once
#include "screenkit/ScreenLayer.h"

namespace qv::ui {
class ImageView;
class Text;
}  // namespace qv::ui

extern int chou;        // 1 once a card has been turned on this screen
extern int jiang;       // prize of the turned card: 1 blood bottle, 2 2000 gold, 3 8000 gold
extern int currentPai;  // 1-4: the turned card, 0 before

class FanPaiLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10003;
    static constexpr int kTagExit = 19;
    static constexpr int kTagFirstCard = 20;  // cards a-d are 20-23
    static constexpr int kCards = 4;

    static FanPaiLayer* create();

    // The prize for e = integer part of 100 x r: 1 below 40, 2 below 70, else 3.
    static int prizeOf(int e);
    // Gives prize `j` (1-3) to the player; the due flip ends in the same
    // store write, then the progress goes to the cloud.
    static void grantPrize(int j);
    // How long a prize drawn on the way out stays on screen before the flip closes.
    static constexpr float kShowBeforeClosing = 1.5f;

    // Touch end of a card: turns it (only the first card of the screen).
    void chouJiang(qv::ui::Widget* card);
    void actionCallbackN(qv::Node* card);
    void actionCallback();
    void lingJiang();

    qv::Node* getFocusFrame() const { return getFocusMark(); }
    qv::ui::Widget* getCard(int i) const { return i >= 0 && i < kCards ? cards_[i] : nullptr; }
    // The prize has been shown (the zoom finished).
    bool isRevealed() const { return revealed_; }
    // Back or the leave button: closes, after drawing the focused card when none was turned.
    void leave();
    // The flip closes by itself once the prize drawn on the way out has shown.
    bool isClosing() const { return closing_; }
    std::string getDescription() const override { return "FanPaiLayer"; }
    bool isPopup() const override { return true; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    // The leave button is no card: a touch on it leaves the focus on the card it was on.
    qv::ui::Widget* focusForTouch(qv::ui::Widget* touched) const override {
        return touched == exit_ ? nullptr : touched;
    }

private:
    bool init();
    int cardIndex(const qv::ui::Widget* w) const;
    // Turns `card` and grants its prize; `quick` (on the way out) skips the blink.
    void turn(qv::ui::Widget* card, bool quick);
    // The prize picture inside the turned card, whatever the picture's size.
    void placePrize(const qv::ui::Widget* card);

    qv::ui::Widget* cards_[kCards] = {};
    qv::ui::Widget* exit_ = nullptr;
    qv::ui::ImageView* face_ = nullptr;   // "Fanpai_Btn_beimian_a"
    qv::ui::ImageView* prize_ = nullptr;  // "Fanpai_jiang_a"
    qv::ui::Text* prizeText_ = nullptr;   // "Label_Jiang"
    float prizeScale_ = 1.0f;             // the prize picture's resting scale (it fits the card)
    bool revealed_ = false;
    bool closing_ = false;
};
