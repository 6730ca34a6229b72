// StoreLayer: the store, the hub's sixth tab and the fight's pop-up. It offers two free bundles:
// the second and third motorbikes together, and the second and third weapons together. Selecting
// a bundle (touch, or the focus moving onto it) shows its description and moves the highlight
// frame onto it; OK or the visible confirm button activates it. In a fight a back button and a dim
// backdrop are shown and the back button hides the whole layer.
#pragma once
#include <string>

#include "hub/upgrade/UpgradeScreen.h"

namespace qv::armature {
class Armature;
}

class StoreLayer : public UpgradeScreen {
public:
    static constexpr int kRootTag = 10023;
    static constexpr int kKindNone = 0;
    static constexpr int kKindMoto = 3;
    static constexpr int kKindWeapon = 6;
    static constexpr int kTagMoto = 30;        // "Button_Che"
    static constexpr int kTagMotoCell = 70;    // "Button_Ditu3"
    static constexpr int kTagWeapon = 29;      // "Button_Jineng"
    static constexpr int kTagWeaponCell = 73;  // "Button_Ditu6"
    static constexpr int kTagBuy = 41;         // "Button_Goumai"
    static constexpr int kTagBack = 85;        // "Button_Fanhui1"

    static StoreLayer* create();

    void doBuy();
    void updateWidget();
    void updateGuangdian(float dt);
    void RunAwayCB() { hideAni(false); }
    // Selects a bundle (kKindMoto or kKindWeapon): description and highlight frame.
    void select(int kind);

    void setFirstFocusView() override;
    void setLastFocusView() override;

    int getSelectedKind() const { return selected_; }
    bool isFightMode() const { return fightMode_; }
    qv::Node* getDim() const { return dim_; }
    std::string getDescription() const override { return "StoreLayer"; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    bool dispatchKeyReleased(int keyCode) override;
    void onSlideInDone() override { RunAwayCB(); }
    // A touch on an entry's cell focuses the entry; the buy and back buttons leave the focus.
    qv::ui::Widget* focusForTouch(qv::ui::Widget* touched) const override;

private:
    bool init();
    void placeLightSpot(qv::ui::Widget* entry);
    std::string descriptionOf(int kind) const;

    int selected_ = kKindNone;
    int successFlag_ = 0;
    bool fightMode_ = false;
    qv::ui::Widget* moto_ = nullptr;         // "Button_Che"
    qv::ui::Widget* weapon_ = nullptr;       // "Button_Jineng"
    qv::ui::Widget* motoCell_ = nullptr;     // "Button_Ditu3"
    qv::ui::Widget* weaponCell_ = nullptr;   // "Button_Ditu6"
    qv::ui::Widget* frame_ = nullptr;        // "Image_Dituguang"
    qv::ui::Widget* description_ = nullptr;  // "Label_Miaoshu"
    qv::ui::Widget* goldLabel_ = nullptr;    // "Label_Jinbi1"
    qv::ui::Widget* buy_ = nullptr;          // "Button_Goumai"
    qv::ui::Widget* back_ = nullptr;         // "Button_Fanhui1"
    qv::Node* dim_ = nullptr;
    qv::armature::Armature* lightSpot_ = nullptr;
};
