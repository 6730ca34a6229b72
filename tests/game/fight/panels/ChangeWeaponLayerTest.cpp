// The pause panel: its focus table, its results, the equipped marker and the tutorial's hooks.
#include "fight/ChangeWeaponLayer.h"
#include "game/fight/panels/PanelFixture.h"
#include "ui/Button.h"
#include "ui/Helper.h"

namespace {

namespace kc = qv::KeyCode;

// Drives the pause panel through keys, touches and direct calls and reads back its focus, its
// marker and its answer. A test names the weapon in use, opens the panel, acts and compares
// changeResult, which starts at 99: 0 resumes, 3 quits, and 4 to 6 choose weapons 0 to 2. The
// first answer hides the panel and stands, whatever input follows. For the tutorial, a lock lets
// keys pass by the panel while touches and guided focus still work.
class Pause : public PanelFixture {
protected:
    // The weapon is set before the panel is created because marker and focus start from it. At 60
    // frames a second, 25 frames are about 0.417 s, just past the guard. ASSERT_NE needs a
    // function returning void, and a failure leaves this helper only, not the calling test.
    void open(int equipped = 0) {
        weapon = equipped;
        changeResult = 99;  // so that a written 0 shows
        layer = ChangeWeaponLayer::create();
        scene->addChild(layer, 11);
        frames(25);  // past the panel's key guard (0.4 s)
        for (int i = 0; i < 3; ++i) ASSERT_NE(layer->getWeaponButton(i), nullptr);
        ASSERT_NE(layer->getOkButton(), nullptr);
        ASSERT_NE(layer->getQuitButton(), nullptr);
    }
    // With no focus this gives "(none)", so a comparison fails with readable text instead of
    // calling through a null pointer.
    std::string focusedName() const {
        return layer->getFocused() ? layer->getFocused()->getName() : "(none)";
    }
    // "已装备" marks weapon `w` from just below it, and covers nothing: no weapon icon, no ring of
    // the focus frame wherever it stands on the row, neither the tip nor the buttons below.
    ::testing::AssertionResult markerClearUnder(int w) const {
        // The boxes are compared as they come, without conversion, so the marker, the weapon
        // buttons and the widgets below them must share one coordinate space.
        const qv::Rect badge = layer->getEquippedLabel()->getBoundingBox();
        const qv::Rect icon = layer->getWeaponButton(w)->getBoundingBox();
        // y grows upward, so "below" means that the marker's top edge is under the icon's bottom
        // edge; edges that just touch fail too. Sideways the two only need to overlap.
        if (badge.getMaxY() >= icon.getMinY() || badge.getMinX() >= icon.getMaxX() ||
            badge.getMaxX() <= icon.getMinX())
            return ::testing::AssertionFailure() << "the marker is not just below weapon " << w;
        const qv::Size frame = layer->getFocusFrame()->getContentSize();
        for (int i = 0; i < 3; ++i) {
            const qv::Rect other = layer->getWeaponButton(i)->getBoundingBox();
            const qv::Vec2 at = layer->getWeaponButton(i)->getPosition();
            // The frame stands on one weapon at a time, so its ring is worked out for every button
            // as a box of the frame's size centred on the button. A frame of 100 by 80 on a button
            // at (200, 300) would start at (150, 260).
            const qv::Rect ring(at.x - frame.width / 2, at.y - frame.height / 2, frame.width, frame.height);
            if (badge.intersectsRect(other)) return ::testing::AssertionFailure() << "covers weapon " << i;
            if (badge.intersectsRect(ring))
                return ::testing::AssertionFailure() << "covers the focus frame on weapon " << i;
        }
        for (const char* name : {"Label_Tip", "Button_OK", "Button_Quit"}) {
            qv::ui::Widget* below = qv::ui::Helper::seekWidgetByName(layer->getRootWidget(), name);
            // A missing widget is reported by its name here; the next check would otherwise go
            // through a null pointer.
            if (!below) return ::testing::AssertionFailure() << name << " is missing";
            if (badge.intersectsRect(below->getBoundingBox()))
                return ::testing::AssertionFailure() << "covers " << name;
        }
        return ::testing::AssertionSuccess();
    }
    ChangeWeaponLayer* layer = nullptr;
};

TEST_F(Pause, LayoutTagsAndImages) {
    open();
    for (int i = 0; i < 3; ++i) {
        // Tags run 8, 9, 10 for weapons 0, 1, 2, while the image names count from 1: weapon 0
        // shows ui_zhandou_dao1.png.
        EXPECT_EQ(layer->getWeaponButton(i)->getTag(), 8 + i);
        EXPECT_EQ(layer->getWeaponButton(i)->getNormalFile(),
                  "ui_zhandou_dao" + std::to_string(i + 1) + ".png");
        EXPECT_NE(layer->getWeaponButton(i)->getShownSpriteFrame(), nullptr) << "weapon icon missing";
    }
    EXPECT_EQ(layer->getOkButton()->getTag(), 6);
    EXPECT_EQ(layer->getQuitButton()->getTag(), 7);
    EXPECT_EQ(layer->getOkButton()->getNormalFile(), "ui_tv_bg_botton2.png");
    EXPECT_FALSE(layer->keysLocked);
}

TEST_F(Pause, MarkerAndFocusOpenOnTheWeaponInUse) {
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE(w);
        open(w);
        const qv::Vec2 b = layer->getWeaponButton(w)->getWorldPosition();
        // Only x must match the button; the height is left to markerClearUnder, which wants the
        // marker under the icon and clear of everything around it.
        EXPECT_EQ(layer->getEquippedLabel()->getWorldPosition().x, b.x);
        EXPECT_TRUE(markerClearUnder(w));
        EXPECT_EQ(focusedName(), std::string("Button_DAO") + std::to_string(w + 1));
        EXPECT_TRUE(layer->getFocusFrame()->isVisible());
        EXPECT_EQ(layer->getFocusFrame()->getWorldPosition(), b);
        // OK at once takes the weapon in use: nothing changes.
        frames(30);
        keys({kc::ENTER});
        // The answer is the weapon's index plus 4, so weapon 2 gives 6.
        EXPECT_EQ(changeResult, 4 + w);
        layer->removeFromParent();
    }
}

TEST_F(Pause, AWeaponOutsideTheTableKeepsTheLayoutMarkerAndFocusesTheFirst) {
    const qv::Vec2 layoutPlace = qv::Vec2(280, 233);  // where the layout puts "Lab_Yizhuangbei"
    // Valid indices are 0 to 2, so -1 and 3 are the nearest misses on either side.
    for (int w : {-1, 3, 7}) {
        open(w);
        EXPECT_EQ(layer->getEquippedLabel()->getPosition(), layoutPlace) << w;
        EXPECT_EQ(focusedName(), "Button_DAO1") << w;
        layer->removeFromParent();
    }
}

TEST_F(Pause, TheFocusTableRunsFromTheWeaponInUse) {
    open(2);
    frames(30);
    // RIGHT wraps from the third weapon to the first. The two LEFT presses then wrap back to the
    // third and step to the second. DOWN goes to OK, and UP returns to the first weapon, not to
    // the one that was left.
    keys({kc::RIGHT_ARROW});
    EXPECT_EQ(focusedName(), "Button_DAO1");
    keys({kc::LEFT_ARROW, kc::LEFT_ARROW});
    EXPECT_EQ(focusedName(), "Button_DAO2");
    keys({kc::DOWN_ARROW, kc::UP_ARROW});
    EXPECT_EQ(focusedName(), "Button_DAO1");
}

// One row of the key table: the keys are pressed in order on a freshly opened panel, then focus,
// answer and visibility are compared. The name becomes the test's suffix, so it must be unique and
// free of spaces.
struct KeyCase {
    const char* name;
    std::vector<int> keys;
    const char* focused;
    int result;  // changeResult afterwards (99: untouched)
    bool visible;
};
class PauseKeys : public Pause, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PauseKeys, Act) {
    // Weapon 0 is in use here, so every key path starts on Button_DAO1.
    open();
    const KeyCase& c = GetParam();
    keys(c.keys);
    EXPECT_EQ(focusedName(), c.focused);
    EXPECT_EQ(changeResult, c.result);
    EXPECT_EQ(layer->isVisible(), c.visible);
}

using K = std::vector<int>;
// Arrow and DPAD codes are mixed within the rows because both must move the focus alike.
// UpFromQuitToDao1 walks from DAO1 to DAO2, OK and Quit, and UP then lands on DAO1. In
// HiddenKeepsItsAnswer, BACK closes with 0; the LEFT and ENTER after it must neither move the
// focus nor turn the answer into a weapon.
INSTANTIATE_TEST_SUITE_P(
    Table, PauseKeys,
    ::testing::Values(
        KeyCase{"RightToDao2", K{kc::RIGHT_ARROW}, "Button_DAO2", 99, true},
        KeyCase{"RightWrapsToDao1", K{kc::RIGHT_ARROW, kc::DPAD_RIGHT, kc::RIGHT_ARROW}, "Button_DAO1", 99,
                true},
        KeyCase{"LeftWrapsToDao3", K{kc::LEFT_ARROW}, "Button_DAO3", 99, true},
        KeyCase{"LeftFromDao2", K{kc::RIGHT_ARROW, kc::DPAD_LEFT}, "Button_DAO1", 99, true},
        KeyCase{"UpOnWeaponsStays", K{kc::UP_ARROW, kc::DPAD_UP}, "Button_DAO1", 99, true},
        KeyCase{"DownFromDao3ToOK", K{kc::LEFT_ARROW, kc::DPAD_DOWN}, "Button_OK", 99, true},
        KeyCase{"OKRightToQuit", K{kc::DOWN_ARROW, kc::RIGHT_ARROW}, "Button_Quit", 99, true},
        KeyCase{"QuitLeftToOK", K{kc::DOWN_ARROW, kc::RIGHT_ARROW, kc::LEFT_ARROW}, "Button_OK", 99, true},
        KeyCase{"OKLeftAndDownStay", K{kc::DOWN_ARROW, kc::LEFT_ARROW, kc::DOWN_ARROW}, "Button_OK", 99,
                true},
        KeyCase{"QuitRightStays", K{kc::DOWN_ARROW, kc::RIGHT_ARROW, kc::RIGHT_ARROW}, "Button_Quit", 99,
                true},
        KeyCase{"UpFromQuitToDao1", K{kc::RIGHT_ARROW, kc::DOWN_ARROW, kc::RIGHT_ARROW, kc::UP_ARROW},
                "Button_DAO1", 99, true},
        KeyCase{"EnterOnDao1", K{kc::ENTER}, "Button_DAO1", 4, false},
        KeyCase{"CentreOnDao2", K{kc::RIGHT_ARROW, kc::DPAD_CENTER}, "Button_DAO2", 5, false},
        KeyCase{"EnterOnDao3", K{kc::LEFT_ARROW, kc::ENTER}, "Button_DAO3", 6, false},
        KeyCase{"EnterOnOKResumes", K{kc::DOWN_ARROW, kc::ENTER}, "Button_OK", 0, false},
        KeyCase{"EnterOnQuitQuits", K{kc::DOWN_ARROW, kc::RIGHT_ARROW, kc::ENTER}, "Button_Quit", 3, false},
        KeyCase{"BackResumes", K{kc::RIGHT_ARROW, kc::BACK}, "Button_DAO2", 0, false},
        KeyCase{"HiddenKeepsItsAnswer", K{kc::BACK, kc::LEFT_ARROW, kc::ENTER}, "Button_DAO1", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pause, OKAndQuitShowTheHighlightWhileFocused) {
    open();
    keys({kc::DOWN_ARROW});
    // OK and Quit show focus by their image, ui_tv_bg_botton.png with focus and
    // ui_tv_bg_botton2.png without, so the ring is hidden until the focus is back on a weapon.
    EXPECT_FALSE(layer->getFocusFrame()->isVisible());
    EXPECT_EQ(layer->getOkButton()->getNormalFile(), "ui_tv_bg_botton.png");
    keys({kc::RIGHT_ARROW});
    EXPECT_EQ(layer->getOkButton()->getNormalFile(), "ui_tv_bg_botton2.png");
    EXPECT_EQ(layer->getQuitButton()->getNormalFile(), "ui_tv_bg_botton.png");
    keys({kc::UP_ARROW});
    EXPECT_EQ(layer->getQuitButton()->getNormalFile(), "ui_tv_bg_botton2.png");
    EXPECT_TRUE(layer->getFocusFrame()->isVisible());
    // One step above the weapon buttons in local order, the ring is drawn over the icon it
    // surrounds.
    EXPECT_EQ(layer->getFocusFrame()->getLocalZOrder(), layer->getWeaponButton(0)->getLocalZOrder() + 1);
}

TEST_F(Pause, TouchesChooseByTag) {
    // Pairs of weapon index and expected answer. The panel hides after one choice, so each pair
    // gets a new one.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 5}, {2, 6}};
    for (auto [button, result] : cases) {
        open();
        tap(layer->getWeaponButton(button));
        EXPECT_EQ(changeResult, result);
        EXPECT_FALSE(layer->isVisible());
        layer->removeFromParent();
    }
    open();
    tap(layer->getOkButton());
    EXPECT_EQ(changeResult, 0);
}

TEST_F(Pause, QuitReportsTheTaskAndAnswersOnce) {
    currentLevel = 4;
    flashScene = 2;
    open();
    tap(layer->getQuitButton());
    EXPECT_EQ(changeResult, 3);
    ASSERT_EQ(analytics().size(), 1u);
    EXPECT_EQ(analytics()[0].a, 15);
    // Level and scene are reported as one number: 4 + 2 * 6 = 16.
    EXPECT_EQ(analytics()[0].c, 4 + 2 * 6);
    // Closing twice does nothing: a later press neither changes the result nor reports again.
    layer->onButtonTouch(layer->getWeaponButton(1), qv::ui::TouchEventType::ENDED);
    layer->onButtonTouch(layer->getQuitButton(), qv::ui::TouchEventType::ENDED);
    layer->choose(6);
    EXPECT_EQ(changeResult, 3);
    EXPECT_EQ(analytics().size(), 1u);
}

TEST_F(Pause, LockedKeysPassOnAndBackDoesNotClose) {
    open();
    listenBehind();
    // The panel opens unlocked, so the lock is set afterwards. Without it BACK would close the
    // panel with 0; 99 shows that none of the three keys was taken.
    layer->keysLocked = true;
    keys({kc::BACK, kc::RIGHT_ARROW, kc::ENTER});
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(changeResult, 99);
    EXPECT_EQ(focusedName(), "Button_DAO1");
    EXPECT_EQ(heardBehind, 3) << "the tutorial behind must hear the keys";
    // The tutorial steers the focus instead.
    layer->guideWithType(6);
    // A guide type the panel does not react to leaves the focus where it was;
    // kGuideChangeWeaponPanel moves it to the third weapon.
    EXPECT_EQ(focusedName(), "Button_DAO1");
    layer->guideWithType(ChangeWeaponLayer::kGuideChangeWeaponPanel);
    EXPECT_EQ(focusedName(), "Button_DAO3");
    EXPECT_EQ(layer->getFocusFrame()->getWorldPosition(), layer->getWeaponButton(2)->getWorldPosition());
    // Touch still works while the keys are locked.
    tap(layer->getFocused());
    // The guide left the focus on Button_DAO3, so touching the focused widget chooses weapon 2: 4
    // + 2 = 6.
    EXPECT_EQ(changeResult, 6);
}

TEST_F(Pause, UnlockedTakesEveryKey) {
    open();
    listenBehind();
    // UP moves nothing on the weapon row, yet the listener must not hear it either: an open,
    // unlocked panel keeps even the keys it has no use for.
    keys({kc::UP_ARROW, kc::RIGHT_ARROW, kc::DPAD_DOWN});
    EXPECT_EQ(heardBehind, 0);
}

}  // namespace
