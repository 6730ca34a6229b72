// HeroLayer: the hub's hero tab. Shows the rider's level and stats, and raises the level by one
// or ten for gold. During the hub's guide stage 1 it points at the one-level button under a dim
// overlay; that upgrade (paid or not) moves the guide on to stage 2.
#pragma once
#include "hub/upgrade/UpgradeScreen.h"

namespace qv {
class ClippingNode;
}
namespace qv::armature {
class Armature;
}

class HeroLayer : public UpgradeScreen {
public:
    static constexpr int kRootTag = 10032;
    static constexpr int kTagUpgrade = 27;    // "Button_Jinbishshengji"
    static constexpr int kTagUpgrade10 = 28;  // "Button_Shiji"

    static HeroLayer* create();

    void updateWidget();
    void doHeroUpgrade();
    void doHeroUpgrade10();
    void RunAwayCB() { hideAni(false); }

    void setFirstFocusView() override;
    void setLastFocusView() override;
    bool hasShownGuideOverlay() const override { return guideOverlay_; }

    bool hasGuidePointer() const { return pointer_ != nullptr; }
    std::string getDescription() const override { return "HeroLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    void onSlideInDone() override { RunAwayCB(); }
    void update(float dt) override;

private:
    bool init();
    void buildGuideOverlay();
    void refreshButtons();

    int animationMode_ = 0;                 // 0 none, 1 gold changed, 2 level changed
    qv::ui::Button* upgrade_ = nullptr;     // "Button_Jinbishshengji"
    qv::ui::Button* upgrade10_ = nullptr;   // "Button_Shiji"
    qv::ui::Widget* goldLabel_ = nullptr;   // "Label_Jinbi1"
    qv::ui::Widget* levelLabel_ = nullptr;  // "BitmapLabel_Renwulv"
    // Guide stage 1: the pointer on the one-level button and the dim overlay around it.
    qv::armature::Armature* pointer_ = nullptr;
    qv::ClippingNode* overlay_ = nullptr;
    qv::Node* dim_ = nullptr;
    bool guideOverlay_ = false;
};
