// ButtonAni: the animated highlight placed on buttons, arrows, titles and gold icons. One
// armature "ani_guangxiao" per node; the kind picks the movement it plays. The movements are
// decorations (a streak of light across buttons and titles, a glint on gold icons, a soft band
// behind the upgrade screens' stats, a nudging arrow), never anything that looks like the focus
// mark.
#pragma once
#include "scene/Node.h"

namespace qv::armature {
class Armature;
class ArmatureAnimation;
}  // namespace qv::armature

class ButtonAni : public qv::Node {
public:
    // Kinds with a movement (any other kind only shows the armature).
    static constexpr int kUpgrade = 0;     // "ani_btn_up"
    static constexpr int kUpgrade10 = 1;   // "ani_btn_up10"
    static constexpr int kGameStart = 2;   // "ani_btn_gamestart"
    static constexpr int kArrowLeft = 3;   // "ani_jiantou"
    static constexpr int kTitle = 4;       // "ani_biaoti"
    static constexpr int kGold = 5;        // "ani_jinbi"
    static constexpr int kScanBar = 6;     // "ani_saomiaotiao"
    static constexpr int kArrowRight = 8;  // "ani_jiantou_r"

    // A new autoreleased highlight; the caller positions it and adds it to its layer.
    static ButtonAni* create(int kind);
    // The movement a kind plays, or null for a kind without one.
    static const char* movementOf(int kind);

    // Plays the kind's movement (its own length and loop setting) and shows the armature.
    void play();
    // Stops the animation and hides the armature.
    void stop();

    qv::armature::Armature* getArmature() const { return armature_; }
    qv::armature::ArmatureAnimation* getAnimation() const { return animation_; }

    std::string getDescription() const override { return "ButtonAni"; }

private:
    explicit ButtonAni(int kind);

    int kind_;
    qv::armature::Armature* armature_ = nullptr;            // child of this node
    qv::armature::ArmatureAnimation* animation_ = nullptr;  // owned by the armature
};
