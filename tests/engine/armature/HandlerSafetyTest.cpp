// Event handlers that remove, release or replace armatures while events are being delivered.
#include "ArmatureFixture.h"

using namespace qv::armature;
using Lines = std::vector<std::string>;

TEST_F(ArmatureTest, HandlerRemovingItsArmatureEndsItsEvents) {
    Armature* a = hero();
    Armature* b = hero();
    record(a, "a");
    record(b, "b");
    a->getAnimation()->setSpeedScale(30);
    // The frame event of frame 0 removes the armature: no further frame or movement events.
    a->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string& n, int, int) {
        events.push_back("a frame " + n);
        bone->getArmature()->removeFromParent();
    });
    a->getAnimation()->play("attack_1");
    b->getAnimation()->play("one");
    ticks(3);
    EXPECT_EQ(events, (Lines{"a frame first", "b1 move 0 one", "b1 move 1 one"}));
}

TEST_F(ArmatureTest, HandlerReleasingTheLastReferenceIsSafe) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/hero.ExportJson"));
    qv::RefPtr<Armature> held = Armature::create("hero");
    scene->addChild(held.get());
    qv::Director::getInstance()->tick();  // drain the autorelease pool: the scene and `held` own it
    int calls = 0;
    held->getAnimation()->setMovementEventCallFunc(
        [&](Armature* arm, MovementEventType t, const std::string&) {
            ++calls;
            if (t == START) {
                arm->removeFromParent();
                held.reset();  // the last outside reference
            }
        });
    held->getAnimation()->play("one");  // START and COMPLETE in the same step
    ticks(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(held);
}

TEST_F(ArmatureTest, HandlerDestroyingALaterArmatureSkipsIt) {
    Armature* a = hero();
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/hero.ExportJson"));
    qv::RefPtr<Armature> victim = Armature::create("hero");
    scene->addChild(victim.get());
    qv::Director::getInstance()->tick();
    record(victim.get(), "v");
    a->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType, const std::string&) {
        if (victim) {
            victim->removeFromParent();
            victim.reset();  // destroyed while the phase is walking the armatures
        }
    });
    victim->getAnimation()->play("one");
    a->getAnimation()->play("one");
    ticks(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureTest, HandlerCreatingArmaturesStartsThemNextFrame) {
    Armature* a = hero();
    Armature* made = nullptr;
    a->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string&) {
        if (t != START || made) return;
        made = Armature::create("hero");
        scene->addChild(made);
        record(made, "n");
        made->getAnimation()->play("one");
    });
    a->getAnimation()->play("walk");
    ticks(1);
    EXPECT_TRUE(events.empty());
    ticks(1);
    EXPECT_EQ(events, (Lines{"n2 move 0 one", "n2 move 1 one"}));
}

TEST_F(ArmatureTest, HandlerStoppingOrReplacingTheCallbackIsSafe) {
    Armature* a = hero();
    auto* anim = a->getAnimation();
    int frames = 0;
    anim->setSpeedScale(30);
    anim->setFrameEventCallFunc([&](Bone*, const std::string&, int, int) {
        ++frames;
        anim->setFrameEventCallFunc(nullptr);  // destroys the running handler's stored copy
        anim->stop();
    });
    anim->play("attack_1");
    ticks(3);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(anim->isPlaying());
}
