// ChangeWeaponLayer: the pause panel over a paused fight. It shows the three weapons with a
// marker under the one in use and offers resume ("Button_OK") and quit ("Button_Quit"). A
// choice leaves its result in changeResult (0 resume, 3 quit, 4/5/6 weapon 0/1/2) and hides
// the panel; the fight scene acts on it then. The focus opens on the weapon in use and the
// remote moves it along a fixed table; the tutorial locks the keys (keysLocked) and steers the
// focus with guideWithType.
#pragma once
#include "screenkit/ScreenLayer.h"

namespace qv::ui {
class Button;
class Widget;
}  // namespace qv::ui

class ChangeWeaponLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10004;  // the layout child holding the widget tree
    static constexpr int kTagOK = 6;
    static constexpr int kTagQuit = 7;
    static constexpr int kTagWeapon1 = 8;  // 8, 9, 10: weapons 0, 1, 2
    // The tutorial stage that points the focus at the second weapon.
    static constexpr int kGuideChangeWeaponPanel = 7;

    static ChangeWeaponLayer* create();
    ~ChangeWeaponLayer() override;

    // Leaves the choice in changeResult and hides; a hidden panel keeps its first answer.
    void choose(int result);
    // The tutorial's stage (a GuideType): stage 7 focuses "Button_DAO3", the blade its next stage
    // equips; others do nothing.
    void guideWithType(int guideType);

    qv::ui::Button* getWeaponButton(int i) const { return i >= 0 && i < 3 ? weaponButtons[i] : nullptr; }
    qv::ui::Button* getOkButton() const { return okButton; }
    qv::ui::Button* getQuitButton() const { return quitButton; }
    qv::ui::Widget* getEquippedLabel() const { return equippedLabel; }
    qv::ui::Widget* getFocusFrame() const { return focusFrame; }

    bool keysLocked = false;  // the tutorial makes the panel ignore keys

    std::string getDescription() const override { return "ChangeWeaponLayer"; }
    // Locked, the keys are the tutorial's: the panel guards none of them.
    bool guardsKeys() const override { return !keysLocked; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    bool consumesKeyPresses() const override { return !keysLocked; }
    // The focus mark: the frame over a weapon, the highlighted image on OK / Quit.
    void showFocusMark(qv::ui::Widget* button) override;

private:
    ChangeWeaponLayer() = default;
    bool init();
    // The button the key moves the focus to from the focused one, or null.
    qv::ui::Widget* neighbour(int keyCode) const;

    qv::ui::Widget* panelRoot = nullptr;  // "Panel_ChangeWeaponRoot"
    qv::ui::Button* weaponButtons[3] = {};
    qv::ui::Button* okButton = nullptr;
    qv::ui::Button* quitButton = nullptr;
    qv::ui::Widget* equippedLabel = nullptr;  // "Lab_Yizhuangbei"
    qv::ui::Widget* focusFrame = nullptr;     // "Image_Focus"
};
