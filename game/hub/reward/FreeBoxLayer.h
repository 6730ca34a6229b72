// FreeBoxLayer: the daily login reward, a seven-step cycle. Each day later than the day of the
// last grant (stored with the progress) grants the next step: the tick plays on that step's cell
// and the reward is given when it finishes (or when the box is closed before that). Opening the
// box again on the same day, or on a day earlier than the stored one, grants nothing. Back or
// "btn_back" closes it; so does OK once the tick has played (at once when no tick plays). It takes
// every key while shown and hides itself to be removed. Its hint on how to close it names the
// remote's keys or the close button, after the input used last.
#pragma once
#include <string>

#include "screenkit/ScreenLayer.h"

namespace qv::armature {
class Armature;
}

class FreeBoxLayer : public ScreenLayer {
public:
    static constexpr int kRootTag = 10003;
    static constexpr int kTagBack = 5;
    static constexpr int kSteps = 7;

    struct Reward {
        int xueping;  // blood bottles
        int jinbi;    // gold
    };
    // The reward of step `step` (0-6); nothing for any other value.
    static Reward rewardOf(int step);
    // The stored step of the cycle, read as 0 when outside 0-6.
    static int readLoginDays();
    // The stored date of the last grant, read as "19000101" unless it is eight digits.
    static std::string readLoginDate();
    // True when `today` is a later date than `stored` (both "%04d%02d%02d").
    static bool isLaterDay(const std::string& today, const std::string& stored);
    // Today's date as the hub sees it.
    static std::string getToday();

    static FreeBoxLayer* create();

    // Reads the cycle, marks the granted steps and starts the tick when today is a new day.
    void doContinuousLogin();
    // Grants the step the tick is on and stores the cycle (once per box).
    void doGet();
    // Scales the panel out, then hides the layer.
    void closeWindow();
    void scaleFinished();
    void onDaGouAnimationEvent(qv::armature::Armature* armature, int type, const std::string& movement);

    void update(float dt) override;

    // Step granted by this box (0-6), or -1 while none was.
    int getGrantedStep() const { return grantedStep_; }
    bool isGrantPending() const { return pending_; }
    std::string getDescription() const override { return "FreeBoxLayer"; }
    bool isPopup() const override { return true; }

protected:
    void onButtonClicked(qv::ui::Widget* widget, int tag) override;
    bool onKeyReleased(int keyCode) override;
    // No key moves a focus here: a touch leaves none either.
    qv::ui::Widget* focusForTouch(qv::ui::Widget*) const override { return nullptr; }

private:
    bool init();
    void showHint();

    qv::ui::Widget* panel_ = nullptr;  // "Panel_Root"
    qv::ui::Widget* marks_[kSteps] = {};
    qv::ui::Widget* hintRemote_ = nullptr;  // "Label_Hint"
    qv::ui::Widget* hintTouch_ = nullptr;   // "Label_HintTouch"
    qv::armature::Armature* tick_ = nullptr;
    int days_ = 0;
    std::string stored_;
    std::string today_;
    bool pending_ = false;  // the tick is playing: the grant is due
    bool success_ = false;  // show the success animation on the next frame
    bool closing_ = false;
    int grantedStep_ = -1;
};
