// WeaponLayer: the hub's weapon tab. Shows one of the three blades at a time (arrows, or Left and
// Right on the title, switch with wrapping), with a preview rider swinging it, and raises the
// shown blade by one or ten levels for gold. On a locked second or third blade the ten-level
// button activates both for free.
#pragma once
#include <string>

#include "armature/ArmatureAnimation.h"
#include "hub/UpgradeScreen.h"

class Hero;

class WeaponLayer : public UpgradeScreen {
public:
    static constexpr int kRootTag = 10003;
    static constexpr int kTagPrev = 18;       // "Button_Jiantou1"
    static constexpr int kTagNext = 20;       // "Button_Jiantou2"
    static constexpr int kTagUpgrade = 22;    // "Button_Upjinbi"
    static constexpr int kTagUpgrade10 = 23;  // "Button_Up10ji"

    static WeaponLayer* create();
    ~WeaponLayer() override;

    void updateWidget();
    void changeSkill();
    void updateSkill(float dt);
    void onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& id);
    void doUpgrade();
    void doUpgrade10();
    void doJinbiUpgrade10();
    void RunAwayCB();

    void setFirstFocusView() override;
    void setLastFocusView() override;
    void hidePreview() override;

    int getShown() const { return shown_; }  // 1-3
    Hero* getPreview() const { return preview_; }
    std::string getDescription() const override { return "WeaponLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    void onSlideInDone() override { RunAwayCB(); }

private:
    bool init();
    void refreshButtons();

    int shown_ = 1;
    int animationMode_ = 0;                // 0 none, 1 gold changed, 2 level changed
    qv::ui::Widget* title_ = nullptr;      // "Image_Biaoti"
    qv::ui::Button* prev_ = nullptr;       // "Button_Jiantou1"
    qv::ui::Button* next_ = nullptr;       // "Button_Jiantou2"
    qv::ui::Button* upgrade_ = nullptr;    // "Button_Upjinbi"
    qv::ui::Button* upgrade10_ = nullptr;  // "Button_Up10ji"
    qv::ui::Widget* goldLabel_ = nullptr;
    qv::ui::Widget* levelLabel_ = nullptr;  // "Label_Lv"
    Hero* preview_ = nullptr;               // retained until the layer goes
};
