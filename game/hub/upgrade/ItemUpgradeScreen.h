// ItemUpgradeScreen: what the weapon and garage tabs share. Three items of one upgrade track,
// one shown at a time (the arrows, or Left and Right on the title, switch with wrapping), with a
// preview rider; the shown item is raised by one or ten levels for gold, and on a locked second
// or third item the ten-level button activates both for free. The focus runs title -> one-level
// button -> ten-level button; Up from the title and Down from either upgrade button hand the key
// back to the hub. A screen supplies its layout, its statistics (showStats) and what showing
// another item does to the preview (changeSkill).
#pragma once
#include "hub/upgrade/UpgradeRules.h"
#include "hub/upgrade/UpgradeScreen.h"

class RiderPreview;

class ItemUpgradeScreen : public UpgradeScreen {
public:
    // Tags of the layout's arrows and upgrade buttons.
    struct Tags {
        int prev, next, upgrade, upgrade10;
    };
    // What a purchase reports to the host: the kind for uploadDataPointThree(14, kind, cost), and
    // the uploadDataPointTwo(12, code) codes of a one-level and a ten-level purchase.
    struct Report {
        int kind, one, ten;
    };

    ~ItemUpgradeScreen() override;

    // The shown item's level, gold (counted up after a change), statistics, lock and buttons.
    void updateWidget();
    // Shows item `shown_` (title, preview skin) and refreshes the screen.
    virtual void changeSkill() = 0;

    void doUpgrade();
    void doUpgrade10();
    void doJinbiUpgrade10();
    // End of the slide-in: the preview joins the screen and the highlights play.
    void RunAwayCB();

    void setFirstFocusView() override;
    void setLastFocusView() override;

    int getShown() const { return shown_; }  // 1-3

protected:
    ItemUpgradeScreen(UpgradeTrack track, Tags tags, Report report)
        : track_(track), tags_(tags), report_(report) {}

    // Finds and binds the arrows ("Button_Jiantou1", "Button_Jiantou2"), the title "Image_Biaoti"
    // and the two upgrade buttons; the gold label is "Label_Jinbi1".
    void bindItemWidgets(const char* upgradeName, const char* upgrade10Name, const char* levelLabelName);
    // The item's activation flag (index 0-2).
    virtual bool isActive(int index) const = 0;
    // The screen's own statistics of item `index` (0-2).
    virtual void showStats(int index) = 0;
    // The buttons' look at the level cap, the ten-level button's title and cost line.
    void refreshButtons();

    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    void onSlideInDone() override { RunAwayCB(); }
    // The arrows stand for the title (Left/Right on it turn them).
    qv::ui::Widget* focusForTouch(qv::ui::Widget* touched) const override;

    int shown_ = 1;
    int animationMode_ = 0;                 // 0 none, 1 gold changed, 2 level changed
    qv::ui::Widget* title_ = nullptr;       // "Image_Biaoti"
    qv::ui::Button* prev_ = nullptr;        // "Button_Jiantou1"
    qv::ui::Button* next_ = nullptr;        // "Button_Jiantou2"
    qv::ui::Button* upgrade_ = nullptr;     // one level
    qv::ui::Button* upgrade10_ = nullptr;   // ten levels, or the free activation
    qv::ui::Widget* goldLabel_ = nullptr;   // "Label_Jinbi1"
    qv::ui::Widget* levelLabel_ = nullptr;  // the screen's level label
    RiderPreview* preview_ = nullptr;       // held until the layer goes; null without a fight module

private:
    void buy(int levels);

    const UpgradeTrack track_;
    const Tags tags_;
    const Report report_;
};
