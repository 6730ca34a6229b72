// The tutorial's hints as each player reads them: a hint that names an input is worded for the
// input used last (the remote's keys or the touch screen), swaps when the player changes, and
// before any input follows the host's screen; over the weapon panel the hint leaves its buttons
// free, and the move hint the rider and the stick.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "hostcall/HostBridge.h"
#include "screenkit/InputHint.h"
#include "event/Event.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/Hero.h"
#include "game/guide/GuideFixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "storage/UserDefault.h"
#include "ui/Button.h"
#include "ui/Widget.h"

namespace {

using Frames = std::map<int, std::set<std::string>>;

// The hints naming an input that each waiting stage shows, in the remote's words.
const Frames kRemoteHints = {
    {1, {"ui_guide_yidong.png"}},        {3, {"ui_guide_ok.png"}},      {6, {"ui_guide_wuqi.png"}},
    {7, {"ui_guide_zuoyouqiehuan.png"}}, {8, {"ui_guide_qiehuan.png"}}, {9, {"ui_guide_ok.png"}},
    {16, {"ui_guide_ok.png"}},
};
// The same by touch (the weapon button skips the panel stage).
const Frames kTouchHints = {
    {1, {"ui_guide_yidong_touch.png"}},  {3, {"ui_guide_ok_touch.png"}}, {6, {"ui_guide_wuqi_touch.png"}},
    {8, {"ui_guide_qiehuan_touch.png"}}, {9, {"ui_guide_ok_touch.png"}}, {16, {"ui_guide_ok_touch.png"}},
};

bool namesAnInput(const std::string& frame) {
    for (const char* f :
         {"ui_guide_yidong", "ui_guide_ok", "ui_guide_wuqi", "ui_guide_zuoyouqiehuan", "ui_guide_qiehuan"})
        if (frame.rfind(f, 0) == 0) return true;
    return false;
}

qv::Rect worldBox(const qv::Node* n) {
    const qv::Size s = n->getContentSize();
    const qv::Vec2 a = n->convertToWorldSpace(qv::Vec2(0, 0));
    const qv::Vec2 b = n->convertToWorldSpace(qv::Vec2(s.width, s.height));
    return qv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class GuideHintForm : public GuideFixture {
protected:
    // Plays the tutorial one way; the input-naming hint frames shown in each stage.
    Frames playRecordingHints(Way way) {
        Frames seen;
        runUntil(
            [&] {
                GuideScene* g = guide();
                if (!g) return true;
                if (g->stageEntered)
                    for (const std::string& f : g->shownHintFrames())
                        if (namesAnInput(f)) seen[(int)g->stage].insert(f);
                if (frameNo % 8 == 0) answer(way);
                return false;
            },
            60 * 120);
        return seen;
    }
    std::vector<std::string> shownHints() const { return dump()["hints"].get<std::vector<std::string>>(); }
};

TEST_F(GuideHintForm, EachWayOfPlayingReadsHintsInItsOwnWords) {
    for (Way way : {Way::Keys, Way::Touch}) {
        SCOPED_TRACE(way == Way::Keys ? "keys" : "touch");
        restart();
        bootIntoGuide();
        EXPECT_EQ(playRecordingHints(way), way == Way::Keys ? kRemoteHints : kTouchHints);
        EXPECT_EQ(guide(), nullptr) << "the tutorial did not end";
        // The tutorial is due again on the next start.
        qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", 1);
    }
}

TEST_F(GuideHintForm, AShownHintSwapsWhenThePlayerChangesInput) {
    bootIntoGuide();
    ASSERT_TRUE(runUntil(
        [&] {
            if (stage() == 3 && guide()->stageEntered) return true;
            if (frameNo % 8 == 0) answer(Way::Keys);
            return false;
        },
        60 * 20));
    frame();
    const std::vector<std::string> remote = {"guide_jiantou.png", "guide_bg.png", "ui_guide_zidonggongji.png",
                                             "ui_guide_ok.png"};
    EXPECT_EQ(shownHints(), remote);
    EXPECT_EQ(dump()["hintForm"], "remote");
    // A touch on the empty sky does nothing but is a touch: the same hints in touch words.
    touch(450, 400);
    frame();
    EXPECT_EQ(stage(), 3);
    std::vector<std::string> touched = remote;
    touched.back() = "ui_guide_ok_touch.png";
    EXPECT_EQ(shownHints(), touched);
    EXPECT_EQ(dump()["hintForm"], "touch");
    // The picture is the touch form's own, not a renamed remote one.
    EXPECT_EQ(guide()->hints[HINT_OK]->getSpriteFrame(),
              qv::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_guide_ok_touch.png"));
    // A key that does nothing here brings the remote's words back.
    press(qv::KeyCode::DPAD_LEFT);
    frame();
    EXPECT_EQ(stage(), 3);
    EXPECT_EQ(shownHints(), remote);
}

// Before any input the host's screen decides: a touch screen reads touch words, anything else
// (no touch screen, no host at all) the remote's. The host is asked once.
TEST_F(GuideHintForm, BeforeAnyInputTheDevicesScreenChoosesTheWords) {
    struct Row {
        const char* what;
        bool host;
        bool touchScreen;
        const char* form;
    };
    const Row rows[] = {
        {"a TV box", true, false, "remote"},
        {"a phone", true, true, "touch"},
        {"no host", false, false, "remote"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        restart();
        host.calls.clear();
        host.touchScreen = r.touchScreen;
        if (!r.host) setHostActivity(nullptr);
        bootIntoGuide();
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_EQ(dump()["hintForm"], r.form);
        const std::string move =
            std::string(r.form) == "touch" ? "ui_guide_yidong_touch.png" : "ui_guide_yidong.png";
        EXPECT_EQ(guide()->hintFrames[HINT_MOVE], move);
        EXPECT_EQ(host.callsOf("hasTouchScreen").size(), r.host ? 1u : 0u);
        setHostActivity(&host);
        host.touchScreen = false;
    }
}

// Over the weapon panel (stages 7 and 8, reached by keys) the bubble and its hint cover none of
// the panel's buttons, "继续" and "退出" above all.
TEST_F(GuideHintForm, ThePanelsHintLeavesItsButtonsFree) {
    bootIntoGuide();
    for (int s : {7, 8}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(runUntil(
            [&] {
                if (stage() == s && guide()->stageEntered) return true;
                if (frameNo % 8 == 0) answer(Way::Keys);
                return false;
            },
            60 * 60));
        frame();
        ChangeWeaponLayer* panel = guide()->weaponPanel;
        ASSERT_NE(panel, nullptr);
        std::vector<qv::Rect> hints;
        for (qv::Sprite* h : guide()->hints)
            if (h && h->isVisible()) hints.push_back(worldBox(h));
        ASSERT_EQ(hints.size(), 2u) << "the bubble and one hint";
        const qv::ui::Widget* buttons[] = {panel->getOkButton(), panel->getQuitButton(),
                                           panel->getWeaponButton(0), panel->getWeaponButton(1),
                                           panel->getWeaponButton(2)};
        for (const qv::ui::Widget* b : buttons) {
            ASSERT_NE(b, nullptr);
            for (const qv::Rect& h : hints) EXPECT_FALSE(h.intersectsRect(worldBox(b))) << b->getName();
        }
        // And the hint stays on the screen, in the bubble.
        for (const qv::Rect& h : hints) EXPECT_GE(h.origin.y, 0) << "below the screen";
        EXPECT_TRUE(hints[0].containsPoint(hints[1].origin)) << "the text leaves its bubble";
    }
}

// The move hint of stage 1, in both forms, covers neither the rider nor the stick it points at
// (with the arrow and the hand on it).
TEST_F(GuideHintForm, TheMoveHintLeavesTheRiderAndTheStickFree) {
    bootIntoGuide();
    ASSERT_TRUE(runUntil(
        [&] {
            if (stage() == 1 && guide()->stageEntered) return true;
            if (frameNo % 8 == 0) answer(Way::Keys);
            return false;
        },
        60 * 20));
    frame();
    for (const char* form : {"remote", "touch"}) {
        SCOPED_TRACE(form);
        // A touch on the empty sky is harmless here and turns the hint into its touch form.
        if (std::string(form) == "touch") {
            touch(600, 420);
            frame();
        }
        GuideScene* g = guide();
        ASSERT_EQ(stage(), 1);
        ASSERT_EQ(dump()["hintForm"], form);
        ASSERT_TRUE(g->hints[HINT_BUBBLE]->isVisible());
        ASSERT_TRUE(g->hints[HINT_MOVE]->isVisible());
        const qv::Rect bubble = worldBox(g->hints[HINT_BUBBLE]);
        const qv::Rect hint = worldBox(g->hints[HINT_MOVE]);
        const std::pair<const char*, qv::Rect> free[] = {
            {"rider", worldBox(g->rider->riderArmature)},
            {"rider's hit box", g->rider->getRealRect()},
            {"stick", worldBox(g->joystickBase)},
            {"arrow", worldBox(g->hints[HINT_ARROW])},
            {"hand", worldBox(g->pointer)},
        };
        for (const auto& [what, box] : free) {
            ASSERT_GT(box.size.width * box.size.height, 0) << what;
            EXPECT_FALSE(bubble.intersectsRect(box)) << what;
        }
        EXPECT_TRUE(bubble.containsPoint(hint.origin) &&
                    bubble.containsPoint(qv::Vec2(hint.getMaxX(), hint.getMaxY())))
            << "the text leaves its bubble";
        EXPECT_GE(bubble.origin.y, 0);
        EXPECT_LE(bubble.getMaxX(), 800);
    }
}

TEST(InputHintNames, ATouchFormIsTheFrameWithTouchBeforeItsExtension) {
    struct Row {
        const char* remote;
        const char* touch;
    };
    for (const Row& r : {Row{"ui_guide_ok.png", "ui_guide_ok_touch.png"}, Row{"a.b/c", "a.b/c_touch"},
                         Row{"tip", "tip_touch"}}) {
        EXPECT_EQ(InputHint::frameName(r.remote, HintForm::Touch), r.touch);
        EXPECT_EQ(InputHint::frameName(r.remote, HintForm::Remote), r.remote);
    }
}

}  // namespace
