// The fight's head-up display driven as a player does: skill 2 and the gun with their cool-down
// sweeps, the blood-bottle panel by touch and by keys, the combo and critical marks, the talk
// typed in before the fight, and the weapon change from the pause panel.
#include <algorithm>
#include <cmath>

#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/Enemy.h"
#include "fight/TalkPortrait.h"
#include "fight/TalkSpeaker.h"
#include "fight/FightFailureLayer.h"
#include "game/fight/FightFixture.h"
#include "progress/DataManager.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "storage/UserDefault.h"
#include "support/TalkLayout.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {

// Screen positions of the layout's buttons (the layout places them under a root at the origin).
qv::Vec2 centreOf(const qv::ui::Widget* w) { return w ? w->getPosition() : qv::Vec2(-100, -100); }

// True when `s` is whole UTF-8: no character is cut at the end or anywhere else.
bool wholeUtf8(const std::string& s) {
    // Walks from lead byte to lead byte; an empty string passes, since there is nothing cut in it.
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = (unsigned char)s[i];
        // The lead byte's high bits give the character's length: 0xE4 >> 4 is 14, so three bytes.
        // A continuation byte (10xxxxxx) found here matches no pattern, gives 0 and fails the
        // string.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked before the loop reads ahead: with two bytes left of a three-byte
        // character, i + 3 passes the end and the loop is never reached.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)s[i + k] >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// A node's box on the screen.
qv::Rect screenRect(const qv::Node* n) {
    const qv::Size s = n->getContentSize();
    // Two opposite corners are taken to world space, so scaling by the node and its parents is
    // counted. The min and fabs in the result keep the size positive when a scale is negative. A
    // rotated node would need all four corners.
    const qv::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// How far the box `r` is from the point `c` (0 when it covers it).
float distanceTo(const qv::Rect& r, const qv::Vec2& c) {
    // At most one of the two differences is positive, and neither is when the point lies within
    // the box's span. For a box from x = 100 to 140, a point at 90 gives max(10, 0, -50) = 10, and
    // a point at 120 gives 0.
    const float dx = std::max({r.origin.x - c.x, 0.0f, c.x - (r.origin.x + r.size.width)});
    const float dy = std::max({r.origin.y - c.y, 0.0f, c.y - (r.origin.y + r.size.height)});
    return std::sqrt(dx * dx + dy * dy);
}

// Shared edges count as inside, so a box is inside itself.
bool inside(const qv::Rect& inner, const qv::Rect& outer) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

// Counts the bytes that are not continuation bytes: a three-byte character followed by an ASCII
// letter has four bytes and counts 2. It does not check the string; wholeUtf8() does that.
int utf8Chars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c >> 6) != 2) ++n;
    return n;
}

}  // namespace

class FightHudTest : public FightFixture {
protected:
    // A fight with one far-away, frozen enemy so that nothing ends it by itself.
    FightScene* startQuiet(int enemies = 1) {
        TaskRecord& t = plainTask();
        // With zero enemies no wave is added to the task at all.
        if (enemies > 0) addWave(t, 1, enemies);
        if (!startFight()) return nullptr;
        for (Enemy* e : fight->enemies) {
            // Set after the start, so it holds the enemy still even when no talk runs. When a talk
            // does run, its end clears the flag again, as the talk tests check.
            e->talkFrozen = true;
            e->hp = e->hpMax = 1000000;
            e->missProb = -1;
            // Still within reach of the "skill-1" strike, which the combo and critical tests rely
            // on; to be missed the enemy has to be moved much farther off.
            e->setPosition(720, 60);
        }
        hero->missProb = -1;
        // The automatic gun would press the gun button by itself; the tests press it.
        fight->autoGunTimer = -1e6f;
        // This is the fixture's own pointer, null when the fight did not start; callers assert on
        // it before touching the fight.
        return fight;
    }

    void touch(const qv::Vec2& at) {
        // Begin and end are both queued before the one frame runs, so a caller sees the state
        // right after a short press.
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchBegin, 0, 1, at});
        qv::Director::getInstance()->queueInput({qv::InputEvent::Kind::TouchEnd, 0, 1, at});
        frames(1);
    }

    void release(int code) {
        // Sends the key-up alone. That is enough for OK and Back in these tests, which act on the
        // release; steering needs the key-down as well.
        key(code, false);
        frames(1);
    }
    // A key pressed and let go, as a remote sends it.
    void tap(int code) {
        key(code, true);
        key(code, false);
        frames(1);
    }

    static std::string normalImage(qv::ui::Widget* w) {
        auto* b = dynamic_cast<qv::ui::Button*>(w);
        // A missing widget or one of another type gives a text no picture has, so the comparison
        // fails with a readable message instead of a null access.
        return b ? b->getNormalFile() : std::string("<no button>");
    }

    int played(const std::string& soundFile) const {
        int n = 0;
        // Matches part of the path, so callers can leave out the folder.
        for (const auto& r : audio->requestsOf("playEffect"))
            if (r.path.find(soundFile) != std::string::npos) ++n;
        return n;
    }
};

// --- skill 2 ---------------------------------------------------------------------------------

TEST_F(FightHudTest, SkillTwoRunsThenSweepsItsCoolDownAndComesBack) {
    ASSERT_NE(startQuiet(), nullptr);
    ASSERT_NE(fight->hud.skill2Button, nullptr);
    ASSERT_TRUE(fight->hud.skill2Button->isVisible());
    ASSERT_TRUE(fight->hud.skill2Button->isTouchEnabled());
    // Overlay 1 belongs to skill 2 and overlay 3 to the gun, one less than the skill's number for
    // the former, as with SkillData[1] below.
    qv::ProgressTimer* overlay = fight->hud.coolDownOverlays[1];
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    // Without this the first press would just activate the skill and cast nothing.
    skill2_jihuo = 1;
    frames(2);

    touch(centreOf(fight->hud.skill2Button));
    // The skill-start animation runs over a paused fight.
    EXPECT_FALSE(hero->skillReady);
    EXPECT_TRUE(fight->skillCaster->isVisible());
    EXPECT_TRUE(fight->fightPaused);
    // The button is shut at once, but the sweep waits: it belongs to the cool-down, which begins
    // when the start animation is over.
    EXPECT_FALSE(fight->hud.skill2Button->isTouchEnabled());
    EXPECT_FALSE(overlay->isVisible());

    // The limit of 600 frames is ten seconds; it is there to end the wait if the animation never
    // finishes.
    ASSERT_TRUE(runUntil([&] { return !fight->skillCaster->isVisible(); }, 600));
    frames(1);
    EXPECT_FALSE(fight->fightPaused);
    EXPECT_EQ(hero->state, HS_SKILL2);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getPosition(), fight->hud.skill2Button->getPosition());
    // One step above the button, so the sweep is drawn over its picture.
    EXPECT_EQ(overlay->getLocalZOrder(), fight->hud.skill2Button->getLocalZOrder() + 1);
    EXPECT_EQ(overlay->getType(), qv::ProgressTimer::Type::RADIAL);
    EXPECT_FALSE(fight->hud.skill2Button->isTouchEnabled());

    // The sweep runs from 100 % to 0 % over the skill's cool-down.
    const float cd = (float)SkillData[1].CD;
    // A very short cool-down would spoil the figures below: at 1 s a frame takes off about 1.7 %,
    // and two frames already pass the 97 % mark.
    ASSERT_GT(cd, 1.0f);
    // At 60 frames a second a cool-down of 10 s would be 600 frames: 300 frames on the sweep
    // stands near 50 %, and 150 more bring it near 25 %. The tolerance of 2 % would then be 12
    // frames, enough for the few spent on touches and the start.
    const int total = (int)std::lround(cd * 60);
    EXPECT_GT(overlay->getPercentage(), 97.0f);
    frames(total / 2);
    EXPECT_NEAR(overlay->getPercentage(), 50.0f, 2.0f);
    // A press while it cools does nothing.
    touch(centreOf(fight->hud.skill2Button));
    EXPECT_TRUE(fight->skillCaster->isVisible() == false);
    frames(total / 4);
    EXPECT_NEAR(overlay->getPercentage(), 25.0f, 2.0f);
    ASSERT_TRUE(runUntil([&] { return !overlay->isVisible(); }, total));
    EXPECT_TRUE(fight->hud.skill2Button->isTouchEnabled());

    // Ready again: the OK key presses it.
    ASSERT_TRUE(runUntil([&] { return !hero->locked; }, 600));
    // The button being open again is not enough: a press is ignored while the rider is locked in
    // an animation, hence the wait before this.
    release(qv::KeyCode::ENTER);
    EXPECT_TRUE(fight->skillCaster->isVisible());
}

// Calls the button handler directly, past the touch dispatch, so what is refused here is refused
// by the handler's own conditions and not by a disabled button.
TEST_F(FightHudTest, SkillTwoStartsOnlyWhenActivatedAndTheRiderIsFree) {
    ASSERT_NE(startQuiet(), nullptr);
    frames(2);
    // Not yet activated: the press activates skills 2 and 3 and does nothing else.
    skill2_jihuo = skill3_jihuo = 0;
    fight->onButtonTouch(fight->hud.skill2Button, qv::ui::TouchEventType::BEGAN);
    EXPECT_EQ(skill2_jihuo, 1);
    EXPECT_EQ(skill3_jihuo, 1);
    // The default of 0 differs from the expected value, so a key that was never stored fails.
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("SKILL2_JIHUO", 0), 1);
    EXPECT_FALSE(fight->skillCaster->isVisible());
    EXPECT_TRUE(hero->skillReady);
    EXPECT_FALSE(fight->fightPaused);
    // Locked in an attack or a hurt animation: nothing.
    hero->locked = true;
    fight->onButtonTouch(fight->hud.skill2Button, qv::ui::TouchEventType::BEGAN);
    EXPECT_FALSE(fight->skillCaster->isVisible());
    EXPECT_FALSE(fight->fightPaused);
    hero->locked = false;
    // Only the touch-began event acts.
    fight->onButtonTouch(fight->hud.skill2Button, qv::ui::TouchEventType::ENDED);
    EXPECT_FALSE(fight->skillCaster->isVisible());
    fight->onButtonTouch(fight->hud.skill2Button, qv::ui::TouchEventType::BEGAN);
    EXPECT_TRUE(fight->skillCaster->isVisible());
    // Four calls were made; a single start sound shows that the activating, the locked and the
    // touch-ended ones were silent.
    EXPECT_EQ(played("start_skill.mp3"), 1);
}

// --- the gun ---------------------------------------------------------------------------------

TEST_F(FightHudTest, GunFiresFiveSecondsAndReturnsAfterEight) {
    // The gun does not answer with motoType 0, as the next test shows, so another motorbike is
    // chosen before the fight is built.
    motoType = 1;
    ASSERT_NE(startQuiet(), nullptr);
    ASSERT_NE(fight->hud.gunButton, nullptr);
    ASSERT_TRUE(fight->hud.gunButton->isVisible());
    qv::ProgressTimer* overlay = fight->hud.coolDownOverlays[3];
    frames(2);
    touch(centreOf(fight->hud.gunButton));
    // Taken after touch() has run its frame, so the times below are counted from the frame in
    // which the press was handled.
    const int pressed = fight->frameCount;
    const auto elapsed = [&] { return fight->frameCount - pressed; };
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getPosition(), fight->hud.gunButton->getPosition());
    EXPECT_FALSE(fight->hud.gunButton->isTouchEnabled());
    // The gun animation starts the shots.
    ASSERT_TRUE(runUntil([&] { return fight->heroShooting; }, 30));
    ASSERT_TRUE(runUntil([&] { return !fight->heroShots.empty(); }, 30));
    // The sweep runs down over 8 s, the gun fires for the first 5 s of them.
    ASSERT_TRUE(runUntil([&] { return elapsed() >= 240; }, 300));
    // 8 s are 480 frames: at 240 frames the sweep should stand at 100 * (1 - 0.5) = 50 %. The
    // tolerance of 1.5 % is about seven frames.
    EXPECT_NEAR(overlay->getPercentage(), 100.0f * (1 - elapsed() / 480.0f), 1.5f);
    // Firing ends at 5 s, frame 300, and is looked at on both sides, at 295 and 305. The sweep's
    // end at frame 480 is bracketed in the same way by 470 and 490.
    ASSERT_TRUE(runUntil([&] { return elapsed() >= 295; }, 100));
    EXPECT_TRUE(fight->heroShooting);
    ASSERT_TRUE(runUntil([&] { return elapsed() >= 305; }, 100));
    EXPECT_FALSE(fight->heroShooting);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(fight->hud.gunButton->isTouchEnabled());
    ASSERT_TRUE(runUntil([&] { return elapsed() >= 470; }, 200));
    EXPECT_TRUE(overlay->isVisible());
    ASSERT_TRUE(runUntil([&] { return elapsed() >= 490; }, 100));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(fight->hud.gunButton->isTouchEnabled());
    EXPECT_EQ(hero->gunSoundId, 0);
}

TEST_F(FightHudTest, GunButtonDoesNothingOnTheFirstMotorbike) {
    motoType = 0;
    ASSERT_NE(startQuiet(), nullptr);
    frames(2);
    touch(centreOf(fight->hud.gunButton));
    EXPECT_FALSE(fight->hud.coolDownOverlays[3]->isVisible());
    EXPECT_TRUE(fight->hud.gunButton->isTouchEnabled());
    // With a working gun the test above allows 30 frames for the animation and 30 for the first
    // shot, so a shot that came late would show by now.
    frames(60);
    EXPECT_FALSE(fight->heroShooting);
    EXPECT_TRUE(fight->heroShots.empty());
}

// --- blood-bottle panel ----------------------------------------------------------------------

struct BottleCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    bool use;      // drink (true) or give up
    bool byTouch;  // by touch (only the use button takes touches) or by keys
};

// The three choices share one body, because the way the panel opens and holds the fight must be
// the same whatever the answer is.
class FightHudBottle : public FightHudTest, public ::testing::WithParamInterface<BottleCase> {};

TEST_P(FightHudBottle, ChoiceAnswersThePanel) {
    const BottleCase c = GetParam();
    ASSERT_NE(startQuiet(), nullptr);
    Enemy* e = fight->enemies[0];
    e->hitProb = 1;
    e->attack = 500;
    heroXueping = 2;
    // One point of health against an attack of 500 makes the hit deadly, and the two bottles make
    // the fight offer the panel instead of ending.
    hero->hp = 1;
    frames(2);
    EXPECT_FALSE(fight->enemyHitHero(e, HIT_NORMAL));
    ASSERT_NE(fight->hud.bottlePanel, nullptr);
    EXPECT_TRUE(fight->hud.bottlePanel->isVisible());
    EXPECT_TRUE(inUI);
    // "Use" has the focus from the start, so a lone OK drinks a bottle.
    EXPECT_EQ(fight->hud.bottleFocused, fight->hud.bottleUseButton);
    EXPECT_EQ(fight->hud.bottlePanelCount->getString(), "2");
    EXPECT_EQ(fight->hud.bottleFocusFrame->getPosition(), fight->hud.bottleUseButton->getPosition());
    EXPECT_FALSE(fight->hud.bottleCancelButton->isTouchEnabled());
    // While it is open the fight holds: no automatic attack, no further hits.
    const int downs = countLog("Down1");
    // The talk tests expect a strike within 60 frames of a running fight; 90 frames without one
    // show that this fight is held.
    frames(90);
    EXPECT_EQ(countLog("Down1"), downs);
    EXPECT_TRUE(fight->hud.bottlePanel->isVisible());
    // A touch on the cancel button is not taken.
    touch(centreOf(fight->hud.bottleCancelButton));
    EXPECT_TRUE(fight->hud.bottlePanel->isVisible());

    const int uploads = countLog("uploadDataPointTwo");
    if (c.use && c.byTouch) {
        touch(centreOf(fight->hud.bottleUseButton));
    } else if (c.use) {
        // Goes to "cancel" and back before OK, so the focus is shown to move both ways. The
        // direction pad and the arrow keys are mixed on purpose: both must work.
        tap(qv::KeyCode::DPAD_RIGHT);
        EXPECT_EQ(fight->hud.bottleFocused, fight->hud.bottleCancelButton);
        EXPECT_EQ(fight->hud.bottleFocusFrame->getPosition(), fight->hud.bottleCancelButton->getPosition());
        tap(qv::KeyCode::LEFT_ARROW);
        EXPECT_EQ(fight->hud.bottleFocused, fight->hud.bottleUseButton);
        tap(qv::KeyCode::DPAD_CENTER);
    } else {
        tap(qv::KeyCode::RIGHT_ARROW);
        EXPECT_EQ(fight->hud.bottleFocused, fight->hud.bottleCancelButton);
        tap(qv::KeyCode::ENTER);
    }
    EXPECT_FALSE(fight->hud.bottlePanel->isVisible());
    EXPECT_FALSE(fight->hud.bottleUseButton->isTouchEnabled());
    EXPECT_EQ(fight->hud.bottleFocused, nullptr);
    EXPECT_FALSE(inUI);
    if (c.use) {
        // The new count must reach three places: the variable, the stored progress and the label
        // in the head state.
        EXPECT_EQ(heroXueping, 1);
        EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("HEROXUEPING", -1), 1);
        EXPECT_EQ(fight->bottleLabel->getString(), "1");
        EXPECT_EQ(fight->healthBar->getPercent(), 100.0f);
        EXPECT_EQ(hero->hp, hero->hpMax);
        EXPECT_TRUE(hero->invincible);
        EXPECT_FALSE(hero->dead);
        EXPECT_EQ(fight->bottlesUsed, 1);
        EXPECT_EQ(countLog("uploadDataPointTwo"), uploads + 1);
        EXPECT_TRUE(fight->hurtOverlay->isVisible());
        EXPECT_EQ(pFightFailureLayer, nullptr);
        // The protection after a bottle lasts 3 s, 180 frames; five more are allowed for its end
        // to be handled.
        frames(3 * 60 + 5);
        EXPECT_FALSE(hero->invincible);
        // The bottle icon is back in place after its shake.
        EXPECT_EQ(fight->bottleImage->getNumberOfRunningActions(), 0u);
    } else {
        EXPECT_EQ(heroXueping, 2);
        EXPECT_TRUE(hero->dead);
        EXPECT_GE(hero->hp, 1);  // still alive by health: giving up ends the fight
        EXPECT_EQ(fight->healthBar->getPercent(), 0.0f);
        EXPECT_EQ(fight->bottlesUsed, 0);
        // Giving up opens the failure layer at once, with the bottles untouched.
        ASSERT_NE(pFightFailureLayer, nullptr);
        EXPECT_EQ(pFightFailureLayer->getLocalZOrder(), 3);
    }
    // A second answer (a stale key or touch) changes nothing.
    fight->onButtonTouch(fight->hud.bottleUseButton, qv::ui::TouchEventType::BEGAN);
    // The count stays what the first answer made it: 1 after drinking, where a second drink would
    // give 2, and 0 after giving up.
    EXPECT_EQ(fight->bottlesUsed, c.use ? 1 : 0);
}

// The last argument names the cases by their text instead of a number, so a failure reads as
// UseByTouch and not as 0.
INSTANTIATE_TEST_SUITE_P(Choices, FightHudBottle,
                         ::testing::Values(BottleCase{"UseByTouch", true, true},
                                           BottleCase{"UseByKeys", true, false},
                                           BottleCase{"CancelByKeys", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player steering with Right when the panel opens lets go of Right a moment later: that must
// neither move the focus to "cancel" (OK would then end the fight) nor leave the rider steering.
TEST_F(FightHudTest, ADirectionHeldWhenTheBottlePanelOpensDoesNotAnswerIt) {
    ASSERT_NE(startQuiet(), nullptr);
    Enemy* e = fight->enemies[0];
    e->hitProb = 1;
    e->attack = 500;
    heroXueping = 2;
    hero->hp = 1;
    // Pressed before the panel opens and let go after it, so the down and the up of one key fall
    // on different sides of the opening.
    key(qv::KeyCode::RIGHT_ARROW, true);
    frames(2);
    // Makes sure the rider really steers; otherwise the check that the steering is let go would
    // prove nothing.
    EXPECT_TRUE(fight->joystick.held);
    EXPECT_FALSE(fight->enemyHitHero(e, HIT_NORMAL));
    ASSERT_NE(fight->hud.bottlePanel, nullptr);
    ASSERT_TRUE(fight->hud.bottlePanel->isVisible());
    release(qv::KeyCode::RIGHT_ARROW);
    EXPECT_EQ(fight->hud.bottleFocused, fight->hud.bottleUseButton)
        << "the early key's release is not an answer";
    EXPECT_FALSE(fight->joystick.held) << "the steering let go with the key";
    tap(qv::KeyCode::ENTER);
    EXPECT_FALSE(fight->hud.bottlePanel->isVisible());
    // A used bottle proves where the focus was when OK came: on "cancel" it would have ended the
    // fight.
    EXPECT_EQ(fight->bottlesUsed, 1);
    EXPECT_FALSE(hero->dead);
}

// --- combo and critical marks -------------------------------------------------------------------

TEST_F(FightHudTest, ComboShowsFromTheSecondStrikeFor180Frames) {
    ASSERT_NE(startQuiet(), nullptr);
    // The automatic attack would add strikes of its own; with it off, the count follows the events
    // sent by hand.
    fight->unschedule("autoAttack");
    frames(2);
    // Sends the event that a frame of the rider's animation would send, so the strike happens
    // right here with no animation to wait for.
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    EXPECT_EQ(hero->comboCount, 1);
    EXPECT_FALSE(fight->hud.comboImage->isVisible());
    EXPECT_FALSE(fight->hud.comboLabel->isVisible());
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    EXPECT_EQ(hero->comboCount, 2);
    EXPECT_TRUE(fight->hud.comboImage->isVisible());
    EXPECT_TRUE(fight->hud.comboLabel->isVisible());
    EXPECT_EQ(fight->hud.comboLabel->getString(), "2");
    // The best count of the stage follows the combo as it grows; it is checked again at the end,
    // after the combo itself is gone.
    EXPECT_EQ(guankaMaxHitCount, 2);
    // A strike that hits nobody leaves the count alone.
    fight->enemies[0]->setPosition(5000, 60);
    fight->onHeroFrameEvent(nullptr, "attack-1", 0, 0);
    EXPECT_EQ(hero->comboCount, 2);
    fight->enemies[0]->setPosition(720, 60);
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    EXPECT_EQ(fight->hud.comboLabel->getString(), "3");
    // No frame has run since the third strike, so the 180 frames are counted from it: after 179
    // the mark still stands, and the next one clears it.
    frames(179);
    EXPECT_TRUE(fight->hud.comboImage->isVisible());
    EXPECT_EQ(hero->comboCount, 3);
    frames(1);
    EXPECT_FALSE(fight->hud.comboImage->isVisible());
    EXPECT_FALSE(fight->hud.comboLabel->isVisible());
    EXPECT_EQ(hero->comboCount, 0);
    // The running count went back to 0, but the best count keeps its 3.
    EXPECT_EQ(guankaMaxHitCount, 3);
}

TEST_F(FightHudTest, CriticalStrikeShowsTheMarkGrowingAndFading) {
    ASSERT_NE(startQuiet(), nullptr);
    fight->unschedule("autoAttack");
    frames(2);
    EXPECT_FALSE(fight->hud.critImage->isVisible());
    // Stands for a critical strike without leaving it to chance. The strike uses the flag up,
    // which is why the second strike further down shows no mark.
    bao = true;
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    EXPECT_FALSE(bao);
    EXPECT_TRUE(fight->hud.critImage->isVisible());
    EXPECT_FLOAT_EQ(fight->hud.critImage->getScale(), 1.5f);
    frames(30);
    // Halfway through, the mark is checked to be both larger than its starting 1.5 and partly
    // faded; 35 frames later it is gone.
    EXPECT_GT(fight->hud.critImage->getScale(), 1.6f);
    EXPECT_LT(fight->hud.critImage->getOpacity(), 200);
    frames(35);
    EXPECT_FALSE(fight->hud.critImage->isVisible());
    // Without a critical strike the mark stays hidden.
    fight->onHeroFrameEvent(nullptr, "skill-1", 0, 0);
    EXPECT_FALSE(fight->hud.critImage->isVisible());
}

// --- talk ---------------------------------------------------------------------------------------

class FightHudTalk : public FightHudTest {
protected:
    void talk(std::initializer_list<const char*> lines, std::initializer_list<int> roles = {}) {
        // The talk is read when the fight starts, so call this before startQuiet(). An empty list
        // sets MAX to 0, which means no talk.
        TalkData[0].MAX = (int)lines.size();
        int i = 0;
        for (const char* l : lines) TalkData[0].TEXT[i++] = l;
        i = 0;
        // Speakers are set just for the lines that have one given; the rest keep the role they
        // had.
        for (int r : roles) TalkData[0].ROLE[i++] = r;
    }
    qv::ui::Widget* talkWidget(const char* name) const {
        return qv::ui::Helper::seekWidgetByName(fight->hud.uiWidgetRoot, name);
    }
    // Shows the whole line, then the next one.
    void nextLine() {
        // OK completes a line that is still being typed and moves on from a complete one, so a
        // line takes two presses while typing and one afterwards.
        if (fight->hud.typing) release(qv::KeyCode::ENTER);
        release(qv::KeyCode::ENTER);
    }
};

TEST_F(FightHudTalk, EachLineShowsItsSpeakersPortraitAndName) {
    // Role 0 is the rider, 1 the first common enemy, 51 the first boss. Role 9 stands for a number
    // that names nobody and must fall back to the rider.
    talk({"骑士说", "混混说", "稻草人说", "骑士又说", "谁也不是"}, {0, 1, 51, 0, 9});
    ASSERT_NE(startQuiet(), nullptr);
    auto* head = talkWidget("Image_TalkHead");
    auto* name = dynamic_cast<qv::ui::Text*>(talkWidget("Label_TalkName"));
    ASSERT_TRUE(head && name);
    // Read while the rider's own first line is shown, so the later rider lines are compared with
    // the name the layout really gives.
    const std::string rider = name->getString();
    EXPECT_FALSE(rider.empty());
    // The name is the part of the introduction before the full-width colon. Without a colon,
    // find() gives npos and the whole text is taken.
    const auto enemyName = [](const std::string& intro) { return intro.substr(0, intro.find("：")); };
    struct Step {
        int line;
        const char* figure;  // null: the rider
        std::string name;
    };
    const Step steps[] = {{0, nullptr, rider},
                          {1, "xiaoguai1", enemyName(NpcData[0].INTRO)},
                          {2, "Scarecrow", enemyName(BossData[0].INTRO)},
                          {3, nullptr, rider},
                          {4, nullptr, rider}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.line);
        // Checks that nextLine() moved on by exactly one; otherwise the names below would be
        // compared with the wrong line.
        ASSERT_EQ(fight->hud.talkLine, st.line);
        EXPECT_EQ(name->getString(), st.name);
        EXPECT_EQ(head->isVisible(), st.figure == nullptr);
        // Fetched anew for each line, as it may not exist before an enemy speaks. Once made it may
        // stay, but hidden, while the rider speaks.
        TalkPortrait* portrait = fight->hud.talkPortrait;
        if (st.figure) {
            ASSERT_NE(portrait, nullptr);
            EXPECT_TRUE(portrait->isVisible());
            EXPECT_EQ(portrait->getFigure(), st.figure);
            ASSERT_NE(portrait->getFigureArmature(), nullptr);
            EXPECT_FALSE(portrait->getFigureArmature()->getBones().empty())
                << "the figure is drawn from its animation";
            // In the rider portrait's place and of its size.
            EXPECT_EQ(portrait->getParent(), head->getParent());
            EXPECT_EQ(portrait->getPosition(), head->getPosition());
            // The radius is half the drawn width: a picture 120 wide at scale 0.5 gives 30.
            EXPECT_FLOAT_EQ(portrait->getRadius(), head->getContentSize().width * head->getScaleX() / 2);
        } else if (portrait) {
            EXPECT_FALSE(portrait->isVisible());
        }
        nextLine();
    }
    EXPECT_FALSE(fight->talking);
}

TEST_F(FightHudTalk, EveryCampaignTalkLineIsSaidByTheRiderOrSomeoneInItsFight) {
    // Checks the real talk settings and not lines made up by the test; no fight is started.
    ConfigLoader::loadingTalkData();
    int enemyLines = 0;
    for (int task = 0; task < (int)std::size(TalkData); ++task) {
        const TalkRecord& t = TalkData[task];
        // Bounded by the table's size as well as by MAX, so a count that is too large cannot read
        // past the lines.
        for (int i = 0; i < t.MAX && i < kTalkLines; ++i) {
            SCOPED_TRACE(std::to_string(task) + " line " + std::to_string(i) + ": " + t.TEXT[i]);
            if (t.ROLE[i] == 0) continue;  // the rider
            const TalkSpeaker who = TalkSpeaker::forRole(t.ROLE[i]);
            ASSERT_FALSE(who.isRider()) << "ROLE " << t.ROLE[i] << " names nobody";
            EXPECT_FALSE(who.name.empty());
            EXPECT_NE(qv::armature::ArmatureDataManager::getInstance()->findArmatureData(who.figure),
                      nullptr);
            bool inFight = false;
            // Talks and tasks share their index, so the speaker is looked for in the waves of the
            // task with the same number.
            for (const auto& wave : TaskData[task].waveEnemyType)
                for (int kind : wave) inFight = inFight || kind == who.kind;
            EXPECT_TRUE(inFight) << "the speaker of kind " << who.kind << " never shows up in its fight";
            ++enemyLines;
        }
    }
    // Keeps the test from passing with nothing checked, for example when no talk was loaded.
    EXPECT_GT(enemyLines, 0);
}

TEST_F(FightHudTalk, TypesWholeCharactersTenASecond) {
    // Chinese, a two-byte and a four-byte character, ASCII and punctuation: never a cut character.
    talk({"你好，éA骑士😀!"});
    ASSERT_NE(startQuiet(), nullptr);
    ASSERT_TRUE(fight->talking);
    ASSERT_NE(fight->hud.talkLabel, nullptr);
    const std::string line = TalkData[0].TEXT[0];
    // The first character is there as soon as the fight starts, before any frame has run.
    EXPECT_EQ(fight->hud.talkLabel->getString(), "你");
    EXPECT_EQ(fight->hud.talkLabel->getDimensions(), qv::Size(360, 100));
    EXPECT_EQ(fight->hud.talkLabel->getPosition(), qv::Vec2(400, 20));
    int shown = 1, frame = 0, lastGrowth = 0;
    // Nine characters, the first already shown, take about 8 * 6 = 48 frames; 600 only stops a
    // typing that never ends.
    while (fight->hud.typing && frame < 600) {
        frames(1);
        ++frame;
        const std::string s = fight->hud.talkLabel->getString();
        ASSERT_TRUE(wholeUtf8(s)) << "frame " << frame << ": " << s;
        // What is shown must be the beginning of the line, byte for byte.
        ASSERT_EQ(line.compare(0, s.size(), s), 0) << s;
        const int n = utf8Chars(s);
        ASSERT_GE(n, shown);
        // At most one new character a frame, so none is skipped or put in as a pair.
        ASSERT_LE(n, shown + 1);
        if (n > shown) {
            // One character every 0.1 s (six frames).
            if (shown > 1) {
                // The first growth is left out because the frame in which the first character
                // appeared was not recorded; from then on the gaps are measured.
                EXPECT_NEAR(frame - lastGrowth, 6, 1) << s;
            }
            lastGrowth = frame;
        }
        shown = n;
    }
    EXPECT_FALSE(fight->hud.typing);
    EXPECT_EQ(fight->hud.talkLabel->getString(), line);
    EXPECT_EQ(shown, utf8Chars(line));
}

// A line whose mark may not start its last line types into the whole line's wrapping: every
// character typed stays on the line where the whole line puts it.
TEST_F(FightHudTalk, NoTypedCharacterMovesAsTheLineTypes) {
    const std::string line = testsupport::talkLineEndingInAMark();
    talk({line.c_str(), "下一句"});
    ASSERT_NE(startQuiet(), nullptr);
    ASSERT_TRUE(fight->hud.typing);
    std::vector<std::vector<std::string>> typed;
    for (int frame = 0; fight->hud.typing && frame < 600; ++frame) {
        // Recorded before the frame runs, so the very first state of the label is among those
        // compared.
        typed.push_back(fight->hud.talkLabel->getLines());
        frames(1);
    }
    ASSERT_FALSE(fight->hud.typing);
    EXPECT_EQ(fight->hud.talkLabel->getString(), line);
    const std::vector<std::string> whole = fight->hud.talkLabel->getLines();
    ASSERT_EQ(whole.size(), 2u);
    // The mark may not begin a line, so it takes the character before it down with it. This makes
    // sure the text really wraps that way; else the check below would test nothing special.
    EXPECT_EQ(whole[1], "字！");
    for (size_t i = 0; i < typed.size(); ++i) ASSERT_TRUE(testsupport::typedInPlace(typed[i], whole)) << i;
}

TEST_F(FightHudTalk, TouchAndOkAdvanceAndTheFightWaitsUntilTheEnd) {
    // Lines of five, two and one characters: long enough to be interrupted, short, and complete as
    // soon as it is shown.
    talk({"一二三四五", "六七", "八"});
    ASSERT_NE(startQuiet(), nullptr);
    ASSERT_TRUE(fight->talking);
    ASSERT_TRUE(fight->hud.talkPanel->isVisible());
    ASSERT_FALSE(fight->enemies.empty());
    Enemy* e = fight->enemies[0];
    EXPECT_TRUE(e->talkFrozen);
    EXPECT_TRUE(fight->hud.typing);
    touch(centreOf(fight->hud.skill2Button));  // the talk panel takes the touch ...
    EXPECT_TRUE(hero->skillReady);
    EXPECT_FALSE(fight->skillCaster->isVisible());
    EXPECT_FALSE(fight->hud.typing);  // ... and it completed the first line
    EXPECT_EQ(fight->hud.talkLabel->getString(), "一二三四五");
    EXPECT_EQ(fight->hud.talkLine, 0);
    // The fight stands still while the talk is open: no strikes, no moving enemy, no new wave.
    const qv::Vec2 enemyAt = e->getPosition();
    // Twice the time in which a running fight is expected to strike, so standing still is no
    // accident of timing.
    frames(120);
    EXPECT_EQ(countLog("Down1"), 0);
    EXPECT_EQ(e->getPosition(), enemyAt);
    EXPECT_EQ(fight->waveIndex, 1);
    EXPECT_TRUE(fight->talking);

    // A touch anywhere on the panel shows the next line, typed again.
    touch({100, 300});
    EXPECT_EQ(fight->hud.talkLine, 1);
    EXPECT_TRUE(fight->hud.typing);
    EXPECT_EQ(fight->hud.talkLabel->getString(), "六");
    // OK during typing completes the line; the continue button advances too.
    release(qv::KeyCode::DPAD_CENTER);
    EXPECT_FALSE(fight->hud.typing);
    EXPECT_EQ(fight->hud.talkLabel->getString(), "六七");
    qv::ui::Widget* next = qv::ui::Helper::seekWidgetByTag(fight->hud.uiWidgetRoot, 2037);
    ASSERT_NE(next, nullptr);
    touch(centreOf(next));
    // The line was already complete, so the one touch on the button was enough to move on.
    EXPECT_EQ(fight->hud.talkLine, 2);
    release(qv::KeyCode::ENTER);  // a one-character line: completes at once
    EXPECT_EQ(fight->hud.talkLabel->getString(), "八");
    EXPECT_TRUE(fight->talking);
    release(qv::KeyCode::ENTER);
    EXPECT_FALSE(fight->talking);
    EXPECT_FALSE(fight->hud.talkPanel->isVisible());
    EXPECT_FALSE(fight->hud.talkPanel->isTouchEnabled());
    // The label goes with the talk; code that runs afterwards must expect a null pointer here.
    EXPECT_EQ(fight->hud.talkLabel, nullptr);
    EXPECT_FALSE(e->talkFrozen);
    EXPECT_EQ(hero->state, HS_MOVE);
    EXPECT_TRUE(hero->skillReady);
    // The fight is on: the rider strikes.
    frames(60);
    EXPECT_GE(countLog("Down1"), 1);
}

TEST_F(FightHudTalk, BackPausesTheTalkUnderThePausePanelAndItGoesOnAfter) {
    talk({"一二三四五六七八九十", "下一句"});
    ASSERT_NE(startQuiet(), nullptr);
    // At six frames a character, about three of the ten are shown, which leaves plenty to type
    // after the pause.
    frames(13);  // a few characters typed
    const std::string typed = fight->hud.talkLabel->getString();
    ASSERT_TRUE(fight->hud.typing);
    tap(qv::KeyCode::BACK);
    ASSERT_NE(pMsgboxLayer, nullptr) << "Back during a talk opens the pause panel";
    EXPECT_TRUE(fight->fightPaused);
    // The talk waits: no typing, and neither a touch on it nor OK moves it on.
    frames(60);
    EXPECT_EQ(fight->hud.talkLabel->getString(), typed);
    touch({100, 300});
    touch(centreOf(qv::ui::Helper::seekWidgetByTag(fight->hud.uiWidgetRoot, 2037)));
    EXPECT_EQ(fight->hud.talkLine, 0);
    EXPECT_EQ(fight->hud.talkLabel->getString(), typed);
    // Back on the panel resumes: the same line types on, and OK still drives the talk.
    tap(qv::KeyCode::BACK);
    frames(1);
    EXPECT_EQ(pMsgboxLayer, nullptr);
    EXPECT_FALSE(fight->fightPaused);
    ASSERT_TRUE(fight->talking);
    EXPECT_TRUE(fight->hud.talkPanel->isVisible());
    // Time for about two more characters, not enough to finish the line, so the first OK below
    // completes it and the second moves on.
    frames(12);
    EXPECT_GT(utf8Chars(fight->hud.talkLabel->getString()), utf8Chars(typed));
    EXPECT_EQ(fight->hud.talkLine, 0);
    tap(qv::KeyCode::ENTER);
    tap(qv::KeyCode::ENTER);
    EXPECT_EQ(fight->hud.talkLine, 1);
    // The enemies still wait for the talk's end, and the rider does not strike yet.
    frames(60);
    EXPECT_TRUE(fight->enemies[0]->talkFrozen);
    EXPECT_EQ(countLog("Down1"), 0);
}

TEST_F(FightHudTalk, PausePanelChoicesDuringATalk) {
    struct Case {
        int result;  // the panel's choice
        bool leaves;
        int weaponAfter;
    };
    // Choice 0 goes back to the fight, 6 takes weapon 2 and stays in it, 3 leaves it for another
    // scene.
    const Case cases[] = {{0, false, 0}, {6, false, 2}, {3, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Each case needs an engine of its own, since a choice may change the weapon or leave the
        // fight.
        bootEngine(7);
        talk({"一二三", "四五六"});
        ASSERT_NE(startQuiet(), nullptr);
        qv::Scene* before = FightScene::parentScene;
        tap(qv::KeyCode::BACK);
        ASSERT_NE(pMsgboxLayer, nullptr);
        pMsgboxLayer->choose(c.result);
        frames(2);
        EXPECT_EQ(pMsgboxLayer, nullptr);
        EXPECT_EQ(weapon, c.weaponAfter);
        EXPECT_EQ(qv::Director::getInstance()->getRunningScene() != before, c.leaves);
        // The checks after this need the fight that has just been left.
        if (c.leaves) continue;
        EXPECT_TRUE(fight->talking) << "the talk goes on after the panel";
        EXPECT_TRUE(fight->isTalkPanelVisible());
    }
}

TEST_F(FightHudTalk, TaskWithoutTalkOpensNothing) {
    talk({});
    ASSERT_NE(startQuiet(), nullptr);
    EXPECT_FALSE(fight->talking);
    EXPECT_EQ(fight->hud.talkLabel, nullptr);
    qv::ui::Widget* panel = qv::ui::Helper::seekWidgetByName(fight->hud.uiWidgetRoot, "Panel_Talk");
    // The panel must exist and be hidden; a panel missing from the layout would otherwise look the
    // same.
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    frames(60);
    EXPECT_GE(countLog("Down1"), 1);
}

TEST_F(FightHudTalk, TheFirstTaskTalksFromTheSettings) {
    ConfigLoader::loadingTalkData();
    ASSERT_GE(TalkData[0].MAX, 1);
    ASSERT_NE(startFight(), nullptr);
    ASSERT_TRUE(fight->talking);
    const std::string first = TalkData[0].TEXT[0];
    ASSERT_FALSE(first.empty());
    // Ten seconds are enough for a line of about a hundred characters.
    ASSERT_TRUE(runUntil([&] { return !fight->hud.typing; }, 60 * 10));
    EXPECT_EQ(fight->hud.talkLabel->getString(), first);
    for (int i = 0; i < TalkData[0].MAX; ++i) {
        release(qv::KeyCode::ENTER);
        if (fight->hud.typing) release(qv::KeyCode::ENTER);
    }
    EXPECT_FALSE(fight->talking);
}

// --- weapons ------------------------------------------------------------------------------------

TEST_F(FightHudTest, WeaponChangeSwapsTheIconsAndTheSkin) {
    // Both weapons start locked, so the first choice must also activate them.
    weapon2_jihuo = weapon3_jihuo = 0;
    ASSERT_NE(startQuiet(), nullptr);
    frames(2);
    EXPECT_EQ(normalImage(fight->hud.weaponButton), "ui_zhandou_dao1.png");
    EXPECT_EQ(normalImage(fight->hud.weapon2Button), "ui_zhandou_dao2.png");
    EXPECT_EQ(normalImage(fight->hud.weapon3Button), "ui_zhandou_dao3.png");
    // Looks at the picture really shown on the rider's bone, not at the weapon number. A missing
    // bone, sprite or frame counts as not shown.
    const auto bladeShows = [&](const char* frame) {
        qv::armature::Bone* bone = hero->riderArmature->getBone("moto_14");
        auto* sprite = bone ? dynamic_cast<qv::Sprite*>(bone->getDisplayAt(0)) : nullptr;
        qv::SpriteFrame* f = qv::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    };
    EXPECT_TRUE(bladeShows("vantor_moto_20.png"));

    struct Case {
        int result;  // the pause panel's choice: 4, 5, 6 for weapons 0, 1, 2
        int weapon;
        const char* icon;
        const char* w2;
        const char* w3;
        const char* blade;
    };
    // The chosen weapon's icon takes the main place and the first weapon's icon takes the place it
    // left: for weapon 2, dao3 is in front and dao1 stands third. The last case returns to the
    // starting picture, so nothing of the earlier changes may remain.
    const Case cases[] = {
        {6, 2, "ui_zhandou_dao3.png", "ui_zhandou_dao2.png", "ui_zhandou_dao1.png", "vantor_moto_20y.png"},
        {5, 1, "ui_zhandou_dao2.png", "ui_zhandou_dao1.png", "ui_zhandou_dao3.png", "vantor_moto_20b.png"},
        {4, 0, "ui_zhandou_dao1.png", "ui_zhandou_dao2.png", "ui_zhandou_dao3.png", "vantor_moto_20.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        release(qv::KeyCode::BACK);
        ASSERT_NE(pMsgboxLayer, nullptr);
        pMsgboxLayer->choose(c.result);
        frames(2);
        EXPECT_EQ(pMsgboxLayer, nullptr);
        EXPECT_EQ(weapon, c.weapon);
        EXPECT_EQ(normalImage(fight->hud.weaponButton), c.icon);
        EXPECT_EQ(normalImage(fight->hud.weapon2Button), c.w2);
        EXPECT_EQ(normalImage(fight->hud.weapon3Button), c.w3);
        EXPECT_FALSE(fight->hud.weapon2Button->isVisible());
        EXPECT_FALSE(fight->hud.weapon3Button->isTouchEnabled());
        EXPECT_TRUE(bladeShows(c.blade));
        EXPECT_FALSE(fight->fightPaused);
    }
    // Choosing a locked weapon activated both at once, and stored it.
    EXPECT_EQ(weapon2_jihuo, 1);
    EXPECT_EQ(weapon3_jihuo, 1);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("WEAPON3_JIHUO", 0), 1);
}

// --- head state ---------------------------------------------------------------------------------
TEST_F(FightHudTest, TheLevelRowSitsClearOfThePortraitRingInsideTheFrame) {
    // The shortest level text and one of three digits, which needs the most room of the two.
    for (int level : {1, 100}) {
        SCOPED_TRACE(level);
        bootEngine(7);
        // A talk would open over the fight, so it is switched off for every task.
        for (auto& t : TalkData) t.MAX = 0;
        heroLv = level;
        ASSERT_NE(startQuiet(), nullptr);
        qv::ui::Widget* root = fight->hud.uiWidgetRoot;
        qv::ui::Widget* ring = qv::ui::Helper::seekWidgetByName(root, "Image_Touxiang");
        qv::ui::Widget* title = qv::ui::Helper::seekWidgetByName(root, "Label_LvTitle");
        ASSERT_TRUE(ring && title && fight->levelLabel && fight->headStateBg && fight->bottleImage);
        ASSERT_EQ(fight->levelLabel->getString(), std::to_string(level));
        // The ring is the round picture's inscribed circle.
        const qv::Rect ringBox = screenRect(ring);
        const qv::Vec2 centre(ringBox.origin.x + ringBox.size.width / 2,
                              ringBox.origin.y + ringBox.size.height / 2);
        const float radius = std::min(ringBox.size.width, ringBox.size.height) / 2;
        const qv::Rect frame = screenRect(fight->headStateBg);
        for (qv::Node* label : {(qv::Node*)title, (qv::Node*)fight->levelLabel}) {
            const qv::Rect box = screenRect(label);
            // An empty box would pass the checks below without showing anything.
            ASSERT_GT(box.size.width, 0);
            // The nearest point of the label's box must lie outside the circle. Comparing the two
            // boxes would be too strict, as a label may sit in the corner that the circle leaves
            // free.
            EXPECT_GT(distanceTo(box, centre), radius) << "a level label overlaps the portrait ring";
            EXPECT_TRUE(inside(box, frame)) << "a level label leaves the frame";
            EXPECT_FALSE(box.intersectsRect(screenRect(fight->bottleImage)))
                << "a level label runs into the bottle";
        }
        EXPECT_FALSE(screenRect(title).intersectsRect(screenRect(fight->levelLabel)));
    }
}

TEST_F(FightHudTest, HeadStateShowsTheProgress) {
    heroXueping = 4;
    heroJinbi = 1234;
    heroLv = 3;
    // Half of what the next level needs. The integer division may lose a half, as with 50 of 101,
    // which the tolerance below covers.
    heroExp = DataManager::getNextHeroLvExp() / 2;
    ASSERT_NE(startQuiet(), nullptr);
    EXPECT_EQ(fight->bottleLabel->getString(), "4");
    EXPECT_EQ(fight->goldLabel->getString(), "1234");
    EXPECT_EQ(fight->levelLabel->getString(), "3");
    EXPECT_EQ(fight->healthBar->getPercent(), 100.0f);
    EXPECT_NEAR(fight->expBar->getPercent(), 50.0f, 1.0f);
    // Hurt: the bar follows hp * 100 / hpMax (integer division).
    fight->enemies[0]->attack = 1;
    hero->hp = hero->hpMax;
    fight->enemyHitHero(fight->enemies[0], HIT_COLLIDE);
    // The fraction is dropped: 149 of 150 would be 14900 / 150 = 99, not 99.33.
    EXPECT_EQ(fight->healthBar->getPercent(), (float)(hero->hp * 100 / hero->hpMax));
    // The joystick and the two buttons a player uses are on screen; the rest stays hidden.
    for (qv::ui::Widget* w :
         {fight->hud.joystickBase, fight->hud.joystickKnob, fight->hud.skill2Button, fight->hud.gunButton})
        EXPECT_TRUE(w && w->isVisible());
    for (qv::ui::Widget* w : {fight->hud.skill1Button, fight->hud.skill3Button, fight->hud.weaponButton,
                              fight->hud.storeButton, fight->hud.meleeButton, fight->hud.weapon2Button})
        EXPECT_TRUE(w && !w->isVisible());
    // The fight logs widgets it does not find in the layout, so this also covers those not named
    // above.
    EXPECT_EQ(countLog("missing from the fight layout"), 0);
}
