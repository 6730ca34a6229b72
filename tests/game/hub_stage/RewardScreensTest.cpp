// The three reward pop-ups on their own: their keys and focus marks, what they grant and when,
// and what they do with stored values outside their range.
#include <climits>
#include <cmath>

#include "hostcall/HostBridge.h"
#include "screenkit/InputHint.h"
#include "hostcall/RecordingHostActivity.h"
#include "game/hub_stage/StageFixture.h"
#include "hub/reward/BulletinBoardLayer.h"
#include "hub/reward/FanPaiLayer.h"
#include "hub/reward/FreeBoxLayer.h"
#include "hub/reward/PromptLayer.h"
#include "progress/DataManager.h"
#include "ui/Button.h"

namespace {

// --- card flip --------------------------------------------------------------------------------

using FanPaiTest = StageFixture;

// Each row opens its own card flip, sets the starting focus by hand and sends one key, so a wrong
// row points at one edge of the graph. The four cards form a row without wrap-around: Left on a
// and Right on d stay put, as do Up and Down.
TEST_F(FanPaiTest, FocusGraph) {
    const struct {
        const char* from;
        int key;
        const char* to;
    } cases[] = {
        {"Fanpai_Button_a", kc::LEFT_ARROW, "Fanpai_Button_a"},
        {"Fanpai_Button_a", kc::RIGHT_ARROW, "Fanpai_Button_b"},
        {"Fanpai_Button_b", kc::DPAD_RIGHT, "Fanpai_Button_c"},
        {"Fanpai_Button_c", kc::RIGHT_ARROW, "Fanpai_Button_d"},
        {"Fanpai_Button_d", kc::RIGHT_ARROW, "Fanpai_Button_d"},
        {"Fanpai_Button_d", kc::DPAD_LEFT, "Fanpai_Button_c"},
        {"Fanpai_Button_b", kc::UP_ARROW, "Fanpai_Button_b"},
        {"Fanpai_Button_b", kc::DOWN_ARROW, "Fanpai_Button_b"},
    };
    for (const auto& c : cases) {
        auto* flip = show(FanPaiLayer::create(), 8);
        EXPECT_EQ(flip->getFocusName(), "Fanpai_Button_a");  // a new card flip focuses the first card
        flip->requestFocusView(widget(flip->getRootWidget(), c.from));
        // release() returns true when the key did not reach the fixture's listener behind the
        // screens, so keys that leave the focus where it is must still be swallowed.
        EXPECT_TRUE(release(c.key)) << c.from << " key " << c.key;  // modal: every key stops here
        EXPECT_EQ(flip->getFocusName(), c.to) << c.from << " key " << c.key;
        // The frame sits on the focused card, drawn right above it.
        qv::Node* mark = flip->getFocusFrame();
        // Looked up by the expected target, not the start, so the checks below also prove that the
        // frame moved along with the focus.
        qv::ui::Widget* card = widget(flip->getRootWidget(), c.to);
        EXPECT_TRUE(mark->isVisible());
        // The frame's position inside its parent is compared with the card's position in the
        // world; the two agree only while that parent adds no offset or scale.
        EXPECT_NEAR(mark->getPositionX(), card->getWorldPosition().x, 0.01f) << c.to;
        EXPECT_NEAR(mark->getPositionY(), card->getWorldPosition().y, 0.01f) << c.to;
        EXPECT_EQ(mark->getLocalZOrder(), card->getLocalZOrder() + 1);
        // Without this the next row would have two modal card flips in the scene, and the key
        // could go to the older one.
        flip->removeFromParent();
    }
}

// The prize is booked on the key press, before the card has turned, which is why closing the
// screen early cannot lose it. The draw is random, so the test accepts any of the three prizes and
// works out the expected amounts from jiang.
TEST_F(FanPaiTest, ThePrizeIsGrantedWhenDrawnAndBackNeverLosesIt) {
    DataManager::setHeroJinbi(100);
    DataManager::setHeroXueping(3);
    auto* flip = show(FanPaiLayer::create(), 8);
    flip->requestFocusView(flip->getCard(2));
    EXPECT_TRUE(release(kc::DPAD_CENTER));
    EXPECT_EQ(chou, 1);
    // Cards count from 0 in getCard() but from 1 in currentPai, so getCard(2) is card 3.
    EXPECT_EQ(currentPai, 3);
    // These two must be ASSERTs: jiang indexes the gold table below, and a value outside 1 to 3
    // would read past its ends.
    ASSERT_GE(jiang, 1);
    ASSERT_LE(jiang, 3);
    // Gold after prize 1, 2 and 3, starting from 100: prize 1 gives a bottle and leaves the gold
    // at 100, prize 2 adds 2000, prize 3 adds 8000.
    const int gold[] = {100, 2100, 8100};
    EXPECT_EQ(DataManager::getHeroJinbi(), gold[jiang - 1]);
    EXPECT_EQ(DataManager::getHeroXueping(), jiang == 1 ? 4 : 3);
    // Back in the middle of the blink: the screen closes, the prize stays.
    frames(10);
    EXPECT_TRUE(release(kc::BACK));
    EXPECT_FALSE(flip->isVisible());
    EXPECT_EQ(DataManager::getHeroJinbi(), gold[jiang - 1]);
    // Read from the settings themselves, not through DataManager, to show that the prize is stored
    // and not merely held in memory.
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0), gold[jiang - 1]);
    EXPECT_FALSE(release(kc::DPAD_CENTER));  // hidden: keys go on to the hub
}

// Gold and bottles start at 0, so a positive sum proves a grant whichever prize is drawn. The
// amounts after the first card are then the reference that the later touches and OK presses must
// not change.
TEST_F(FanPaiTest, OneCardPerScreen) {
    DataManager::setHeroJinbi(0);
    DataManager::setHeroXueping(0);
    auto* flip = show(FanPaiLayer::create(), 8);
    tap(flip->getCard(0));
    const int gold = DataManager::getHeroJinbi(), bottles = DataManager::getHeroXueping();
    EXPECT_EQ(gold + bottles > 0, true);
    // Another card while the first turns, and again once the prize is shown.
    tap(flip->getCard(1));
    // The second try goes by focus and OK, because touch and key are separate ways to pick a card
    // and both have to be shut.
    flip->requestFocusView(flip->getCard(3));
    release(kc::DPAD_CENTER);
    // Long enough for the turn to finish; isRevealed() and the two card images are checked only
    // after it.
    frames(200);
    EXPECT_TRUE(flip->isRevealed());
    EXPECT_TRUE(widget(flip->getRootWidget(), "Fanpai_Btn_beimian_a")->isVisible());
    EXPECT_TRUE(widget(flip->getRootWidget(), "Fanpai_jiang_a")->isVisible());
    tap(flip->getCard(1));
    release(kc::DPAD_CENTER);
    EXPECT_EQ(DataManager::getHeroJinbi(), gold);
    EXPECT_EQ(DataManager::getHeroXueping(), bottles);
    // The exit button works again once the prize is shown.
    tap(widget(flip->getRootWidget(), "Fanpai_tuichu"));
    EXPECT_FALSE(flip->isVisible());
}

// Leaving before any card is turned (Back, or the leave button by touch) turns the focused card
// first: its prize is granted, the due flip ends in the store, and the flip shows the prize for a
// moment before it closes by itself.
TEST_F(FanPaiTest, LeavingBeforeACardIsTurnedDrawsTheFocusedOne) {
    const struct {
        int focus;
        bool byTouch;
    } cases[] = {{0, false}, {2, false}, {3, true}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.byTouch ? "leave button" : "Back") + " on card " +
                     std::to_string(c.focus));
        DataManager::setHeroJinbi(100);
        DataManager::setHeroXueping(3);
        DataManager::setFanPaiPending(7);
        auto* flip = show(FanPaiLayer::create(), 8);
        flip->requestFocusView(flip->getCard(c.focus));
        if (c.byTouch)
            tap(widget(flip->getRootWidget(), "Fanpai_tuichu"));
        else
            EXPECT_TRUE(release(kc::BACK));
        EXPECT_EQ(chou, 1);
        EXPECT_EQ(currentPai, c.focus + 1);
        ASSERT_GE(jiang, 1);
        ASSERT_LE(jiang, 3);
        const int gold[] = {100, 2100, 8100};
        EXPECT_EQ(DataManager::getHeroJinbi(), gold[jiang - 1]);
        EXPECT_EQ(DataManager::getHeroXueping(), jiang == 1 ? 4 : 3);
        EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROJINBI", 0), gold[jiang - 1]);
        EXPECT_EQ(DataManager::getFanPaiPending(), -1);
        EXPECT_TRUE(flip->isClosing());
        // The prize shows: the card's face and its prize picture, for a moment.
        frames(40);
        EXPECT_TRUE(flip->isVisible());
        EXPECT_TRUE(flip->isRevealed());
        EXPECT_TRUE(widget(flip->getRootWidget(), "Fanpai_Btn_beimian_a")->isVisible());
        EXPECT_TRUE(widget(flip->getRootWidget(), "Fanpai_jiang_a")->isVisible());
        EXPECT_TRUE(release(kc::DPAD_CENTER));  // nothing else to do: OK turns no second card
        EXPECT_EQ(DataManager::getHeroJinbi(), gold[jiang - 1]);
        frames(40);
        EXPECT_TRUE(flip->isVisible()) << "still showing the prize";
        frames(60);
        EXPECT_FALSE(flip->isVisible()) << "closed by itself";
        flip->removeFromParent();
    }
    // A second Back while the prize shows closes at once, and grants nothing more.
    DataManager::setHeroJinbi(0);
    DataManager::setHeroXueping(0);
    auto* flip = show(FanPaiLayer::create(), 8);
    release(kc::BACK);
    const int prizes = DataManager::getHeroJinbi() + DataManager::getHeroXueping();
    EXPECT_GT(prizes, 0);
    frames(5);
    release(kc::BACK);
    EXPECT_FALSE(flip->isVisible());
    EXPECT_EQ(DataManager::getHeroJinbi() + DataManager::getHeroXueping(), prizes);
}

// Once shown, each prize's picture lies inside the card it turned up on, whatever card it is.
TEST_F(FanPaiTest, ThePrizePictureSitsInsideTheCard) {
    for (int j = 1; j <= 3; ++j) {
        for (int card : {0, 3}) {
            SCOPED_TRACE("prize " + std::to_string(j) + " on card " + std::to_string(card));
            auto* flip = show(FanPaiLayer::create(), 8);
            chou = 1;
            jiang = j;
            qv::ui::Widget* c = flip->getCard(card);
            flip->actionCallbackN(c);
            frames(120);  // the zoom is over
            ASSERT_TRUE(flip->isRevealed());
            qv::ui::Widget* prize = widget(flip->getRootWidget(), "Fanpai_jiang_a");
            ASSERT_TRUE(prize->isVisible());
            const qv::Size cs = c->getContentSize(), ps = prize->getContentSize();
            const float s = prize->getScale();
            ASSERT_GT(ps.width * s, 20.0f) << "still readable";
            const qv::Vec2 d = prize->getPosition() - c->getPosition();
            EXPECT_LE(std::abs(d.x) + ps.width * s / 2, cs.width / 2);
            EXPECT_LE(std::abs(d.y) + ps.height * s / 2, cs.height / 2);
            flip->removeFromParent();
        }
    }
}

// --- login reward -----------------------------------------------------------------------------

using FreeBoxTest = StageFixture;

// LOGINDAYS counts the steps already taken in a cycle of seven and so names the next one, 0 to 6.
// A grant needs a stored date before today, which the fixture fixes at 20261224. Example: count 6
// with 5 gold and an older date pays 30000, giving 30005, and the count goes back to 0 instead of
// 7.
TEST_F(FreeBoxTest, GrantsOneStepOnALaterDay) {
    const struct {
        const char* what;
        int days;          // stored "LOGINDAYS" (-1: none stored)
        const char* date;  // stored "LOGINDATE" (null: none stored)
        int gold;
        int wantGold, wantBottles, wantDays;
        const char* wantDate;
    } cases[] = {
        {"fresh store: one bottle", -1, nullptr, 0, 0, 4, 1, "20261224"},
        {"step 1 on the next day", 1, "20261223", 0, 10000, 3, 2, "20261224"},
        {"step 6 closes the cycle", 6, "20261201", 5, 30005, 3, 0, "20261224"},
        {"the same day grants nothing", 2, "20261224", 0, 0, 3, 2, "20261224"},
        {"an earlier day grants nothing", 3, "20270105", 0, 0, 3, 3, "20270105"},
        {"a count outside the cycle reads as 0", 9, "20261223", 0, 0, 4, 1, "20261224"},
        {"a negative count reads as 0", -40, "20261223", 0, 0, 4, 1, "20261224"},
        {"a date that is no date counts as long ago", 1, "yesterday", 0, 10000, 3, 2, "20261224"},
        {"gold near the top stops there", 5, "20261223", INT_MAX - 5, INT_MAX, 3, 6, "20261224"},
    };
    for (const auto& c : cases) {
        qv::UserDefault* s = qv::UserDefault::getInstance();
        // The rows share one store, so the count and date written by the previous row have to go,
        // or the fresh-store row would not be fresh.
        s->deleteValueForKey("LOGINDAYS");
        s->deleteValueForKey("LOGINDATE");
        // Only -1 means that nothing is stored; the negative-count row uses -40 so that it really
        // is written.
        if (c.days != -1) store("LOGINDAYS", c.days);
        if (c.date) store("LOGINDATE", std::string(c.date));
        DataManager::setHeroJinbi(c.gold);
        // Three bottles in each row, so a wanted 4 means the bottle step was granted and 3 means
        // it was not.
        DataManager::setHeroXueping(3);
        auto* box = show(FreeBoxLayer::create());
        frames(60);  // the tick plays and finishes
        EXPECT_EQ(DataManager::getHeroJinbi(), c.wantGold) << c.what;
        EXPECT_EQ(DataManager::getHeroXueping(), c.wantBottles) << c.what;
        // The fallback -1 matches no wanted count, so a missing key fails here rather than passing
        // as 0.
        EXPECT_EQ(s->getIntegerForKey("LOGINDAYS", -1), c.wantDays) << c.what;
        // When nothing is granted the stored date must stay as it was: the row with 20270105 keeps
        // that later date and is not pulled back to today.
        EXPECT_EQ(s->getStringForKey("LOGINDATE", ""), c.wantDate) << c.what;
        EXPECT_FALSE(box->isGrantPending()) << c.what;
        box->removeFromParent();
    }
}

TEST_F(FreeBoxTest, MarksShowTheGrantedSteps) {
    store("LOGINDAYS", 3);
    store("LOGINDATE", std::string("20261220"));
    auto* box = show(FreeBoxLayer::create());
    // Captures box by reference, so after the pop-up is opened again below the same lambda reads
    // the marks of the new one.
    auto mark = [&](int k) {
        return widget(box->getRootWidget(), "img_yilingqu_" + std::to_string(k))->isVisible();
    };
    EXPECT_TRUE(mark(1) && mark(2) && mark(3));
    EXPECT_FALSE(mark(4));  // the tick plays on it first
    EXPECT_TRUE(box->isGrantPending());
    frames(60);
    EXPECT_TRUE(mark(4));
    EXPECT_FALSE(mark(5));
    // Steps count from 0 and marks from 1: step 3 is the one that mark 4 shows.
    EXPECT_EQ(box->getGrantedStep(), 3);
    // Opened again the same day: the same marks, no tick, nothing granted.
    box->removeFromParent();
    const int gold = DataManager::getHeroJinbi();
    box = show(FreeBoxLayer::create());
    EXPECT_FALSE(box->isGrantPending());
    EXPECT_TRUE(mark(4));
    frames(60);
    EXPECT_EQ(DataManager::getHeroJinbi(), gold);
}

// The store is fresh, so the step due is the single bottle. No frame runs between opening and
// Back, so the grant must come from the closing itself, and the tick that was still due must not
// add a second bottle during the 30 frames after it.
TEST_F(FreeBoxTest, ClosingBeforeTheTickEndsStillGrants) {
    DataManager::setHeroXueping(0);
    auto* box = show(FreeBoxLayer::create());
    EXPECT_TRUE(release(kc::BACK));
    EXPECT_EQ(DataManager::getHeroXueping(), 1);
    frames(30);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(DataManager::getHeroXueping(), 1);  // once only
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("LOGINDAYS", -1), 1);
}

TEST_F(FreeBoxTest, TakesEveryKeyWhileShown) {
    auto* box = show(FreeBoxLayer::create());
    // Back is left out on purpose, since it closes the pop-up.
    for (int key :
         {kc::LEFT_ARROW, kc::RIGHT_ARROW, kc::UP_ARROW, kc::DOWN_ARROW, kc::DPAD_CENTER, kc::DPAD_DOWN})
        EXPECT_TRUE(release(key)) << key;
    EXPECT_TRUE(box->isVisible());
    tap(widget(box->getRootWidget(), "btn_back"));
    frames(30);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(release(kc::LEFT_ARROW));
}

class FreeBoxHintTest : public StageFixture {
protected:
    void TearDown() override {
        setHostActivity(nullptr);
        InputHint::reset();
        StageFixture::TearDown();
    }
    RecordingHostActivity host;
};

// The hint on how to close the box names the input used last (before any, the device's own): OK or
// Back for the remote; for the touch screen the close button, since a touch anywhere else on the
// box closes nothing.
TEST_F(FreeBoxHintTest, TheCloseHintNamesTheInputUsedLast) {
    setHostActivity(&host);
    FreeBoxLayer* box = nullptr;
    auto open = [&](bool touchScreen) {
        if (box) box->removeFromParent();
        host.touchScreen = touchScreen;
        InputHint::askHost();
        box = show(FreeBoxLayer::create());
    };
    auto hint = [&](const char* name) { return widget(box->getRootWidget(), name); };
    // Which of the two forms shows: (remote, touch).
    auto shown = [&] {
        frames(1);
        return std::make_pair(hint("Label_Hint")->isVisible(), hint("Label_HintTouch")->isVisible());
    };
    const auto remote = std::make_pair(true, false), touch = std::make_pair(false, true);

    open(true);
    ASSERT_TRUE(hint("Label_Hint") && hint("Label_HintTouch"));
    EXPECT_EQ(shown(), touch) << "a phone, before any input";
    open(false);
    EXPECT_EQ(shown(), remote) << "a TV box, before any input";
    tap(hint("img_day_3"));
    EXPECT_EQ(shown(), touch);
    frames(30);
    EXPECT_TRUE(box->isVisible()) << "a touch beside the close button closed the box";
    EXPECT_TRUE(release(kc::LEFT_ARROW));
    EXPECT_EQ(shown(), remote);
    tap(hint("btn_back"));
    EXPECT_EQ(shown(), touch);
    frames(30);
    EXPECT_FALSE(box->isVisible()) << "the close button the touch form names";
}

// --- bulletin board ---------------------------------------------------------------------------

class BulletinTest : public StageFixture {
protected:
    // Must run before w(), which searches the current board. It does not remove an earlier board,
    // so a test that opens several removes each one itself.
    BulletinBoardLayer* open() {
        board = show(BulletinBoardLayer::create());
        return board;
    }
    qv::ui::Widget* w(const char* name) const { return widget(board->getRootWidget(), name); }
    // Not to be used after removeFromParent() until open() has set it again.
    BulletinBoardLayer* board = nullptr;
};

TEST_F(BulletinTest, FocusGraph) {
    const struct {
        const char* from;
        int key;
        const char* to;
    } cases[] = {
        {"btn_buy_1", kc::DOWN_ARROW, "btn_buy_2"}, {"btn_buy_1", kc::DPAD_DOWN, "btn_buy_2"},
        {"btn_buy_2", kc::UP_ARROW, "btn_buy_1"},   {"btn_buy_2", kc::DPAD_UP, "btn_buy_1"},
        {"btn_buy_1", kc::UP_ARROW, "btn_buy_1"},   {"btn_buy_2", kc::DOWN_ARROW, "btn_buy_2"},
        {"btn_buy_1", kc::LEFT_ARROW, "btn_buy_1"}, {"btn_buy_2", kc::RIGHT_ARROW, "btn_buy_2"},
    };
    for (const auto& c : cases) {
        open();
        EXPECT_EQ(board->getFocusName(), "btn_buy_1");
        board->requestFocusView(w(c.from));
        EXPECT_TRUE(release(c.key));
        EXPECT_EQ(board->getFocusName(), c.to) << c.from << " key " << c.key;
        // One frame shows at a time, the focused button's.
        EXPECT_EQ(w("img_select_bian2")->isVisible(), std::string(c.to) == "btn_buy_1");
        // The frame numbers run one ahead of the buttons: bian2 belongs to btn_buy_1 and bian3 to
        // btn_buy_2.
        EXPECT_EQ(w("img_select_bian3")->isVisible(), std::string(c.to) == "btn_buy_2");
        board->removeFromParent();
    }
}

// Either condition is enough: hero level 50 or 24 cleared tasks. The rows sit on both edges: 49
// with 24 gets the motorbike, 49 with 23 gets the prompt, and 50 with 0 gets it by level alone.
TEST_F(BulletinTest, FreeMotorbikeOrThePrompt) {
    const struct {
        int lv, passed;
        bool gets;
    } cases[] = {{49, 24, true}, {49, 23, false}, {50, 0, true}, {1, 0, false}};
    for (const auto& c : cases) {
        // A motorbike gained in one row would still be owned in the next, so the progress and the
        // stored activation are put back first.
        resetProgressData();
        store("MOTO2_JIHUO", 0);
        store("HEROLV", c.lv);
        store("PASSED_LEVEL", c.passed);
        open();
        EXPECT_TRUE(release(kc::DPAD_CENTER));
        EXPECT_EQ(DataManager::getMotoJihuo(1), c.gets ? 1 : 0) << c.lv << " / " << c.passed;
        EXPECT_EQ(isHaveMoto2, c.gets ? 1 : 0);
        EXPECT_EQ(board->getPrompt() != nullptr, !c.gets) << c.lv << " / " << c.passed;
        auto* free = static_cast<qv::ui::Button*>(w("btn_buy_1"));
        // Once the motorbike is given the button stops taking touches; with the prompt it stays
        // live, so the player can try again later.
        EXPECT_EQ(free->isTouchEnabled(), !c.gets);
        if (c.gets) {
            EXPECT_EQ(free->getNormalFile(), "publish/ui/ui_has_order.png");
        }
        board->removeFromParent();
    }
}

TEST_F(BulletinTest, ThePromptTakesTheKeysUntilItCloses) {
    store("HEROLV", 10);
    open();
    release(kc::DPAD_CENTER);
    ASSERT_NE(board->getPrompt(), nullptr);
    EXPECT_EQ(board->getFocusName(), "Button_Buy");
    frames(25);                      // the prompt answers keys after its first 0.4 s
    EXPECT_TRUE(release(kc::BACK));  // closes the prompt, not the board
    frames(1);
    EXPECT_EQ(board->getPrompt(), nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->getFocusName(), "btn_buy_1");
    // A second press opens one prompt again, never two.
    release(kc::DPAD_CENTER);
    release(kc::DPAD_CENTER);
    int prompts = 0;
    for (qv::Node* n : board->getChildren())
        if (dynamic_cast<PromptLayer*>(n)) ++prompts;
    EXPECT_EQ(prompts, 1);
}

TEST_F(BulletinTest, OwnedMotorbikeIsReadFromTheStoreAndOkDoesNothing) {
    // The global says no, the store says yes (activated in the garage): the store wins.
    DataManager::setMotoJihuo(1);
    // Set after the activation, so that the global and the store disagree when the board opens;
    // opening it must bring the global back to 1.
    isHaveMoto2 = 0;
    open();
    auto* free = static_cast<qv::ui::Button*>(w("btn_buy_1"));
    EXPECT_FALSE(free->isTouchEnabled());
    EXPECT_EQ(free->getNormalFile(), "publish/ui/ui_has_order.png");
    EXPECT_EQ(isHaveMoto2, 1);
    EXPECT_TRUE(release(kc::DPAD_CENTER));
    EXPECT_EQ(board->getPrompt(), nullptr);
}

// boardResult is how the board passes the choice on: it turns 1 on the key press itself, while the
// board may take up to 30 more frames to disappear.
TEST_F(BulletinTest, StoreLinkAsksTheHubAndCloses) {
    open();
    EXPECT_EQ(boardResult, 0);
    release(kc::DOWN_ARROW);
    EXPECT_TRUE(release(kc::ENTER));
    EXPECT_EQ(boardResult, 1);
    frames(30);
    EXPECT_FALSE(board->isVisible());
    EXPECT_FALSE(release(kc::UP_ARROW));  // closed: the keys go on
}

}  // namespace
