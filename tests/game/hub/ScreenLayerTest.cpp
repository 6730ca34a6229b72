// The screen base on a real layout: look-ups, touch routing, OK as a touch end, keys while hidden,
// the sub-layer's hand-over of keys to the hub, the key guard of panels and pop-ups and the
// focus a touch leaves.
#include <gtest/gtest.h>

#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "fight/BonusLayer.h"
#include "fight/FightGlobals.h"
#include "game/app/BootFixture.h"
#include "hub/reward/FanPaiLayer.h"
#include "screenkit/KeyCodeHelper.h"
#include "hub/common/SubLayer.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Widget.h"

namespace {

namespace kc = qv::KeyCode;

// A screen on the prompt's layout: Button_OK (tag 6) and Button_Buy (tag 7).
class ProbeScreen : public SubLayer {
public:
    // The layout has to be loaded before bindButton() can find its buttons. The new object is
    // autoreleased, so it lives on only if something retains it, as the scene does when SetUp()
    // adds it.
    static ProbeScreen* create() {
        auto* p = new ProbeScreen();
        p->loadLayout("PromptLayerScene.json", 10004);
        p->ok = p->bindButton("Button_OK");
        p->buy = p->bindButton("Button_Buy");
        p->listenForKeys();
        p->autorelease();
        return p;
    }
    using ScreenLayer::findButton;
    using ScreenLayer::findWidget;
    using ScreenLayer::setFocusMark;

    std::vector<int> clicked;
    std::vector<int> keys;
    // Answer for keys that are neither OK nor Up: true uses the key up, false would let it go on
    // to the listener behind.
    bool consume = true;
    qv::ui::Widget* ok = nullptr;
    qv::ui::Widget* buy = nullptr;

protected:
    void onButtonClicked(qv::ui::Widget*, int tag) override { clicked.push_back(tag); }
    // Records the key before acting on it, so keys shows what reached the screen even if it is
    // then passed on. OK becomes a press of the focused widget; Up plays the edge of the focus
    // graph and hands over.
    bool onKeyReleased(int key) override {
        keys.push_back(key);
        if (KeyCodeHelper::isOkKeyCode(key)) return pressFocused();
        if (KeyCodeHelper::isUpKeyCode(key)) return handOver();
        return consume;
    }
};

class ScreenBase : public BootFixture {
protected:
    // The silent backend and canPlaySound are set first so that button sounds can be counted. The
    // screen is added with order 3 over the layer behind at 0, so it is offered a key first; the
    // listener behind records what the screen lets through.
    void SetUp() override {
        BootFixture::SetUp();
        qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
        auto audio = std::make_unique<qv::SilentAudio>();
        sound = audio.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(audio));
        canPlaySound = 1;
        qv::Scene* scene = qv::Scene::create();
        // What stands behind the screen: the hub, counting the keys that reach it.
        auto* behind = qv::Layer::create();
        auto* l = qv::EventListenerKeyboard::create();
        l->onKeyReleased = [this](int key, qv::Event*) { reachedBehind.push_back(key); };
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind);
        scene->addChild(behind, 0);
        screen = ProbeScreen::create();
        scene->addChild(screen, 3);
        qv::Director::getInstance()->runWithScene(scene);
        frame();
        ASSERT_NE(screen->ok, nullptr);
        ASSERT_NE(screen->buy, nullptr);
    }
    size_t buttonSounds() const { return sound->requestsOf("playEffect").size(); }

    ProbeScreen* screen = nullptr;
    qv::SilentAudio* sound = nullptr;
    std::vector<int> reachedBehind;
};

TEST_F(ScreenBase, MissingWidgetIsNullAndLoggedOnce) {
    EXPECT_EQ(screen->findWidget("Button_Nowhere"), nullptr);
    EXPECT_EQ(screen->findButton("Button_Nowhere"), nullptr);
    EXPECT_EQ(screen->findButton("Label_Title"), nullptr) << "a text is not a button";
    // Both failed look-ups ask for the same name, and one log line covers them. The next check
    // shows that the line also names the layout file.
    EXPECT_EQ(framesLogging("has no widget \"Button_Nowhere\"").size(), 1u);
    EXPECT_EQ(framesLogging("publish/PromptLayerScene.json has no widget").size(), 1u);
    EXPECT_EQ(screen->getFocusName(), "");
}

TEST_F(ScreenBase, TouchPlaysTheSoundOnBeginAndActsOnEnd) {
    const qv::Vec2 p = screen->buy->getWorldPosition();
    touch(p.x, p.y);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{7});
    EXPECT_EQ(buttonSounds(), 1u);
}

TEST_F(ScreenBase, OkOnTheFocusedWidgetIsItsTouchEndWithoutTheSound) {
    screen->requestFocusView(screen->ok);
    EXPECT_EQ(screen->getFocusName(), "Button_OK");
    press(kc::ENTER);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{6});
    // The touch test counts one sound for the same act; OK goes straight to the touch end, past
    // the begin that plays it.
    EXPECT_EQ(buttonSounds(), 0u);
    EXPECT_TRUE(reachedBehind.empty());

    // Touch off: OK is used up but does nothing, as a touch could not reach the button either.
    screen->ok->setTouchEnabled(false);
    press(kc::DPAD_CENTER);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{6});
    EXPECT_TRUE(reachedBehind.empty());
}

TEST_F(ScreenBase, FocusMarkFollowsTheWidget) {
    auto* mark = qv::ui::Widget::create();
    screen->addChild(mark);
    // The size is a margin added to the widget's own: a button of 100 by 40 would get a mark of
    // 115 by 55.
    screen->setFocusMark(mark, qv::Size(15, 15));
    EXPECT_FALSE(mark->isVisible()) << "nothing focused yet";
    screen->requestFocusView(screen->buy);
    EXPECT_TRUE(mark->isVisible());
    // The mark is a child of the screen, so its position is converted to world space before it is
    // compared with the button's.
    EXPECT_EQ(screen->convertToWorldSpace(mark->getPosition()), screen->buy->getWorldPosition());
    const qv::Size s = screen->buy->getContentSize();
    EXPECT_EQ(mark->getContentSize(), qv::Size(s.width + 15, s.height + 15));
    EXPECT_EQ(mark->getLocalZOrder(), screen->buy->getLocalZOrder() + 1);
    screen->requestFocusView(nullptr);
    EXPECT_FALSE(mark->isVisible());
}

// Which keys the screen looks at and which go on to the hub behind it.
struct KeyRouteCase {
    const char* name;
    bool hideLayer;
    bool hidePanel;
    bool focused;
    int key;
    // Not the opposite of hubSees: in EdgeHandsOver the screen gets the key and the hub gets it as
    // well.
    bool screenSees;
    bool hubSees;
};

class ScreenKeyRoute : public ScreenBase, public ::testing::WithParamInterface<KeyRouteCase> {};

TEST_P(ScreenKeyRoute, Route) {
    const KeyRouteCase& c = GetParam();
    // The focus is set before the hiding, so in the hidden cases the screen had a focused widget
    // and it is the hiding that keeps the key away.
    if (c.focused) screen->requestFocusView(screen->ok);
    if (c.hideLayer) screen->setVisible(false);
    if (c.hidePanel) screen->getRootPanel()->setVisible(false);
    press(c.key);
    frame();
    EXPECT_EQ(!screen->keys.empty(), c.screenSees);
    EXPECT_EQ(!reachedBehind.empty(), c.hubSees);
    EXPECT_TRUE(screen->clicked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenKeyRoute,
    ::testing::Values(KeyRouteCase{"FocusedTakesAKey", false, false, true, kc::LEFT_ARROW, true, false},
                      KeyRouteCase{"HiddenLayerIgnoresKeys", true, false, true, kc::LEFT_ARROW, false, true},
                      KeyRouteCase{"HiddenPanelIgnoresKeys", false, true, true, kc::LEFT_ARROW, false, true},
                      KeyRouteCase{"HiddenIgnoresOk", true, false, true, kc::ENTER, false, true},
                      KeyRouteCase{"NoFocusGoesToTheHub", false, false, false, kc::LEFT_ARROW, false, true},
                      KeyRouteCase{"BackAlwaysGoesToTheHub", false, false, true, kc::BACK, false, true},
                      KeyRouteCase{"EdgeHandsOver", false, false, true, kc::DPAD_UP, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Up reaches the screen, is recorded, clears the focus and goes on to the hub; Left then skips the
// screen. So keys ends with 1 entry and reachedBehind with 2.
TEST_F(ScreenBase, HandOverClearsTheFocus) {
    screen->requestFocusView(screen->ok);
    press(kc::UP_ARROW);
    frame();
    EXPECT_EQ(screen->getFocused(), nullptr);
    press(kc::LEFT_ARROW);  // nothing focused now: straight to the hub
    frame();
    EXPECT_EQ(screen->keys.size(), 1u);
    EXPECT_EQ(reachedBehind.size(), 2u);
}

}  // namespace

// --- the key guard of panels and pop-ups and the focus a touch leaves ------------------------

namespace {

namespace kc = qv::KeyCode;

// A panel on the prompt's layout (a plain ScreenLayer: guarded), counting what it answers.
class ProbePanel : public ScreenLayer {
public:
    static ProbePanel* create() {
        auto* p = new ProbePanel();
        p->loadLayout("PromptLayerScene.json", 10004);
        p->setRootPanel(nullptr);
        p->ok = p->bindButton("Button_OK");
        p->buy = p->bindButton("Button_Buy");
        p->requestFocusView(p->ok);
        p->listenForKeys();
        p->autorelease();
        return p;
    }
    std::vector<int> keys;
    std::vector<int> clicked;
    qv::ui::Widget* ok = nullptr;
    qv::ui::Widget* buy = nullptr;

protected:
    void onButtonClicked(qv::ui::Widget*, int tag) override { clicked.push_back(tag); }
    bool onKeyReleased(int key) override {
        keys.push_back(key);
        if (KeyCodeHelper::isOkKeyCode(key)) pressFocused();
        return true;
    }
};

class KeyGuard : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
        scene = qv::Scene::create();
        auto* behind = qv::Layer::create();
        auto* l = qv::EventListenerKeyboard::create();
        l->onKeyReleased = [this](int key, qv::Event*) { reachedBehind.push_back(key); };
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind);
        scene->addChild(behind, 0);
        qv::Director::getInstance()->runWithScene(scene);
        frame();
    }
    ProbePanel* open() {
        panel = ProbePanel::create();
        scene->addChild(panel, 5);
        return panel;
    }

    qv::Scene* scene = nullptr;
    ProbePanel* panel = nullptr;
    std::vector<int> reachedBehind;
};

TEST_F(KeyGuard, APanelIgnoresEveryKeyOfItsFirstFortyHundredthsOfASecondAndTakesThemAll) {
    open();
    int frames = 0;
    for (; !panel->keysReady() && frames < 60; ++frames) {
        press(kc::ENTER);
        press(kc::RIGHT_ARROW);
        frame();
    }
    EXPECT_EQ(frames, 24) << "the guard lasts 0.4 s of 1/60 s frames";
    EXPECT_TRUE(panel->keys.empty()) << "a key pressed in the guard reached the panel";
    EXPECT_TRUE(panel->clicked.empty());
    EXPECT_TRUE(reachedBehind.empty()) << "the keys a panel ignores stop at it all the same";
    press(kc::ENTER);
    frame();
    EXPECT_EQ(panel->clicked, std::vector<int>{6});
}

TEST_F(KeyGuard, AKeyDownWhenThePanelOpenedAnswersOnlyOncePressedAgain) {
    keyDown(kc::ENTER);  // held on the screen behind, as the fight's last OK
    frame();
    open();
    pastKeyGuard();
    keyUp(kc::ENTER);
    frame();
    EXPECT_TRUE(panel->keys.empty()) << "the release of a key pressed before the panel showed answered it";
    EXPECT_TRUE(reachedBehind.empty()) << "nor did it reach the screen behind";
    press(kc::ENTER);
    frame();
    EXPECT_EQ(panel->clicked, std::vector<int>{6});
}

TEST_F(KeyGuard, AKeyPressedInTheGuardAndReleasedAfterItDoesNothing) {
    open();
    keyDown(kc::ENTER);
    frame();
    pastKeyGuard();
    keyUp(kc::ENTER);
    frame();
    EXPECT_TRUE(panel->keys.empty());
}

TEST_F(KeyGuard, ShownAgainAPanelGuardsItsKeysAgain) {
    open();
    pastKeyGuard();
    panel->setVisible(false);
    frame();
    panel->setVisible(true);
    frame();
    press(kc::ENTER);
    frame();
    EXPECT_TRUE(panel->keys.empty()) << "the guard counts from the frame the panel shows again";
    pastKeyGuard();
    press(kc::ENTER);
    frame();
    EXPECT_EQ(panel->keys.size(), 1u);
}

TEST_F(KeyGuard, ScreensThatAreNoPanelsAnswerAtOnce) {
    auto* screen = ProbeScreen::create();  // a tab's screen (the hub, the title: the same)
    scene->addChild(screen, 5);
    screen->requestFocusView(screen->ok);
    EXPECT_FALSE(screen->guardsKeys());
    press(kc::ENTER);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{6});
}

// The case to prove: the OK that fired the skill in the last frame of a fight is still down
// when the victory panel opens; let go once the stars have landed, it must not close the panel.
TEST_F(KeyGuard, TheOKThatEndedTheFightDoesNotCloseTheVictoryPanel) {
    keyDown(kc::ENTER);
    frame();
    auto* bonus = BonusLayer::create();
    ASSERT_NE(bonus, nullptr);
    scene->addChild(bonus, 10);
    for (int i = 0; i < 2000 && !bonus->starsDone; ++i) frame();
    ASSERT_TRUE(bonus->starsDone);
    bonusResult = 1;
    keyUp(kc::ENTER);
    frame();
    EXPECT_TRUE(bonus->isVisible()) << "the OK held from the fight closed the victory panel";
    EXPECT_EQ(bonusResult, 1);
    press(kc::ENTER);  // the player's next OK
    frame();
    EXPECT_FALSE(bonus->isVisible());
    EXPECT_EQ(bonusResult, 0);
}

// ... and the next OK, the one meant for the victory panel a moment ago, must not turn card A
// of the card flip that opens next, unseen.
TEST_F(KeyGuard, AnOKInTheCardFlipsFirstFortyHundredthsTurnsNoCard) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "down before it opened" : "pressed as it opened");
        if (held) keyDown(kc::ENTER);
        frame();
        auto* flip = FanPaiLayer::create();
        scene->addChild(flip, 8);
        if (!held) {
            for (int i = 0; i < 10; ++i) frame();
            press(kc::ENTER);
        } else {
            pastKeyGuard();
            keyUp(kc::ENTER);
        }
        frame();
        EXPECT_EQ(chou, 0) << "a card was turned";
        EXPECT_EQ(currentPai, 0);
        EXPECT_EQ(flip->getFocusName(), "Fanpai_Button_a");
        pastKeyGuard();
        press(kc::ENTER);  // now the player looks and chooses
        frame();
        EXPECT_EQ(chou, 1);
        EXPECT_EQ(currentPai, 1);
        flip->removeFromParent();
        frame();
    }
}

// A touch end moves the remote's focus to what it touched, so OK carries on from there.
TEST_F(KeyGuard, ATouchMovesTheFocusToWhatItTouched) {
    open();
    const qv::Vec2 p = panel->buy->getWorldPosition();
    touch(p.x, p.y);
    frame();
    EXPECT_EQ(panel->clicked, std::vector<int>{7}) << "touches are not guarded";
    EXPECT_EQ(panel->getFocusName(), "Button_Buy");
    pastKeyGuard();
    press(kc::ENTER);
    frame();
    EXPECT_EQ(panel->clicked, (std::vector<int>{7, 7}));
    // OK on the focused widget is no touch: it leaves the focus where it is.
    panel->requestFocusView(panel->ok);
    press(kc::ENTER);
    frame();
    EXPECT_EQ(panel->getFocusName(), "Button_OK");
}

}  // namespace
