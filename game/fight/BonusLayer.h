// BonusLayer: the victory settlement. It slides in from above, shows the fight's statistics
// (kills, best combo, time, experience counted up, the scene bonus's gold after a scene's last
// task) and lights one to five stars by the best combo, one star per pass of the flying-star
// animation. Once the last star has landed, a touch on the panel, the confirm button or OK
// closes it: bonusResult = 0 and the panel hides; the fight scene grants and stores the rest.
#pragma once
#include <string>

#include "armature/ArmatureAnimation.h"
#include "base/Types.h"
#include "screenkit/ScreenLayer.h"

namespace qv::ui {
class ImageView;
class TextBMFont;
class Widget;
}  // namespace qv::ui

class BonusLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10005;  // the layout child holding the widget tree
    // Touch-began tags that close the panel (the confirm button carries one of them).
    static constexpr int kConfirmTagA = 45;
    static constexpr int kConfirmTagB = 31;
    static constexpr int kStarCount = 5;

    static BonusLayer* create();
    ~BonusLayer() override;

    // Stars earned by a best combo: below 6 one, then one more for every further five, at most 5.
    static int starsForCombo(int combo);
    // "MM:SS" of a fight time in frames scaled by the game speed factor (61 s reads "01:01";
    // a hundred minutes or more take more digits).
    static std::string timeText(int frames, float speedFactor);

    // Closes the panel as the confirm button does: only once the stars are done, only once.
    void close();

    void onPanelTouch(qv::Ref* sender, qv::ui::TouchEventType type);
    // The confirm button closes on touch begin (so a held touch cannot linger on the stars).
    void onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) override;
    void onStarAnimationEvent(qv::armature::Armature* armature, qv::armature::MovementEventType type,
                              const std::string& movementID);

    qv::ui::Widget* getPanel() const { return panel; }
    qv::ui::Widget* getConfirmButton() const { return confirmButton; }
    qv::ui::Widget* getNextButton() const { return nextButton; }
    qv::ui::ImageView* getStarImage(int i) const {
        return i >= 0 && i < kStarCount ? starImages[i] : nullptr;
    }
    qv::ui::ImageView* getExpIcon() const { return expIcon; }
    qv::armature::Armature* getStarArmature() const { return starArmature; }
    qv::ui::TextBMFont* killLabel = nullptr;   // "BitmapLabel_Shadi"
    qv::ui::TextBMFont* comboLabel = nullptr;  // "BitmapLabel_Lianji"
    qv::ui::TextBMFont* timeLabel = nullptr;   // "BitmapLabel_Shichang"
    qv::ui::TextBMFont* expLabel = nullptr;    // "BitmapLabel_Jingyan"
    qv::ui::TextBMFont* goldLabel = nullptr;   // "BitmapLabel_Jinbi"

    int starsTarget = 1;     // stars to award, 1..5
    int starsShown = 1;      // stars lit so far (the one in flight included)
    bool starsDone = false;  // the last star has landed: the panel may close

    std::string getDescription() const override { return "BonusLayer"; }

protected:
    bool onKeyReleased(int keyCode) override;
    bool consumesKeyPresses() const override { return true; }

private:
    BonusLayer() = default;
    bool init();
    void placeStarArmature();

    qv::ui::Widget* panel = nullptr;          // "PanelRoot"
    qv::ui::Widget* nextButton = nullptr;     // "Button_Next", hidden
    qv::ui::Widget* confirmButton = nullptr;  // "btn_shengli_queding"
    qv::ui::ImageView* expIcon = nullptr;     // "Image_Jingyan"
    qv::ui::ImageView* starImages[kStarCount] = {};
    qv::armature::Armature* starArmature = nullptr;
    qv::armature::ArmatureAnimation* starAnimation = nullptr;
    qv::Size visibleSize;
};
