/*
 * Checks the order in which the event dispatcher calls its listeners, and when it stops calling
 * them. Each test hangs listeners on nodes of a running scene, sends keys or touches straight to
 * the dispatcher, and compares the names the callbacks wrote into one shared list. The scene must
 * be running before events are sent, because listeners tied to nodes outside it are not called.
 * The director is reset around each test, so no listener carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "scene/Scene.h"

using namespace qv;

class EventDispatchTest : public ::testing::Test {
protected:
    // Also called by hand inside a test, so it starts with a full reset and fetches the scene and
    // the dispatcher anew each time.
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        ed = Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override { Director::reset(); }

    // A node at `z` in the scene with a keyboard listener writing its name into `seen`.
    Node* keyNode(const std::string& name, int z, bool stop) {
        Node* n = Node::create();
        scene->addChild(n, z);
        auto* l = EventListenerKeyboard::create();
        // The name and the flag are copied into the callback, which runs long after this function
        // has returned. Only releases are written down, so a key press leaves no entry.
        l->onKeyReleased = [this, name, stop](int, Event* e) {
            seen.push_back(name);
            if (stop) e->stopPropagation();
        };
        ed->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    // A node with a one-by-one touch listener that claims touches when `claim` is set.
    Node* touchNode(const std::string& name, int z, bool claim, bool swallow) {
        Node* n = Node::create();
        scene->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The return value decides the claim: true brings this listener the moves and the end of
        // the same touch, false ends its part in it.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            seen.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + " ended"); };
        ed->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    // All three events use touch id 0, which is what ties the move and the end to the claim made
    // at the beginning.
    void touch() {
        ed->dispatchTouch(EventTouch::Code::Began, 0, {10, 10});
        ed->dispatchTouch(EventTouch::Code::Moved, 0, {12, 10});
        ed->dispatchTouch(EventTouch::Code::Ended, 0, {12, 10});
    }

    Scene* scene = nullptr;
    EventDispatcher* ed = nullptr;
    std::vector<std::string> seen;
};

TEST_F(EventDispatchTest, KeysGoFrontmostFirstAndStopPropagationEndsTheWalk) {
    Node* back = keyNode("back", 1, false);
    keyNode("front", 5, false);
    // A child drawn in front of its parent's later sibling? No: order follows the drawing.
    Node* child = Node::create();
    // The 100 counts only among the children of "back". The whole branch stays behind "front" at
    // 5, but a child is drawn after its parent and so hears the key before it.
    back->addChild(child, 100);
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [this](int, Event*) { seen.push_back("back's child"); };
    ed->addEventListenerWithSceneGraphPriority(l, child);
    ed->dispatchKey(KeyCode::ENTER, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"front", "back's child", "back"}));

    seen.clear();
    // The overlay is frontmost and stops the event, so none of the three listeners from before is
    // reached.
    keyNode("overlay", 10, true);
    ed->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"overlay"}));
}

TEST_F(EventDispatchTest, FixedPrioritiesBracketTheSceneGraph) {
    keyNode("node", 0, false);
    auto* before = EventListenerKeyboard::create();
    before->onKeyReleased = [this](int, Event*) { seen.push_back("fixed -1"); };
    auto* after = EventListenerKeyboard::create();
    after->onKeyReleased = [this](int, Event*) { seen.push_back("fixed 1"); };
    // The listener with priority 1 is added before the one with -1, so the expected order cannot
    // come from the order of adding. Negative priorities run before the scene's nodes and positive
    // ones after.
    ed->addEventListenerWithFixedPriority(after, 1);
    ed->addEventListenerWithFixedPriority(before, -1);
    ed->dispatchKey(KeyCode::ENTER, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"fixed -1", "node", "fixed 1"}));
}

TEST_F(EventDispatchTest, OneByOneTouchSwallowing) {
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows;
        std::vector<std::string> expected;
    } cases[] = {
        {"front claims and swallows", true, true, {"front began", "front moved", "front ended"}},
        {"front claims, lets through",
         true,
         false,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        {"front declines", false, true, {"front began", "back began", "back moved", "back ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a new scene for each case; otherwise the nodes of the case before would still be
        // listening.
        SetUp();
        seen.clear();
        touchNode("back", 1, true, true);
        touchNode("front", 2, c.frontClaims, c.frontSwallows);
        touch();
        // Swallowing works only together with a claim: a front listener that declines lets the
        // touch through even with swallowing on. When both claim, each phase goes to the front
        // first and then to the back.
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(EventDispatchTest, ListenersOfRemovedOrHiddenSceneNodesAreNotCalled) {
    Node* gone = keyNode("gone", 3, false);
    Node* kept = keyNode("kept", 1, false);
    (void)kept;
    // Taking the node out of the scene is enough; its listener is not removed by hand.
    gone->removeFromParent();
    Node* elsewhere = Node::create();  // never added to the running scene
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [this](int, Event*) { seen.push_back("elsewhere"); };
    ed->addEventListenerWithSceneGraphPriority(l, elsewhere);
    ed->dispatchKey(KeyCode::ENTER, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept"}));
}

TEST_F(EventDispatchTest, AClaimedTouchWhoseNodeLeavesGetsNoMoreCalls) {
    Node* n = touchNode("panel", 1, true, true);
    ed->dispatchTouch(EventTouch::Code::Began, 0, {10, 10});
    // The touch is already claimed when the node leaves, so the claim has to end with the node.
    // Otherwise the move and the end below would still reach its callbacks.
    n->removeFromParent();
    ed->dispatchTouch(EventTouch::Code::Moved, 0, {11, 10});
    ed->dispatchTouch(EventTouch::Code::Ended, 0, {11, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"panel began"}));
}

// The last input used follows every key and touch, swallowed or not, and is already set when
// the listeners run; a clear forgets it.
TEST_F(EventDispatchTest, TheLastInputKindFollowsKeysAndTouches) {
    using Kind = EventDispatcher::InputKind;
    std::vector<Kind> seenInListener;
    Node* n = Node::create();
    scene->addChild(n, 1);
    auto* keys = EventListenerKeyboard::create();
    // Notes the kind from inside the callback, which shows that it is set before the listeners run
    // and not after them.
    keys->onKeyReleased = [&](int, Event* e) {
        seenInListener.push_back(ed->lastInputKind());
        e->stopPropagation();
    };
    ed->addEventListenerWithSceneGraphPriority(keys, n);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [&](Touch*, Event*) {
        seenInListener.push_back(ed->lastInputKind());
        return true;
    };
    ed->addEventListenerWithSceneGraphPriority(touches, n);

    EXPECT_EQ(ed->lastInputKind(), Kind::None);
    ed->dispatchKey(164, false);
    EXPECT_EQ(ed->lastInputKind(), Kind::Key);
    touch();
    EXPECT_EQ(ed->lastInputKind(), Kind::Touch);
    // A press counts as key input although this listener handles releases only. That is why the
    // list below has two entries and not three.
    ed->dispatchKey(26, true);
    EXPECT_EQ(ed->lastInputKind(), Kind::Key);
    // A move or end without a begin is no touch of the player's.
    ed->dispatchTouch(EventTouch::Code::Ended, 5, {1, 1});
    EXPECT_EQ(ed->lastInputKind(), Kind::Key);
    EXPECT_EQ(seenInListener, (std::vector<Kind>{Kind::Key, Kind::Touch}));
    ed->clear();
    EXPECT_EQ(ed->lastInputKind(), Kind::None);
}

// A node's listeners go with it however often it stopped listening and started again, and
// whatever the dispatcher forgot in a clear.
TEST_F(EventDispatchTest, ANodeThatListensAgainHasItsNewListenersRemovedWhenItGoes) {
    Node* n = keyNode("a", 0, false);
    // Takes the listener off while the node stays in the scene, so the node can be given a new one
    // below.
    ed->removeEventListenersForTarget(n);
    EXPECT_EQ(ed->listenerCount(), 0u);
    ed->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), n);
    // The dispatcher forgets the listener here, but the node lives on and listens again right
    // after.
    ed->clear();
    ed->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), n);
    ed->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), n);
    // Two and not three, because the clear dropped the one added before it.
    EXPECT_EQ(ed->listenerCount(), 2u);
    // Both listeners must go with the node, so neither the earlier removal nor the clear may have
    // cut the tie between node and dispatcher for good.
    n->removeFromParent();
    EXPECT_EQ(ed->listenerCount(), 0u);
}
