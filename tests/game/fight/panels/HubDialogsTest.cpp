// The hub's small pieces: the motorbike prompt, the help panel and the button highlights.
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "game/fight/panels/PanelFixture.h"
#include "screenkit/ButtonAni.h"
#include "screenkit/HelpLayer.h"
#include "hub/reward/PromptLayer.h"
#include "progress/DataManager.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

namespace kc = qv::KeyCode;

// Shows the motorbike prompt above the scene with its key guard already run out. Tests drive it by
// keys or touch and read back the focus, the visibility, the button images and the activation
// flags in DataManager, which the fixture resets for each test so that an earlier purchase cannot
// leak in.
class Prompt : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        prompt = PromptLayer::create();
        scene->addChild(prompt, 11);
        frames(25);  // past the prompt's key guard (0.4 s)
        ASSERT_NE(prompt->getButtonOK(), nullptr);
        ASSERT_NE(prompt->getButtonBuy(), nullptr);
    }
    std::string focusedName() const {
        return prompt->getFocused() ? prompt->getFocused()->getName() : "(none)";
    }
    PromptLayer* prompt = nullptr;
};

TEST_F(Prompt, StartsOnBuyWithTheHighlightedImage) {
    EXPECT_EQ(prompt->getButtonOK()->getTag(), 6);
    EXPECT_EQ(prompt->getButtonBuy()->getTag(), 7);
    EXPECT_EQ(focusedName(), "Button_Buy");
    // The focus is shown by swapping button images: the focused button carries this file and the
    // other one the file with the 2. Moving the focus therefore has to change both.
    EXPECT_EQ(prompt->getButtonBuy()->getNormalFile(), "ui_tv_bg_botton.png");
    EXPECT_EQ(prompt->getButtonOK()->getNormalFile(), "ui_tv_bg_botton2.png");
    EXPECT_NE(prompt->getButtonBuy()->getShownSpriteFrame(), nullptr);
}

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    const char* focused;
    bool visible;
    bool activated;  // motorbikes 2 and 3
};
class PromptKeys : public Prompt, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PromptKeys, Act) {
    const KeyCase& c = GetParam();
    keys(c.keys);
    EXPECT_EQ(focusedName(), c.focused);
    EXPECT_EQ(prompt->isVisible(), c.visible);
    // The index is one less than the motorbike's number, so 1 and 2 stand for motorbikes 2 and 3.
    // Buying switches on both, closing neither.
    EXPECT_EQ(DataManager::getMotoJihuo(1) == 1, c.activated);
    EXPECT_EQ(DataManager::getMotoJihuo(2) == 1, c.activated);
    // The highlighted image follows the focus.
    EXPECT_EQ(static_cast<qv::ui::Button*>(prompt->getFocused())->getNormalFile(), "ui_tv_bg_botton.png");
}

using K = std::vector<int>;
// Every row starts on Buy. OKOnBuyActivates expects the prompt to stay open after buying, unlike
// OK on the other button, which closes it. In HiddenIgnoresKeys, Back hides the prompt while the
// focus is still on Buy, so an Enter that got through would activate the motorbikes and fail the
// row.
INSTANTIATE_TEST_SUITE_P(
    Keys, PromptKeys,
    ::testing::Values(KeyCase{"LeftToOK", K{kc::LEFT_ARROW}, "Button_OK", true, false},
                      KeyCase{"DpadRightBackToBuy", K{kc::DPAD_LEFT, kc::DPAD_RIGHT}, "Button_Buy", true,
                              false},
                      KeyCase{"RightOnBuyStays", K{kc::RIGHT_ARROW}, "Button_Buy", true, false},
                      KeyCase{"UpDownNothing", K{kc::UP_ARROW, kc::DOWN_ARROW}, "Button_Buy", true, false},
                      KeyCase{"BackCloses", K{kc::BACK}, "Button_Buy", false, false},
                      KeyCase{"OKOnOKCloses", K{kc::LEFT_ARROW, kc::ENTER}, "Button_OK", false, false},
                      KeyCase{"OKOnBuyActivates", K{kc::DPAD_CENTER}, "Button_Buy", true, true},
                      KeyCase{"HiddenIgnoresKeys", K{kc::BACK, kc::ENTER}, "Button_Buy", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Prompt, BuyShowsTheSuccessAnimationAtTheCentre) {
    keys({kc::ENTER});
    EXPECT_EQ(prompt->getMagicShowCount(), 1);
    qv::armature::Armature* magic = nullptr;
    // The animation has no accessor, so it is looked up by type among the prompt's direct
    // children; if there were several armatures, the last would be taken.
    for (qv::Node* c : prompt->getChildren())
        if (auto* a = dynamic_cast<qv::armature::Armature*>(c)) magic = a;
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->getArmatureName(), "ui_caozuochenggong");
    EXPECT_GT(magic->getAnimation()->getMovementCount(), 0);
    EXPECT_EQ(magic->getLocalZOrder(), 98);
    // The middle of an 800 by 480 view.
    EXPECT_EQ(magic->getPosition(), qv::Vec2(400, 240));
    EXPECT_FLOAT_EQ(magic->getAnimation()->getSpeedScale(), 0.5f);
}

TEST_F(Prompt, TakesEveryKeyWhileShown) {
    listenBehind();
    keys({kc::LEFT_ARROW, kc::UP_ARROW});
    EXPECT_EQ(heardBehind, 0);
    // The first Back is used up by closing the prompt; the second finds it hidden and passes
    // through, which makes the count 1.
    keys({kc::BACK, kc::BACK});
    EXPECT_EQ(heardBehind, 1);
}

TEST_F(Prompt, TouchOnOKCloses) {
    tap(prompt->getButtonOK());
    EXPECT_FALSE(prompt->isVisible());
    // Closing by OK must not activate anything.
    EXPECT_EQ(DataManager::getMotoJihuo(1), 0);
}

class Help : public PanelFixture {};

TEST_F(Help, SlidesInPulsesAndClosesOnItsButton) {
    auto* help = HelpLayer::create();
    scene->addChild(help, 5);
    ASSERT_NE(help->getPanelRoot(), nullptr);
    ASSERT_NE(help->getCloseButton(), nullptr);
    EXPECT_EQ(help->getCloseButton()->getTag(), 5);
    auto* version = dynamic_cast<qv::ui::Text*>(help->getVersionLabel());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "v1.0.3");
    ASSERT_NE(help->getMoreGameButton(), nullptr);
    // Looked up by tag because the pulse has to be running as soon as the panel is added, before
    // any frame has passed.
    EXPECT_NE(help->getMoreGameButton()->getActionByTag(HelpLayer::kPulseTag), nullptr);
    // 13 frames are a little over 0.2 s at 60 a second. The slide must be over by then, and the
    // taps below need the buttons at rest because a tap aims at the position read when it is made.
    frames(13);
    EXPECT_EQ(help->getPanelRoot()->getPosition(), qv::Vec2(0, 0));
    tap(help->getMoreGameButton());
    EXPECT_TRUE(help->isVisible()) << "the more-games button does nothing";
    tap(help->getCloseButton());
    EXPECT_FALSE(help->isVisible());
}

// The opposite of the prompt: help is in front at z 5, yet both releases reach the layer behind
// it, and Back does not close it.
TEST_F(Help, TakesNoKeys) {
    listenBehind();
    auto* help = HelpLayer::create();
    scene->addChild(help, 5);
    keys({kc::BACK, kc::ENTER});
    EXPECT_EQ(heardBehind, 2);
    EXPECT_TRUE(help->isVisible());
}

class Highlight : public PanelFixture {};

TEST_F(Highlight, EveryKindPlaysItsMovement) {
    // Kind 7 is left out because it has no movement; the next test covers it.
    const std::pair<int, const char*> table[] = {
        {0, "ani_btn_up"}, {1, "ani_btn_up10"}, {2, "ani_btn_gamestart"}, {3, "ani_jiantou"},
        {4, "ani_biaoti"}, {5, "ani_jinbi"},    {6, "ani_saomiaotiao"},   {8, "ani_jiantou_r"}};
    for (auto [kind, movement] : table) {
        SCOPED_TRACE(kind);
        ButtonAni* ani = ButtonAni::create(kind);
        scene->addChild(ani);
        EXPECT_STREQ(ButtonAni::movementOf(kind), movement);
        // A missing movement ends the whole test here, so the later kinds are not tried in that
        // run.
        ASSERT_TRUE(ani->getAnimation()->hasMovement(movement)) << "ani_guangxiao lacks " << movement;
        ani->play();
        frame();
        EXPECT_EQ(ani->getAnimation()->getCurrentMovementID(), movement);
        EXPECT_TRUE(ani->getAnimation()->isPlaying());
        EXPECT_TRUE(ani->getArmature()->isVisible());
        // stop both ends the movement and hides the armature, so play has to make it visible again
        // as well as restart it.
        ani->stop();
        EXPECT_FALSE(ani->getAnimation()->isPlaying());
        EXPECT_FALSE(ani->getArmature()->isVisible());
        ani->play();  // slides in again
        EXPECT_TRUE(ani->getArmature()->isVisible());
    }
}

TEST_F(Highlight, AKindWithoutMovementOnlyShowsTheArmature) {
    // 7 is a gap inside the range of kinds, while -1, 9 and 100 lie outside it. All of them must
    // be accepted by create and behave alike.
    for (int kind : {7, -1, 9, 100}) {
        ButtonAni* ani = ButtonAni::create(kind);
        scene->addChild(ani);
        EXPECT_EQ(ButtonAni::movementOf(kind), nullptr);
        // Stopping first makes the visibility check cover the state after a stop and not just the
        // state after creation.
        ani->stop();
        ani->play();
        frame();
        EXPECT_TRUE(ani->getArmature()->isVisible());
        // An empty name means no movement was started.
        EXPECT_EQ(ani->getAnimation()->getCurrentMovementID(), "");
        EXPECT_EQ(ani->getArmature()->getArmatureName(), "ani_guangxiao");
        EXPECT_FALSE(ani->getArmature()->getBones().empty()) << "the real animation file was not read";
    }
}

}  // namespace
