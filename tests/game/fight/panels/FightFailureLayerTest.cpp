// The defeat panel: replay or quit, by touch and by keys.
#include "fight/FightFailureLayer.h"
#include "game/fight/panels/PanelFixture.h"

namespace {

// Shows the defeat panel above an otherwise empty scene and lets it settle before a test begins.
// Tests then send keys or taps and read three things back: the focused button, whether the panel
// is still visible, and retry, which holds the player's answer.
class Failure : public PanelFixture {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use both buttons
    // without null checks.
    void SetUp() override {
        PanelFixture::SetUp();
        layer = FightFailureLayer::create();
        scene->addChild(layer, 10);
        frames(25);  // slid in, and past the panel's key guard (0.4 s)
        ASSERT_NE(layer->getReplayButton(), nullptr);
        ASSERT_NE(layer->getQuitButton(), nullptr);
    }
    // The placeholder makes a lost focus show up as a readable mismatch instead of a null
    // dereference.
    std::string focusedName() const {
        return layer->getFocused() ? layer->getFocused()->getName() : "(none)";
    }
    FightFailureLayer* layer = nullptr;
};

TEST_F(Failure, StartsOnReplayWithTheFrameOverIt) {
    EXPECT_EQ(layer->getReplayButton()->getTag(), 18);
    EXPECT_EQ(layer->getQuitButton()->getTag(), 17);
    EXPECT_EQ(layer->getPanel()->getPosition(), qv::Vec2(0, 0));
    EXPECT_EQ(focusedName(), "Button_Replay");
    EXPECT_FALSE(layer->retry);
    qv::ui::Widget* f = layer->getFocusFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->getWorldPosition(), layer->getReplayButton()->getWorldPosition());
    // One step above the button in local order, so the frame is drawn over it and not hidden
    // behind it.
    EXPECT_EQ(f->getLocalZOrder(), layer->getReplayButton()->getLocalZOrder() + 1);
}

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    const char* focused;
    bool visible;
    bool retry;
};
class FailureKeys : public Failure, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FailureKeys, Act) {
    const KeyCase& c = GetParam();
    // Each key gets a frame of its own, so a focus move is finished before the next key acts on
    // it.
    keys(c.keys);
    EXPECT_EQ(focusedName(), c.focused);
    EXPECT_EQ(layer->isVisible(), c.visible);
    EXPECT_EQ(layer->retry, c.retry);
}

using K = std::vector<int>;
namespace kc = qv::KeyCode;
// Every row starts from a fresh panel with the focus on Replay. In HiddenKeepsItsAnswer, Right and
// Enter quit and hide the panel with retry false; the Left and Enter that follow must then change
// neither the focus nor the answer. BackThenEnterStillLeaves does the same for Back: an Enter that
// got through on Replay would turn retry true.
INSTANTIATE_TEST_SUITE_P(
    Keys, FailureKeys,
    ::testing::Values(
        KeyCase{"EnterReplays", K{kc::ENTER}, "Button_Replay", false, true},
        KeyCase{"RightThenCentreQuits", K{kc::RIGHT_ARROW, kc::DPAD_CENTER}, "Button_Quit", false, false},
        KeyCase{"DpadRightMoves", K{kc::DPAD_RIGHT}, "Button_Quit", true, false},
        KeyCase{"LeftBack", K{kc::RIGHT_ARROW, kc::DPAD_LEFT}, "Button_Replay", true, false},
        KeyCase{"LeftOnReplayStays", K{kc::LEFT_ARROW}, "Button_Replay", true, false},
        KeyCase{"RightOnQuitStays", K{kc::RIGHT_ARROW, kc::RIGHT_ARROW}, "Button_Quit", true, false},
        KeyCase{"UpDownNothing", K{kc::UP_ARROW, kc::DPAD_DOWN}, "Button_Replay", true, false},
        KeyCase{"BackLeaves", K{kc::BACK}, "Button_Replay", false, false},
        KeyCase{"BackLeavesFromQuit", K{kc::RIGHT_ARROW, kc::BACK}, "Button_Quit", false, false},
        KeyCase{"BackThenEnterStillLeaves", K{kc::BACK, kc::ENTER}, "Button_Replay", false, false},
        KeyCase{"HiddenKeepsItsAnswer", K{kc::RIGHT_ARROW, kc::ENTER, kc::LEFT_ARROW, kc::ENTER},
                "Button_Quit", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Failure, FrameFollowsTheFocus) {
    keys({kc::RIGHT_ARROW});
    EXPECT_EQ(layer->getFocusFrame()->getWorldPosition(), layer->getQuitButton()->getWorldPosition());
}

TEST_F(Failure, TouchesChooseAndPlayTheButtonSound) {
    // Counted before the tap and compared as a difference, so sounds played while the panel opened
    // do not matter.
    const int clicks = effectsPlayed(MUSIC_UI_BTN);
    tap(layer->getQuitButton());
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(layer->retry);
    EXPECT_EQ(effectsPlayed(MUSIC_UI_BTN), clicks + 1);
    // A second answer after hiding changes nothing.
    layer->onButtonTouch(layer->getReplayButton(), qv::ui::TouchEventType::ENDED);
    // Both ways in, the button handler and a direct close(true), are tried with the opposite
    // answer; the first answer, quit, must stand.
    layer->close(true);
    EXPECT_FALSE(layer->retry);
}

TEST_F(Failure, TouchOnReplayRetries) {
    tap(layer->getReplayButton());
    EXPECT_FALSE(layer->isVisible());
    EXPECT_TRUE(layer->retry);
}

TEST_F(Failure, TakesEveryKeyWhileShown) {
    // The listening layer sits at z 0 and the panel at 10, so the panel gets each key first and
    // the count shows what it lets through.
    listenBehind();
    // None of these keys confirms or leaves, so the panel is still open when the count is checked.
    keys({kc::UP_ARROW, kc::RIGHT_ARROW, kc::LEFT_ARROW, kc::DPAD_DOWN});
    EXPECT_EQ(heardBehind, 0);
    keys({kc::BACK, kc::ENTER});
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(heardBehind, 1) << "Back closes the panel; the next key goes on";
}

}  // namespace
