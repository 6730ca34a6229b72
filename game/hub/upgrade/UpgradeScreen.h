// UpgradeScreen: what the hero, skill, weapon, garage and store screens share on top of the
// hub's sub-layer: their sheet and layout with the root panel "PanelRoot", the ButtonAni
// highlights that stop while the panel slides, text setting for both label kinds, the success
// effect (the "ui_caozuochenggong" animation and the gold label counted from the amount it
// shows to the new one), the notice of an upgrade refused for want of gold, and the cloud
// snapshot after a change.
#pragma once
#include <string>
#include <vector>

#include "hub/common/SubLayer.h"
#include "hub/upgrade/UpgradeRules.h"

class ButtonAni;
class HubNotice;

class UpgradeScreen : public SubLayer {
public:
    // Stops and hides (true) or plays (false) every highlight of the screen.
    void hideAni(bool stop) override;
    // Success effects shown so far (tests and the state dump read it).
    int getSuccessCount() const { return successCount_; }
    // Label text by widget name ("" when missing); for tests and the dump.
    std::string textOf(const std::string& name);
    // The notice on screen now ("金币不足" after a refusal), or null.
    HubNotice* getNotice() const;

    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) override;

protected:
    // Loads the screens' sheet and "publish/<file>"; the root panel is "PanelRoot". The widget
    // `focusName` (when given) becomes the focus mark, sized to the widget plus (15, 15).
    bool loadScreen(const char* file, int rootTag, const char* focusName);
    // A highlight of `kind` in the root panel at `pos` (it slides with the panel).
    ButtonAni* addHighlight(int kind, const qv::Vec2& pos, int z, float scale = 1.0f);
    ButtonAni* addHighlightOn(int kind, qv::ui::Widget* on, int z);
    // Text of a text label or a bitmap-font label.
    static void setText(qv::ui::Widget* label, const std::string& text);
    // The success animation at the centre of the screen, the gold counted up on `goldLabel`
    // and, with `pulse`, the level label scaled up and back.
    void playSuccess(qv::ui::Widget* goldLabel, qv::ui::Widget* levelLabel, bool pulse);
    // The gold shown at once (a count still running is stopped).
    static void setGold(qv::ui::Widget* goldLabel);
    // What a refused purchase shows: for want of gold a short notice; anything else nothing
    // (the buttons already say when a level is at its cap).
    void showRefusal(UpgradeResult result);
    // The progress to the cloud (the completion is not waited for).
    static void postProgress();

    qv::Size visibleSize_;

private:
    std::vector<ButtonAni*> highlights_;  // children of the root panel
    int successCount_ = 0;
};
