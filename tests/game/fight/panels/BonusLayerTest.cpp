// The victory panel: star rules, the time text, its statistics, the flying stars and when it
// may close.
#include "armature/Armature.h"
#include "fight/BonusLayer.h"
#include "game/fight/panels/PanelFixture.h"
#include "ui/ImageView.h"
#include "ui/TextBMFont.h"

namespace {

// Checks the victory panel in two parts: static rules that need no panel, and a fixture that opens
// the panel in a scene and runs it frame by frame. A fixture test sets the fight's global
// counters, opens the panel, lets frames pass and then looks at labels, images, sounds and
// bonusResult. The order matters: the counters are read at opening, and touches and OK are ignored
// until the stars are done. Closing hides the panel and writes 0 to bonusResult.
TEST(BonusRules, StarsByBestCombo) {
    // From 6 hits up, each further star takes five hits (6 to 10 for two, 11 to 15 for three), so
    // the rows sit on the edges of the bands. The result stays within 1 to 5: -3 still gives one
    // star and 99 gives five.
    const std::pair<int, int> cases[] = {{0, 1},  {5, 1},  {6, 2},  {10, 2}, {11, 3}, {15, 3},
                                         {16, 4}, {20, 4}, {21, 5}, {99, 5}, {-3, 1}};
    for (auto [combo, stars] : cases) EXPECT_EQ(BonusLayer::starsForCombo(combo), stars) << "combo " << combo;
}

TEST(BonusRules, TimeText) {
    struct Row {
        int frames;
        float speed;
        const char* text;
    };
    // Frames count 60 to the second and the remainder is dropped: 3599 frames are 59.98 s and show
    // 00:59, one more shows 01:00. Minutes do not roll over into hours, hence 125:00.
    const Row rows[] = {
        {3725, 1.0f, "01:02"},  // 62 s
        {61 * 60, 1.0f, "01:01"},
        {0, 1.0f, "00:00"},
        {5 * 60, 1.0f, "00:05"},
        {59 * 60, 1.0f, "00:59"},
        {3599, 1.0f, "00:59"},
        {3600, 1.0f, "01:00"},
        {9 * 3600 + 59 * 60, 1.0f, "09:59"},
        {10 * 3600 + 5 * 60, 1.0f, "10:05"},
        {3725, 1.6f, "01:39"},  // the speed factor scales the frames (5960 -> 99 s)
        {125 * 3600, 1.0f, "125:00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BonusLayer::timeText(r.frames, r.speed), r.text) << r.frames << " frames at " << r.speed;
}

class Bonus : public PanelFixture {
protected:
    // Counters such as guankaMaxHitCount must be set before this call: the labels and starsTarget
    // are filled without a single frame having run. The pointer is simply replaced, so a test that
    // opens again removes the old panel first.
    BonusLayer* open() {
        layer = BonusLayer::create();
        scene->addChild(layer, 10);
        return layer;
    }
    // Runs frames until the stars are done (bounded).
    int flyStars() {
        int n = 0;
        // The cap ends the loop when an animation does not finish, so coming back from here is no
        // proof that the stars landed; starsDone tells.
        while (!layer->starsDone && n < 2000) {
            frame();
            ++n;
        }
        return n;
    }
    // Judges a star by the image it shows. starsShown runs ahead of this count: right after
    // opening it is 1 already, while no image is lit yet.
    int litStars() const {
        int n = 0;
        for (int i = 0; i < BonusLayer::kStarCount; ++i)
            if (layer->getStarImage(i)->getFileName() == "ui_jiangli_star.png") ++n;
        return n;
    }
    BonusLayer* layer = nullptr;
};

TEST_F(Bonus, ShowsTheFightStatisticsOfAnOrdinaryTask) {
    guankaKillCount = 17;
    guankaMaxHitCount = 12;
    guankaPassTime = 3725;
    guankaExp = 37;
    guankaDaGuan = 0;
    bonusData[0] = {500, 900};
    open();
    ASSERT_NE(layer->getPanel(), nullptr);
    EXPECT_EQ(layer->killLabel->getString(), "17");
    EXPECT_EQ(layer->comboLabel->getString(), "12");
    EXPECT_EQ(layer->timeLabel->getString(), "01:02");
    EXPECT_EQ(layer->goldLabel->getString(), "0") << "an ordinary task keeps the layout's gold text";
    EXPECT_EQ(layer->getExpIcon()->getFileName(), "ui_jiangli_jingyan.png");
    EXPECT_FALSE(layer->getNextButton()->isVisible());
    // A best combo of 12 falls into the band of 11 to 15, which gives three stars.
    EXPECT_EQ(layer->starsTarget, 3);
    EXPECT_EQ(layer->starsShown, 1);
    // The experience counts up over the frames. After 36 of them it is about halfway, where half
    // of 37, 18.5, shows as the whole number 18; after 40 more it has stopped at 37.
    frames(36);
    EXPECT_EQ(layer->expLabel->getString(), "18");
    frames(40);
    EXPECT_EQ(layer->expLabel->getString(), "37");
    EXPECT_TRUE(analytics().empty());
}

TEST_F(Bonus, TheLastTaskOfASceneShowsTheSceneBonus) {
    guankaDaGuan = 1;
    bonusType = 2;
    guankaExp = 37;
    // The entry at bonusType holds experience first and gold second, so 300 is shown in place of
    // the 37 from guankaExp.
    bonusData[2] = {300, 800};
    open();
    frames(80);
    EXPECT_EQ(layer->expLabel->getString(), "300");
    EXPECT_EQ(layer->goldLabel->getString(), "800");
    EXPECT_EQ(layer->getExpIcon()->getFileName(), "ui_jiangli_jingyan1.png");
    // A scene bonus is reported with its gold in c, whereas the ordinary task above leaves the
    // analytics empty.
    ASSERT_EQ(analytics().size(), 1u);
    EXPECT_EQ(analytics()[0].a, 10);
    EXPECT_EQ(analytics()[0].c, 800);
}

TEST_F(Bonus, ASceneBonusOutsideTheTableGrantsNothingShown) {
    guankaDaGuan = 1;
    bonusType = 9;  // would read past the six entries
    open();
    frames(80);
    EXPECT_EQ(layer->expLabel->getString(), "0");
    EXPECT_EQ(layer->goldLabel->getString(), "0");
}

TEST_F(Bonus, SlidesInFromAboveAndStopsTheFightSounds) {
    open();
    // 2.5 * 480 puts the panel at y 1200 to begin with; 19 frames are enough to bring it down to
    // 0.
    EXPECT_EQ(layer->getPanel()->getPosition(), qv::Vec2(0, 2.5f * 480));
    frames(19);
    EXPECT_EQ(layer->getPanel()->getPosition(), qv::Vec2(0, 0));
    EXPECT_FALSE(audio->requestsOf("stopMusic").empty());
    EXPECT_FALSE(audio->requestsOf("stopAllEffects").empty());
    EXPECT_EQ(effectsPlayed(MUSIC_WIN), 1);
}

// One star per animation pass, up to the combo's target; a star sound for each.
TEST_F(Bonus, StarsLandOneAfterAnother) {
    for (int combo : {3, 12, 25}) {
        SCOPED_TRACE(combo);
        guankaMaxHitCount = combo;
        // The sound count keeps growing over the three passes, so the stars of one pass are the
        // difference from this value.
        const int before = effectsPlayed(MUSIC_STAR_FLY);
        open();
        const int target = BonusLayer::starsForCombo(combo);
        ASSERT_NE(layer->getStarArmature(), nullptr);
        ASSERT_GT(layer->getStarArmature()->getAnimation()->getMovementCount(), 0)
            << "ui_star has no movement";
        EXPECT_EQ(litStars(), 0);
        flyStars();
        ASSERT_TRUE(layer->starsDone);
        EXPECT_EQ(layer->starsShown, target);
        EXPECT_EQ(litStars(), target);
        EXPECT_FALSE(layer->getStarArmature()->isVisible());
        EXPECT_EQ(effectsPlayed(MUSIC_STAR_FLY) - before, target);
        // These extra frames would light another star if the animation started over after the
        // target.
        frames(120);
        EXPECT_EQ(litStars(), target) << "no star after the target";
        layer->removeFromParent();
    }
}

TEST_F(Bonus, ClosesOnlyAfterTheLastStarAndOnlyOnce) {
    // 25 hits give five stars, the longest flight, so the presses below come while stars are still
    // on their way.
    guankaMaxHitCount = 25;
    bonusResult = 1;
    open();
    frames(20);  // slid in
    // Before the stars are done: touch, the confirm button and OK do nothing.
    tap(layer->getPanel());
    tap(layer->getConfirmButton());
    keys({qv::KeyCode::ENTER, qv::KeyCode::DPAD_CENTER});
    ASSERT_FALSE(layer->starsDone);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(bonusResult, 1);

    flyStars();
    keys({qv::KeyCode::BACK, qv::KeyCode::RIGHT_ARROW});
    EXPECT_TRUE(layer->isVisible()) << "only OK closes by key";
    const int clicks = effectsPlayed(MUSIC_UI_BTN);
    keys({qv::KeyCode::ENTER});
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(bonusResult, 0);
    EXPECT_EQ(effectsPlayed(MUSIC_UI_BTN), clicks + 1);

    // A second close (the fight scene has reset the result meanwhile) answers nothing.
    bonusResult = 1;
    // A close that ran again would set bonusResult back to 0 and add a click, so an unchanged 1
    // and click count show that all three calls were ignored.
    layer->close();
    layer->onButtonTouch(layer->getConfirmButton(), qv::ui::TouchEventType::BEGAN);
    layer->onPanelTouch(layer->getPanel(), qv::ui::TouchEventType::ENDED);
    EXPECT_EQ(bonusResult, 1);
    EXPECT_EQ(effectsPlayed(MUSIC_UI_BTN), clicks + 1);
}

struct CloseCase {
    const char* name;
    bool confirm;  // touch the confirm button rather than the panel
};
class BonusClose : public Bonus, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(BonusClose, ByTouchOnceTheStarsAreDone) {
    open();
    frames(20);
    flyStars();
    qv::ui::Widget* target = GetParam().confirm ? layer->getConfirmButton() : layer->getPanel();
    if (GetParam().confirm) {
        // The confirm button closes on touch began already.
        touchBegin(target->getWorldPosition());
        frame();
        EXPECT_FALSE(layer->isVisible());
        touchEnd(target->getWorldPosition());
        frame();
    } else {
        // A point of the panel away from every button.
        touchBegin(qv::Vec2(60, 60));
        frame();
        EXPECT_TRUE(layer->isVisible()) << "the panel closes on touch end";
        touchEnd(qv::Vec2(60, 60));
        frame();
    }
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(bonusResult, 0);
    // The panel must have logged both the start and the end of its touch; for the button the bound
    // is 0, so nothing is demanded of the log.
    EXPECT_GE(countLog("onPanelTouch,type = "), GetParam().confirm ? 0 : 2);
}

// The lambda makes the case name the test's suffix, as in
// Ways/BonusClose.ByTouchOnceTheStarsAreDone/Panel, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, BonusClose,
                         ::testing::Values(CloseCase{"Panel", false}, CloseCase{"ConfirmButton", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bonus, TakesEveryKeyWhileShown) {
    listenBehind();
    open();
    keys({qv::KeyCode::LEFT_ARROW, qv::KeyCode::BACK, qv::KeyCode::ENTER});
    EXPECT_EQ(heardBehind, 0);
    flyStars();
    // The ENTER that closes the panel is kept from the listener too: the arrow after it is the one
    // key heard, which makes 1 and not 2.
    keys({qv::KeyCode::ENTER});
    keys({qv::KeyCode::LEFT_ARROW});  // hidden now: the key goes on
    EXPECT_EQ(heardBehind, 1);
}

TEST_F(Bonus, ConfirmButtonCarriesAClosingTag) {
    open();
    const int tag = layer->getConfirmButton()->getTag();
    EXPECT_TRUE(tag == 45 || tag == 31) << tag;
}

}  // namespace
