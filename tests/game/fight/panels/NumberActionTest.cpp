// The counting actions: what the label shows on the way and at the end, and which labels they
// touch at all.
#include "screenkit/BitmapLabelNumberChange.h"
#include "screenkit/LabelNumberChange.h"
#include "game/fight/panels/PanelFixture.h"
#include "scene/Label.h"
#include "scene/LabelBMFont.h"
#include "scene/Sprite.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// One run of a counting action: its length in seconds, its end values and the text expected
// part-way. The same rows serve every label type, so the expected texts hold for both actions.
struct CountCase {
    const char* name;
    float duration;
    int from, to;
    // At least 1, since run() spends one frame before it subtracts, and no more than the frames in
    // duration.
    int midFrames;      // frames run before the check in the middle
    const char* mid;    // text then
    const char* start;  // text in the frame the action starts
};

// Runs one case against a label type chosen by the test. The action and the label must fit
// together, since each action ignores the other's labels; the non-numeric first text makes sure
// that a label left untouched fails the check.
class Counting : public PanelFixture, public ::testing::WithParamInterface<CountCase> {
protected:
    // Runs the case on `label`; checks the start, the middle and the exact end.
    template <class Action, class L>
    void run(L* label) {
        const CountCase& c = GetParam();
        scene->addChild(label);
        label->runAction(Action::create(c.duration, c.from, c.to));
        frame();  // started and stepped once: no longer the old multi-byte text
        EXPECT_NE(label->getString(), "金币数量");
        // The frame above already counts as the first of midFrames.
        frames(c.midFrames - 1);
        EXPECT_EQ(label->getString(), c.mid);
        // Seconds to frames at 60 a second. The added half rounds to the nearest whole, so a
        // product just under 72 still gives 72 for 1.2 s and is not cut to 71.
        const int total = (int)(c.duration * 60 + 0.5f);
        // For UpHalfway this is 72 - 36 = 36 more frames, which brings the action exactly to its
        // end.
        frames(total - c.midFrames);
        EXPECT_EQ(label->getString(), std::to_string(c.to)) << "must end exactly on the end value";
        // The finished action must have been removed from the label, not left running at its end
        // value.
        EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
        // Extra frames show that nothing writes to the label after the end.
        frames(10);
        EXPECT_EQ(label->getString(), std::to_string(c.to));
    }
};

TEST_P(Counting, SystemFontLabel) {
    run<LabelNumberChange>(qv::Label::createWithSystemFont("金币数量", "Arial", 20));
}
TEST_P(Counting, TextWidget) { run<LabelNumberChange>(qv::ui::Text::create("金币数量", "Arial", 20)); }
TEST_P(Counting, BitmapFontWidget) {
    run<BitmapLabelNumberChange>(qv::ui::TextBMFont::create("金币数量", "fonts/jianxuezi.fnt"));
}
TEST_P(Counting, BitmapFontLabel) {
    run<BitmapLabelNumberChange>(qv::LabelBMFont::create("金币数量", "fonts/jianxuezi.fnt"));
}

// The middle texts follow from elapsed time over duration, cut toward zero. UpHalfway is at 36 of
// 72 frames: 7 * 0.5 = 3.5 shows 3. NegativeTowardZero gives -3.5 and shows -3. LargeGold is at 18
// of 72 frames, a quarter, so 123456 / 4 = 30864.
INSTANTIATE_TEST_SUITE_P(Cases, Counting,
                         ::testing::Values(CountCase{"UpHalfway", 1.2f, 0, 7, 36, "3", "0"},
                                           CountCase{"DownHalfway", 1.0f, 10, 0, 30, "5", "10"},
                                           CountCase{"Constant", 0.5f, 4, 4, 15, "4", "4"},
                                           CountCase{"NegativeTowardZero", 1.0f, 0, -7, 30, "-3", "0"},
                                           CountCase{"LargeGold", 1.2f, 0, 123456, 18, "30864", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The third argument is the elapsed share of the count, from 0 to 1. Halfway from 0 to -7 is -3.5,
// which must become -3; rounding down would give -4. At 0 and 1 the end values come back exactly.
TEST(CountingValue, TruncatesTowardZeroInSinglePrecision) {
    EXPECT_EQ(LabelNumberChange::valueAt(0, 7, 0.5f), 3);
    EXPECT_EQ(LabelNumberChange::valueAt(0, -7, 0.5f), -3);
    EXPECT_EQ(LabelNumberChange::valueAt(7, 0, 0.5f), 3);
    EXPECT_EQ(LabelNumberChange::valueAt(0, 7, 1.0f), 7);
    EXPECT_EQ(LabelNumberChange::valueAt(5, 9, 0.0f), 5);
}

class CountingTargets : public PanelFixture {};

TEST_F(CountingTargets, StartShowsTheStartValueAtOnce) {
    auto* label = qv::ui::Text::create("金币", "Arial", 20);
    scene->addChild(label);
    auto* a = LabelNumberChange::create(1.2f, 12, 40);
    // Started by hand with no frame run, so the text can come from the start itself and not from a
    // first step.
    a->startWithTarget(label);
    EXPECT_EQ(label->getString(), "12");
}

TEST_F(CountingTargets, OtherKindsOfNodeAreLeftAlone) {
    // The plain-text action does not touch bitmap-font labels and the other way round.
    auto* bitmap = qv::ui::TextBMFont::create("88", "fonts/jianxuezi.fnt");
    auto* bitmapLabel = qv::LabelBMFont::create("88", "fonts/jianxuezi.fnt");
    auto* text = qv::ui::Text::create("文字", "Arial", 20);
    auto* sprite = qv::Sprite::create();
    // The list type is spelled out because the four pointers have different types and a bare
    // braced list could not be deduced.
    for (qv::Node* n : std::initializer_list<qv::Node*>{bitmap, bitmapLabel, text, sprite})
        scene->addChild(n);
    bitmap->runAction(LabelNumberChange::create(0.2f, 0, 5));
    bitmapLabel->runAction(LabelNumberChange::create(0.2f, 0, 5));
    text->runAction(BitmapLabelNumberChange::create(0.2f, 0, 5));
    // A sprite has no text to compare; the point is that both actions run through on it without
    // harm.
    sprite->runAction(LabelNumberChange::create(0.2f, 0, 5));
    sprite->runAction(BitmapLabelNumberChange::create(0.2f, 0, 5));
    // 20 frames outlast the 0.2 s actions, which need 12, so the end value would have been written
    // by now.
    frames(20);
    EXPECT_EQ(bitmap->getString(), "88");
    EXPECT_EQ(bitmapLabel->getString(), "88");
    EXPECT_EQ(text->getString(), "文字");
}

TEST_F(CountingTargets, CloneKeepsAndReverseSwapsTheValues) {
    auto* a = LabelNumberChange::create(1.5f, 3, 9);
    // Taken without a cast, so clone and reverse must return the action's own type and not a base
    // class.
    LabelNumberChange* c = a->clone();
    LabelNumberChange* r = a->reverse();
    EXPECT_EQ(c->getDuration(), 1.5f);
    EXPECT_EQ(c->getFrom(), 3);
    EXPECT_EQ(c->getTo(), 9);
    EXPECT_EQ(r->getDuration(), 1.5f);
    EXPECT_EQ(r->getFrom(), 9);
    EXPECT_EQ(r->getTo(), 3);
    // A negative start value checks that reverse swaps the two ends and does not change signs.
    auto* b = BitmapLabelNumberChange::create(0.7f, -2, 4);
    BitmapLabelNumberChange* bc = b->clone();
    BitmapLabelNumberChange* br = b->reverse();
    EXPECT_EQ(bc->getFrom(), -2);
    EXPECT_EQ(bc->getTo(), 4);
    EXPECT_EQ(br->getFrom(), 4);
    EXPECT_EQ(br->getTo(), -2);
    EXPECT_EQ(br->getDuration(), 0.7f);
}

}  // namespace
