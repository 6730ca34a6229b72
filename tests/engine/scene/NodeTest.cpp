/*
 * Checks a node's child order, look-up and transforms, and what happens to its callbacks once it
 * leaves the scene. The order, look-up and transform tests query nodes directly, without putting
 * them in the running scene. The removal tests attach nodes to the fixture's scene, drive frames
 * with the director's tick and send keys through its event dispatcher. A test that removes a node
 * during or before a tick and still looks at it holds a reference of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SceneFixture.h"
#include "action/Action.h"
#include "event/EventDispatcher.h"
#include "schedule/Scheduler.h"

using namespace qv;

namespace {
// Counts its steps and never finishes.
class CountingAction : public Action {
public:
    // The counter stays the test's own and must outlive the action, because each step writes
    // through this pointer.
    explicit CountingAction(int* steps) : steps_(steps) {}
    static CountingAction* create(int* steps) {
        // The autorelease pool takes the creation reference, so a caller that wants to keep the
        // action has to retain it.
        auto* a = new CountingAction(steps);
        a->autorelease();
        return a;
    }
    // As the action never ends by itself, only leaving the scene can stop the count.
    bool isDone() const override { return false; }
    void step(float) override { ++*steps_; }
    // A clone counts into the same variable as its original.
    CountingAction* clone() const override { return create(steps_); }

private:
    int* steps_;
};

class SelfRemovingNode : public Node {
public:
    int updates = 0;
    // Leaves the tree while the scheduler is still inside this call. A count above 1 would mean
    // that the update entry outlived the removal.
    void update(float) override {
        ++updates;
        removeFromParent();
    }
};

std::vector<int> drawOrderTags(Node* parent) {
    // getChildren gives the stored order, so the sort has to come before the tags are read.
    parent->sortAllChildren();
    std::vector<int> tags;
    for (Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}
}  // namespace

using NodeTest = SceneTest;

TEST_F(NodeTest, ZOrderSortsWithArrivalBreakingTies) {
    Node* p = Node::create();
    int zs[] = {2, 0, 1, 0, -1, 1};
    // The tag is the order of adding, so the expected lists show ties directly: z 0 holds tags 1
    // and 3, z 1 holds 2 and 5.
    for (int i = 0; i < 6; ++i) p->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(drawOrderTags(p), (std::vector<int>{4, 1, 3, 2, 5, 0}));
    // A child moved to another order goes behind the siblings already there.
    p->getChildByTag(1)->setLocalZOrder(1);
    // Tag 1 now shares z 1 with tags 2 and 5 and comes after both, although it was added before
    // them.
    EXPECT_EQ(drawOrderTags(p), (std::vector<int>{4, 3, 2, 5, 1, 0}));
}

// Frame after frame a few children change their z (actors walking up and down the road), or all
// of them at once: the draw order is always z, then arrival.
TEST_F(NodeTest, DrawOrderStaysRightAsChildrenChangeTheirZ) {
    struct Case {
        const char* name;
        int moversPerFrame;
        int zRange;
    };
    // A range of 3 puts about a hundred children on each z, so arrival decides most of the order.
    // Movers are picked at random, so 300 picks can hit one child twice and miss another.
    const Case cases[] = {{"a few move", 3, 40}, {"all move", 300, 40}, {"all move, many ties", 300, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* p = Node::create();
        // The fixed seed repeats the same moves on each run, so a failing frame can be reproduced.
        std::mt19937 rng(5);
        for (int i = 0; i < 300; ++i) p->addChild(Node::create(), (int)(rng() % 40), i);
        for (int frame = 0; frame < 20; ++frame) {
            for (int m = 0; m < c.moversPerFrame; ++m)
                p->getChildren()[rng() % 300]->setLocalZOrder((int)(rng() % (unsigned)c.zRange));
            // This is a copy taken after the moves and before the node sorts itself, so the
            // expected order is worked out independently from each child's z and arrival.
            std::vector<Node*> want = p->getChildren();
            std::stable_sort(want.begin(), want.end(), [](const Node* a, const Node* b) {
                return a->getLocalZOrder() != b->getLocalZOrder()
                           ? a->getLocalZOrder() < b->getLocalZOrder()
                           : a->getOrderOfArrival() < b->getOrderOfArrival();
            });
            p->sortAllChildren();
            ASSERT_EQ(p->getChildren(), want) << "frame " << frame;
        }
    }
}

TEST_F(NodeTest, ChildLookUpByTagAndName) {
    Node* p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    p->addChild(a, 0, 7);
    p->addChild(b, 0, "Panel_Root");
    EXPECT_EQ(p->getChildByTag(7), a);
    EXPECT_EQ(p->getChildByName("Panel_Root"), b);
    EXPECT_EQ(p->getChildByTag(8), nullptr);
    // "Panel" is only the start of a name that exists, so the look-up has to compare whole names.
    EXPECT_EQ(p->getChildByName("Panel"), nullptr);
    p->removeChildByTag(7);
    EXPECT_EQ(p->getChildByTag(7), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    // A node has one parent: adding it elsewhere while attached is refused.
    Node* other = Node::create();
    other->addChild(b);
    EXPECT_EQ(b->getParent(), p);
}

TEST_F(NodeTest, TransformAnchorScaleRotationAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(50, 30);
    parent->addChild(n);
    // The anchor lies at (20, 10) inside the 40 x 20 node, so the box starts at (50 - 20, 30 -
    // 10). It is in the parent's space: the parent's (100, 100) is not in it.
    EXPECT_EQ(n->getBoundingBox(), Rect(30, 20, 40, 20));

    n->setScale(2);
    // Scaling works about the anchor: the box becomes 80 x 40 around (50, 30) and starts at (10,
    // 10).
    EXPECT_EQ(n->getBoundingBox(), Rect(10, 10, 80, 40));
    // Rotation is clockwise: 90 degrees turns the node's x axis to point down.
    n->setScale(1);
    n->setRotation(90);
    Rect r = n->getBoundingBox();
    // The turned box is 20 x 40 and still centred on (50, 30), so it starts at x = 50 - 10.
    EXPECT_NEAR(r.getMinX(), 40, 1e-3f);
    EXPECT_NEAR(r.size.width, 20, 1e-3f);
    EXPECT_NEAR(r.size.height, 40, 1e-3f);
    // Subtracting two converted points cancels all offsets and leaves only the direction. The
    // points lie 20 apart on the node's x axis, and y grows upwards, so pointing down gives (0,
    // -20).
    Vec2 right = n->convertToWorldSpace({40, 10}) - n->convertToWorldSpace({20, 10});
    EXPECT_NEAR(right.x, 0, 1e-3f);
    EXPECT_NEAR(right.y, -20, 1e-3f);
    // World <-> node round trip, through the parent's offset.
    Vec2 local = n->convertToNodeSpace({150, 130});
    // (150, 130) is the parent's offset plus the node's position, which is where the anchor sits.
    // The anchor is (20, 10) in node space whatever the rotation.
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    Vec2 back = n->convertToWorldSpace(local);
    EXPECT_NEAR(back.x, 150, 1e-3f);
    EXPECT_NEAR(back.y, 130, 1e-3f);
}

TEST_F(NodeTest, NodeRemovingItselfDuringItsUpdate) {
    auto* n = new SelfRemovingNode();
    n->autorelease();
    scene->addChild(n);
    n->retain();  // watch it after the scene lets go
    n->scheduleUpdate();
    for (int i = 0; i < 3; ++i) Director::getInstance()->tick();
    EXPECT_EQ(n->updates, 1);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_FALSE(n->isRunning());
    // Gives back the test's own reference, so n must not be used below.
    n->release();
    for (int i = 0; i < 3; ++i) Director::getInstance()->tick();  // no dangling update entry
}

TEST_F(NodeTest, RemovedNodeNeverGetsAnotherCallBack) {
    // Each way of leaving the scene; the node is kept alive by the test to see stray calls.
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "removed with cleanup" : "removed without cleanup");
        Node* n = Node::create();
        n->retain();
        scene->addChild(n);
        // The callbacks write to these by reference, and they last for one pass of the loop only.
        int timers = 0, steps = 0, keys = 0;
        n->schedule([&](float) { ++timers; }, 0, "tick");
        n->runAction(CountingAction::create(&steps));
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [&](int, Event*) { ++keys; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        Director::getInstance()->tick();
        Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::ENTER, false);
        // One call of each kind shows that timer, action and listener were all live. Without this
        // the unchanged counts after the removal would prove nothing.
        ASSERT_EQ(timers, 1);
        ASSERT_EQ(steps, 1);
        ASSERT_EQ(keys, 1);

        n->removeFromParentAndCleanup(cleanup);
        for (int i = 0; i < 5; ++i) Director::getInstance()->tick();
        Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::ENTER, false);
        EXPECT_EQ(timers, 1);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(keys, 1);
        n->release();
        Director::getInstance()->tick();
        Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::ENTER, false);
        EXPECT_EQ(keys, 1);
    }
}

TEST_F(NodeTest, NodeRemovedByAnEarlierCallBackInTheSameFrameIsSkipped) {
    Node* a = Node::create();
    Node* b = Node::create();
    RefPtr<Node> keepB(b);
    scene->addChild(a);
    scene->addChild(b);
    int bTimers = 0, bKeys = 0;
    // Interval 0 with repeat 0 and delay 0 fires once, on the first frame. It is scheduled before
    // b's timer, which is due in that same frame and must be dropped while the frame is under way.
    a->schedule([&](float) { b->removeFromParent(); }, 0, 0, 0, "remover");
    b->schedule([&](float) { ++bTimers; }, 0, "victim");
    Director::getInstance()->tick();
    EXPECT_EQ(bTimers, 0);

    // The same for input: the front listener removes the node of the one behind it.
    Node* front = Node::create();
    Node* back = Node::create();
    RefPtr<Node> keepBack(back);
    scene->addChild(back, 1);
    // The higher z puts this node in front, so its listener gets the key first.
    scene->addChild(front, 2);
    auto* ed = Director::getInstance()->getEventDispatcher();
    for (bool cleanup : {true, false}) {
        auto* lf = EventListenerKeyboard::create();
        lf->onKeyReleased = [&, cleanup](int, Event*) { back->removeFromParentAndCleanup(cleanup); };
        auto* lb = EventListenerKeyboard::create();
        lb->onKeyReleased = [&](int, Event*) { ++bKeys; };
        ed->addEventListenerWithSceneGraphPriority(lf, front);
        ed->addEventListenerWithSceneGraphPriority(lb, back);
        ed->dispatchKey(KeyCode::BACK, false);
        EXPECT_EQ(bKeys, 0) << (cleanup ? "cleanup" : "no cleanup");
        // Both listeners go before the next pass, or the old one on the front node would still
        // remove with the previous cleanup value.
        ed->removeEventListener(lf);
        ed->removeEventListener(lb);
        // Only the first pass puts the node back, because the second needs it attached again;
        // keepBack has held it in the meantime.
        if (!cleanup) break;
        scene->addChild(back, 1);
    }
}
