// Touches on widgets in a running scene: the event types and the sender, visibility and enabled
// rules, swallowing in drawing order, clipping, and handlers that change the tree.
#include <vector>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/SceneReader.h"

using namespace qv;
using namespace qv::ui;
using K = InputEvent::Kind;

namespace {

// Sends touches through the running scene and compares what the listeners logged with what should
// have reached them. The fixture builds a panel with one button, and its listener appends a Seen
// entry to a vector for each event. Each touch is queued and followed by one tick, so the log is
// up to date when the call returns. A tap that lands on a widget leaves two entries, BEGAN and
// ENDED, which is why many checks expect a size of 2. The log keeps growing within a test, so
// steps that count afresh clear it first.
struct Seen {
    Ref* sender;
    TouchEventType type;
};

class WidgetTouchTest : public uitest::UiTest {
protected:
    // A panel filling the screen with a button of 100 x 50 centred at (400, 240).
    void SetUp() override {
        // The base cleanup resets the director, so it has to come before the new scene is started.
        UiTest::SetUp();
        panel = Layout::create();
        panel->setContentSize(Size(800, 480));
        button = makeButton(Vec2(400, 240), &seen);
        panel->addChild(button);
        run(panel);
    }
    // The listener keeps only the pointer to the log, so the vector has to outlive every touch
    // sent to the button. Separate logs let a test tell overlapping buttons apart.
    static Button* makeButton(const Vec2& at, std::vector<Seen>* log) {
        Button* b = Button::create();
        // The button has no image to take a size from, so its size is fixed by hand.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(Size(100, 50));
        b->setPosition(at);
        b->addTouchEventListener([log](Ref* s, TouchEventType t) { log->push_back({s, t}); });
        return b;
    }
    std::vector<TouchEventType> types() const {
        std::vector<TouchEventType> out;
        for (auto& s : seen) out.push_back(s.type);
        return out;
    }

    // Plain pointers: the running scene's tree keeps both widgets alive. A test that takes one out
    // has to retain it first or stop using the pointer.
    Layout* panel = nullptr;
    Button* button = nullptr;
    std::vector<Seen> seen;
};

TEST_F(WidgetTouchTest, BeganMovedEndedReachTheListenerWithTheSender) {
    touch(K::TouchBegin, 400, 240);
    EXPECT_TRUE(button->isHighlighted());
    touch(K::TouchMove, 420, 250);
    touch(K::TouchEnd, 420, 250);
    EXPECT_FALSE(button->isHighlighted());
    ASSERT_EQ(types(), (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::MOVED,
                                                    TouchEventType::ENDED}));
    for (auto& s : seen) EXPECT_EQ(s.sender, button);
}

TEST_F(WidgetTouchTest, ReleasedOutsideIsCanceled) {
    // Inside the button, which spans 350..450 x 215..265. The move to (600, 400) leaves it but is
    // still reported as MOVED.
    touch(K::TouchBegin, 360, 230);
    touch(K::TouchMove, 600, 400);
    EXPECT_FALSE(button->isHighlighted()) << "dragged off: no pressed look";
    touch(K::TouchMove, 410, 240);
    EXPECT_TRUE(button->isHighlighted()) << "dragged back on";
    // The last move was back on the button, so the CANCELED below shows that the place of release
    // decides.
    touch(K::TouchEnd, 600, 400);
    EXPECT_EQ(types(), (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::MOVED,
                                                    TouchEventType::MOVED, TouchEventType::CANCELED}));
    seen.clear();
    touch(K::TouchBegin, 400, 240);
    // The point is inside the button, yet a cancel from the system must not count as a release.
    touch(K::TouchCancel, 400, 240);
    EXPECT_EQ(types(), (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::CANCELED}));
}

TEST_F(WidgetTouchTest, TouchesOutsideTheContentRectangleMiss) {
    // Edges of the 100 x 50 button around (400, 240): 350..450, 215..265.
    const Vec2 misses[] = {{349, 240}, {451, 240}, {400, 214}, {400, 266}, {0, 0}};
    // One unit beyond each of the four sides, then a point far away.
    for (const Vec2& p : misses) tap(p.x, p.y);
    EXPECT_TRUE(seen.empty());
    tap(350, 215);
    EXPECT_EQ(seen.size(), 2u) << "the corner itself is inside";

    // A scaled and moved parent moves the rectangle with it.
    seen.clear();
    // World positions halve: the button's centre moves to (200, 120) and it covers 175..225 x
    // 107.5..132.5, so (400, 240) now misses.
    panel->setScale(0.5f);
    tap(400, 240);
    EXPECT_TRUE(seen.empty());
    tap(200, 120);
    EXPECT_EQ(seen.size(), 2u);

    // Scaled to nothing: it covers no point at all (not the whole screen).
    seen.clear();
    // A zero scale has no inverse, so a touch point cannot be mapped back into the button's own
    // coordinates. The panel is still at half scale, which puts the collapsed button at (200,
    // 120), one of the points tried.
    button->setScale(0);
    for (const Vec2& p : {Vec2(0, 0), Vec2(200, 120), Vec2(400, 240)}) tap(p.x, p.y);
    EXPECT_TRUE(seen.empty());
}

// Each way a widget can be out of play: no touch event, and the touch falls through.
TEST_F(WidgetTouchTest, HiddenDisabledOrTouchOffWidgetsTakeNoTouch) {
    std::vector<Seen> behind;
    // Gives the panel its own touch handling and log, so a touch that falls through the button
    // shows up there.
    panel->setTouchEnabled(true);
    panel->addTouchEventListener([&](Ref* s, TouchEventType t) { behind.push_back({s, t}); });
    Layout* holder = Layout::create();
    holder->setContentSize(Size(800, 480));
    panel->addChild(holder);
    // Removing the button drops the parent's reference. This extra one keeps it alive until the
    // holder has taken its own, so the release has to come after addChild.
    button->retain();
    button->removeFromParent();
    holder->addChild(button);
    button->release();

    struct Case {
        const char* what;
        // Called with false to take the widget out of play and with true to bring it back, so each
        // case leaves the tree as it found it.
        void (*apply)(Widget* button, Widget* holder, bool on);
    };
    const Case cases[] = {
        {"button hidden", [](Widget* b, Widget*, bool on) { b->setVisible(on); }},
        {"parent hidden", [](Widget*, Widget* h, bool on) { h->setVisible(on); }},
        {"button disabled", [](Widget* b, Widget*, bool on) { b->setEnabled(on); }},
        {"parent disabled", [](Widget*, Widget* h, bool on) { h->setEnabled(on); }},
        {"button touch off", [](Widget* b, Widget*, bool on) { b->setTouchEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        behind.clear();
        c.apply(button, holder, false);
        tap(400, 240);
        EXPECT_TRUE(seen.empty());
        // An assertion, because the next check indexes the first entry.
        ASSERT_EQ(behind.size(), 2u) << "the panel behind gets the touch";
        EXPECT_EQ(behind[0].sender, panel);
        c.apply(button, holder, true);
        behind.clear();
        tap(400, 240);
        EXPECT_EQ(seen.size(), 2u) << "back in play";
        EXPECT_TRUE(behind.empty()) << "and it swallows the touch again";
    }
}

TEST_F(WidgetTouchTest, OnlyTheFrontWidgetGetsAnOverlappingTouch) {
    std::vector<Seen> front;
    // Added first but with the higher z-order: drawn later, so in front.
    Button* top = makeButton(Vec2(420, 240), &front);
    // The fixture's button is added again after this one with z 1, so order of adding and z-order
    // disagree and only z 5 can put this one in front.
    panel->addChild(top, 5);
    panel->removeChild(button);
    // The removed button is replaced by a fresh one, so the old pointer is not used again.
    button = makeButton(Vec2(400, 240), &seen);
    panel->addChild(button, 1);

    // The buttons span 350..450 and 370..470 in x, so 410 hits both and 355 below hits only the
    // back one.
    tap(410, 240);  // inside both
    EXPECT_EQ(front.size(), 2u);
    EXPECT_TRUE(seen.empty());
    tap(355, 240);  // only the back one
    EXPECT_EQ(seen.size(), 2u);

    // Reordering changes who is in front.
    front.clear();
    seen.clear();
    // 0 is below the other button's 1, so the same point now belongs to the other button.
    top->setLocalZOrder(0);
    tap(410, 240);
    EXPECT_TRUE(front.empty());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetTouchTest, ClippingPanelsCutTouchesOfChildrenThatStickOut) {
    Layout* clip = Layout::create();
    clip->setContentSize(Size(100, 100));
    clip->setPosition(Vec2(300, 200));  // covers 300..400 x 200..300
    clip->setClippingEnabled(true);
    panel->addChild(clip);
    std::vector<Seen> inner;
    Button* wide = makeButton(Vec2(100, 50), &inner);  // 50..150 x 25..75 local: 350..450 world
    clip->addChild(wide);
    // The fixture's own button lies under both points tapped below, so it is taken out of the way.
    panel->removeChild(button);

    tap(380, 250);
    EXPECT_EQ(inner.size(), 2u);
    inner.clear();
    // The button reaches to 450 but the panel ends at 400. The same point hits once clipping is
    // off, so clipping alone causes the miss.
    tap(430, 250);  // on the button, outside the panel
    EXPECT_TRUE(inner.empty());
    clip->setClippingEnabled(false);
    tap(430, 250);
    EXPECT_EQ(inner.size(), 2u);
}

TEST_F(WidgetTouchTest, TouchTurnedOnWhileRunningWorksAndOffMidTouchStopsEvents) {
    button->setTouchEnabled(false);
    tap(400, 240);
    EXPECT_TRUE(seen.empty());
    button->setTouchEnabled(true);
    tap(400, 240);
    EXPECT_EQ(seen.size(), 2u);

    // A handler that switches touch off on began (a cool-down) gets no end event and no pressed look.
    seen.clear();
    // Takes the place of the listener from makeButton; if both stayed, BEGAN would be logged
    // twice.
    button->addTouchEventListener([this](Ref* s, TouchEventType t) {
        seen.push_back({s, t});
        if (t == TouchEventType::BEGAN) static_cast<Widget*>(s)->setTouchEnabled(false);
    });
    tap(400, 240);
    EXPECT_EQ(types(), std::vector<TouchEventType>{TouchEventType::BEGAN});
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTouchTest, AHandlerMayRemoveItsOwnWidget) {
    // The widget leaves the tree during its own BEGAN call, and the test holds no reference to it.
    // The checks afterwards therefore use only the panel and the log, never the button pointer.
    button->addTouchEventListener([this](Ref* s, TouchEventType t) {
        seen.push_back({s, t});
        static_cast<Widget*>(s)->removeFromParent();
    });
    touch(K::TouchBegin, 400, 240);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    // Ends a touch whose target is already gone; the tap after it tries a new touch at the same
    // place.
    touch(K::TouchEnd, 400, 240);
    tap(400, 240);
    EXPECT_EQ(seen.size(), 1u) << "a removed widget hears nothing more";
}

TEST_F(WidgetTouchTest, ALoadedLayoutTakesTouchesOnlyWhileInTheRunningScene) {
    uitest::TempAssets assets;
    assets.write("publish/T.json", R"({"children": [{"tag": 3, "components": [{"type": "GUIComponent",
        "widget": {"type": "Panel", "size": [800, 480], "children": [
          {"type": "Button", "name": "Button_Go", "tag": 47, "position": [100, 100], "size": [60, 60]},
          {"type": "Button", "name": "Button_Hidden", "position": [300, 100], "size": [60, 60], "visible": false},
          {"type": "Button", "name": "Button_Off", "position": [500, 100], "size": [60, 60], "touch": false}
        ]}}]}]})");
    Node* layout = SceneReader::getInstance()->createNodeWithSceneFile("publish/T.json");
    RefPtr<Node> keep(layout);  // frames drain the autorelease pool before it is added
    Widget* root = SceneReader::getRootWidget(layout, 3);
    std::vector<int> tags;
    for (const char* name : {"Button_Go", "Button_Hidden", "Button_Off"}) {
        Widget* w = Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr);
        // The hidden and the touch-off button get the same listener, so their silence below comes
        // from their state and not from a missing handler.
        w->addTouchEventListener([&tags](Ref* s, TouchEventType t) {
            if (t == TouchEventType::ENDED) tags.push_back(static_cast<Widget*>(s)->getTag());
        });
    }
    tap(100, 100);
    EXPECT_TRUE(tags.empty()) << "not in a running scene yet";
    panel->addChild(layout);
    // One tap on each button; only the first is visible with touch on, so only its tag 47 is
    // logged.
    for (float x : {100.0f, 300.0f, 500.0f}) tap(x, 100);
    EXPECT_EQ(tags, std::vector<int>{47});
    layout->removeFromParent();
    // The reference held above keeps the layout and its listeners alive, so the silence comes from
    // being out of the scene.
    tap(100, 100);
    EXPECT_EQ(tags, std::vector<int>{47}) << "removed from the scene";
}

}  // namespace
