// WeaponLayer: the hub's weapon tab. Shows one of the three blades at a time (arrows, or Left and
// Right on the title, switch with wrapping), with a preview rider swinging it, and raises the
// shown blade by one or ten levels for gold. On a locked second or third blade the ten-level
// button activates both for free.
#pragma once
#include <string>

#include "armature/ArmatureAnimation.h"
#include "hub/upgrade/ItemUpgradeScreen.h"

class WeaponLayer : public ItemUpgradeScreen {
public:
    static constexpr int kRootTag = 10003;
    static constexpr int kTagPrev = 18;       // "Button_Jiantou1"
    static constexpr int kTagNext = 20;       // "Button_Jiantou2"
    static constexpr int kTagUpgrade = 22;    // "Button_Upjinbi"
    static constexpr int kTagUpgrade10 = 23;  // "Button_Up10ji"

    static WeaponLayer* create();

    void changeSkill() override;
    void updateSkill(float dt);
    void onHeroAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& id);
    void hidePreview() override;

    std::string getDescription() const override { return "WeaponLayer"; }

protected:
    bool isActive(int index) const override;
    void showStats(int index) override;

private:
    WeaponLayer();
    bool init();
};
