// JiNengLayer: the hub's skill tab. Shows the second skill (the only one the screen offers) with
// the rider's animated preview, raises its level by one or ten for gold, and activates the
// locked skills for free.
#pragma once
#include <string>

#include "armature/ArmatureAnimation.h"
#include "hub/upgrade/UpgradeScreen.h"

namespace qv::armature {
class Armature;
}

// The skill shown, 1-3 (skill n is SkillType n - 1); the screen sets it to 2.
extern int currentSkill;

class JiNengLayer : public UpgradeScreen {
public:
    static constexpr int kRootTag = 10004;
    static constexpr int kTagUpgrade = 12;    // "Button_Jinbishengji"
    static constexpr int kTagUpgrade10 = 13;  // "Button_Shiji"

    static JiNengLayer* create();
    ~JiNengLayer() override;

    void updateWidget();
    void doUpgrade();
    void doUpgrade10();
    void doJinbiUpgrade10();
    void changeSkill();
    void initHero();
    void updateSkill(float dt);
    void onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& id);
    void RunAwayCB();

    void setFirstFocusView() override;
    void setLastFocusView() override;
    void hidePreview() override;

    std::string getDescription() const override { return "JiNengLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    void onSlideInDone() override { RunAwayCB(); }

private:
    bool init();
    void refreshButtons();

    int animationMode_ = 0;                // 0 none, 1 gold changed, 2 level changed
    qv::ui::Button* upgrade_ = nullptr;    // "Button_Jinbishengji"
    qv::ui::Button* upgrade10_ = nullptr;  // "Button_Shiji"
    qv::ui::Widget* goldLabel_ = nullptr;
    qv::ui::Widget* levelLabel_ = nullptr;       // "Label_Lv"
    qv::armature::Armature* preview_ = nullptr;  // "baoli", retained until the layer goes
};
