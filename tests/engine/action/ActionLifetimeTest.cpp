// Actions belong to their node: removal, cleanup, tags, nodes outside the running scene.
#include <vector>

#include "ActionFixture.h"

using namespace qv;

namespace {

using ActionLifetime = ActionFixture;

// A node that reports its destruction.
class WatchedNode : public Node {
public:
    // The flag must outlive the node, because the destructor writes through this pointer. The
    // fixture's TearDown runs after the test's locals are gone, so a watched node has to die
    // inside the test body.
    static WatchedNode* create(bool* destroyed) {
        auto* n = new WatchedNode();
        n->destroyed_ = destroyed;
        n->autorelease();
        return n;
    }
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

TEST_F(ActionLifetime, RemovedNodeStopsItsActionsAndNoCallbackReachesIt) {
    bool destroyed = false;
    int calls = 0;
    auto* n = WatchedNode::create(&destroyed);
    scene->addChild(n);
    n->runAction(
        Sequence::create({MoveBy::create(0.5f, Vec2(50, 0)), CallFuncN::create([&](Node*) { ++calls; })}));
    n->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++calls; })})));
    // Two frames are 0.033 s, short of the 0.05 s delay, so neither callback is due yet. The 60
    // frames after the removal would reach both.
    tick(2);
    ASSERT_EQ(calls, 0);
    n->removeFromParent();
    // Expected at once, not a frame later: the scene's reference must be the last one, with no
    // running action keeping the node alive.
    EXPECT_TRUE(destroyed);
    tick(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionLifetime, RemoveSelfInASequenceEndsTheSequenceThere) {
    bool destroyed = false;
    int after = 0;
    auto* n = WatchedNode::create(&destroyed);
    scene->addChild(n);
    n->runAction(Sequence::create({FadeOut::create(0.1f), RemoveSelf::create(),
                                   CallFunc::create([&] { ++after; }), MoveBy::create(0.2f, Vec2(1, 1))}));
    // The fade of 0.1 s takes 6 frames, so after 5 the node still lives. The sixth finishes the
    // fade and runs the removal in the same frame.
    tick(5);
    EXPECT_FALSE(destroyed);
    tick();
    EXPECT_TRUE(destroyed);
    // The one child left is the fixture's own node.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    tick(30);
    EXPECT_EQ(after, 0);
}

// A call-back that removes another node which has its own running actions, stepped later in
// the same frame: its actions must be dropped without touching the dead node.
TEST_F(ActionLifetime, CallbackRemovingAnotherActingNodeIsSafe) {
    bool destroyed = false;
    int otherCalls = 0;
    auto* victim = WatchedNode::create(&destroyed);
    scene->addChild(victim);
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { victim->removeFromParent(); })}));
    // In five frames (0.083 s) the 0.02 s delay runs out four times. A fifth pass falls due at 0.1
    // s, the very frame in which the other node removes this one, and it must not be counted.
    victim->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.02f), CallFunc::create([&] { ++otherCalls; })})));
    AutoreleasePool::drain();  // only the parent keeps the victim now
    tick(5);
    int before = otherCalls;
    EXPECT_GT(before, 0);
    tick();
    EXPECT_TRUE(destroyed);
    tick(10);
    EXPECT_EQ(otherCalls, before);
}

TEST_F(ActionLifetime, CallbackStoppingItsOwnSequenceSkipsTheRest) {
    std::vector<int> order;
    // The callbacks take no time, so all three fall due in one frame. The stop in the second has
    // to work in the middle of that step, not from the next frame on.
    node->runAction(Sequence::create({CallFunc::create([&] { order.push_back(1); }), CallFunc::create([&] {
                                          order.push_back(2);
                                          node->stopAllActions();
                                      }),
                                      CallFunc::create([&] { order.push_back(3); })}));
    tick(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Same inside a repeat and a spawn.
    int passes = 0;
    node->runAction(Repeat::create(CallFunc::create([&] {
                                       if (++passes == 2) node->stopAllActions();
                                   }),
                                   5));
    node->runAction(Spawn::create(
        {CallFunc::create([&] { node->stopAllActions(); }), CallFunc::create([&] { passes += 100; })}));
    tick(3);
    // Further passes would raise the count, up to 5, and the spawn's second member would add 100,
    // so 2 shows that neither happened.
    EXPECT_EQ(passes, 2);
}

TEST_F(ActionLifetime, StopActionByTagStopsOnlyThatAction) {
    auto* move = MoveBy::create(1.0f, Vec2(60, 0));
    move->setTag(7);
    auto* scale = ScaleTo::create(1.0f, 3.0f);
    scale->setTag(8);
    node->runAction(move);
    node->runAction(scale);
    EXPECT_EQ(node->getActionByTag(7), move);
    tick(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), scale);
    // Halfway through the move, about 30 of 60 units. Stopping leaves the node there instead of
    // jumping to the end value, while the scale runs its remaining 30 frames and lands on 3.
    float x = node->getPositionX();
    tick(30);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->stopActionByTag(99);  // no such tag: nothing happens
}

TEST_F(ActionLifetime, ActionsOfANodeOutsideTheRunningSceneDoNotAdvance) {
    auto* loose = Node::create();
    // No parent owns this node yet, so the test holds its own reference across the ticks and gives
    // it back at the end.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    tick(60);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    scene->addChild(loose);
    tick(15);
    // 15 frames are 0.25 s, half the move. The 60 frames spent outside the scene count for
    // nothing.
    EXPECT_NEAR(loose->getPositionX(), 15.0f, 1e-4);

    // Taken out without cleanup: paused, and resumed where it was when added again.
    loose->removeFromParentAndCleanup(false);
    tick(60);
    EXPECT_NEAR(loose->getPositionX(), 15.0f, 1e-4);
    scene->addChild(loose);
    tick(15);
    // 15 frames before the pause and 15 after it make up the full 0.5 s. A finished move sets its
    // exact end value, hence the strict comparison here and the tolerance above.
    EXPECT_EQ(loose->getPositionX(), 30.0f);
    loose->release();
}

TEST_F(ActionLifetime, InvalidInputsGiveNoActionAndNoCrash) {
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1, nullptr), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1, PointArray::create()), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Null members are skipped; an empty sequence is simply done.
    int calls = 0;
    node->runAction(Sequence::create({nullptr, CallFunc::create([&] { ++calls; }), nullptr}));
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    // Both sequences, the one with a single callback and the empty one, are done after one frame.
    EXPECT_EQ(framesUntilIdle(node), 1);
    EXPECT_EQ(calls, 1);
    // A negative duration is clamped to zero instead of being refused.
    EXPECT_EQ(MoveBy::create(-1, Vec2(1, 0))->getDuration(), 0.0f);
    EXPECT_EQ(Sequence::create({MoveBy::create(0.5f, Vec2()), nullptr})->reverse()->getDuration(), 0.5f);
    PointArray* p = PointArray::create();
    // An index past the end, here in an empty array, yields a zero vector.
    EXPECT_EQ(p->getControlPointAtIndex(3), Vec2());
}

// Hundreds of nodes gaining and losing actions in waves (the index grows, erases and reuses its
// slots, and new nodes may land on the addresses of freed ones): every node moves by its own
// action only, and one stopped early stays where it stopped.
TEST_F(ActionLifetime, ManyNodesComingAndGoingKeepTheirOwnActions) {
    std::vector<Node*> nodes;
    auto spawn = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Node* n = Node::create();
            scene->addChild(n);
            n->runAction(MoveBy::create(1.0f, Vec2((float)(nodes.size() + 1), 0)));
            nodes.push_back(n);
        }
    };
    spawn(300);
    tick(10);
    // Every third node leaves, every other one of the rest stops.
    std::vector<Node*> kept;
    std::vector<float> stoppedAt(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i % 3 == 0) {
            nodes[i]->removeFromParent();
            continue;
        }
        if (i % 2 == 0) {
            nodes[i]->stopAllActions();
            stoppedAt[i] = nodes[i]->getPositionX();
        }
        kept.push_back(nodes[i]);
    }
    const size_t firstWave = nodes.size();
    AutoreleasePool::drain();
    spawn(300);
    tick(70);
    size_t k = 0;
    for (size_t i = 0; i < firstWave; ++i) {
        if (i % 3 == 0) continue;
        Node* n = kept[k++];
        SCOPED_TRACE(i);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        if (stoppedAt[i] >= 0) {
            EXPECT_EQ(n->getPositionX(), stoppedAt[i]);
            EXPECT_LT(n->getPositionX(), (float)(i + 1));
        } else {
            EXPECT_FLOAT_EQ(n->getPositionX(), (float)(i + 1));
        }
    }
    for (size_t i = firstWave; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(nodes[i]->getPositionX(), (float)(i + 1));
    }
}

// An action kept by its owner and run again, stopped midway or after it ended, starts afresh:
// it moves frame for frame as a new one does.
TEST_F(ActionLifetime, AKeptSequenceRunAgainMovesAsANewOne) {
    Node* fresh = Node::create();
    scene->addChild(fresh);
    auto make = [] { return Sequence::create({MoveBy::create(0.25f, Vec2(0, 60)), Hide::create()}); };
    Action* kept = make();
    kept->retain();
    for (int stopAfter : {7, 1, 0, 20}) {
        SCOPED_TRACE(stopAfter);
        for (Node* n : {node, fresh}) {
            n->stopAllActions();
            n->setPosition(0, 80);
            n->setVisible(true);
        }
        node->runAction(kept);
        fresh->runAction(make());
        for (int f = 0; f < 20; ++f) {
            if (f == stopAfter) break;
            tick();
            ASSERT_EQ(node->getPositionY(), fresh->getPositionY()) << "frame " << f;
            ASSERT_EQ(node->isVisible(), fresh->isVisible()) << "frame " << f;
        }
    }
    EXPECT_FALSE(node->isVisible());
    kept->release();
}

// Running an action again on a node that runs only it (Node::rerunAction), against
// stopping everything and running it anew: the same frames, whatever else ran on the node.
TEST_F(ActionLifetime, ARerunActsAsStopAllAndRun) {
    Node* plain = Node::create();
    scene->addChild(plain);
    auto rise = [] { return Sequence::create({MoveBy::create(0.25f, Vec2(0, 60)), Hide::create()}); };
    Action* mine = rise();
    Action* theirs = rise();
    mine->retain();
    theirs->retain();
    struct Case {
        const char* what;
        int framesBefore;  // frames the first run has taken when the rerun comes
        bool other;        // another action runs on the node too
    };
    const Case cases[] = {{"midway", 6, false},
                          {"at once", 0, false},
                          {"after the end", 30, false},
                          {"beside another", 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->stopAllActions();
        plain->stopAllActions();
        for (Node* n : {node, plain}) {
            n->setPosition(0, 80);
            n->setVisible(true);
        }
        node->runAction(mine);
        plain->runAction(theirs);
        if (c.other) {
            node->runAction(RotateBy::create(2, 90));
            plain->runAction(RotateBy::create(2, 90));
        }
        tick(c.framesBefore);
        for (Node* n : {node, plain}) {
            n->setPosition(0, 80);
            n->setVisible(true);
        }
        node->rerunAction(mine);
        plain->stopAllActions();
        plain->runAction(theirs);
        EXPECT_EQ(node->getNumberOfRunningActions(), plain->getNumberOfRunningActions());
        for (int f = 0; f < 20; ++f) {
            tick();
            ASSERT_EQ(node->getPositionY(), plain->getPositionY()) << "frame " << f;
            ASSERT_EQ(node->isVisible(), plain->isVisible()) << "frame " << f;
            ASSERT_EQ(node->getRotation(), plain->getRotation()) << "frame " << f;
        }
    }
    mine->release();
    theirs->release();
}

}  // namespace
