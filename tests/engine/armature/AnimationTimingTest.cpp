// When frame events and movement events arrive, relative to engine frames and to each other.
#include "ArmatureFixture.h"

using namespace qv::armature;
using Lines = std::vector<std::string>;

TEST_F(ArmatureTest, OneShotMovementDeliversStartFramesAndCompleteInOrder) {
    Armature* a = hero();
    record(a);
    a->getAnimation()->play("attack_1");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack_1");
    ticks(1);
    // Frame 0 is reached in the first step; its frame event comes before the start event.
    EXPECT_EQ(events, (Lines{"1 frame first 0 0 @body", "1 move 0 attack_1"}));
    events.clear();
    ticks(29);
    // Frame f is reached in engine frame f + 1; the last frame's event precedes COMPLETE.
    EXPECT_EQ(events, (Lines{"11 frame attack-1 10 10 @moto_14", "12 frame attack-1b 11 11 @moto_14",
                             "30 frame last 29 29 @body", "30 move 1 attack_1"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 29);
    events.clear();
    ticks(20);
    EXPECT_TRUE(events.empty()) << "a finished movement stays on its last frame, silent";
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 29);
}

TEST_F(ArmatureTest, SpeedChangesHowManyEngineFramesAMovementLasts) {
    struct Case {
        const char* movement;
        float speed;
        int completeTick;
    } cases[] = {
        {"attack_1", 1, 30}, {"attack_1", 2, 15}, {"attack_1", 0.5f, 60},
        {"attack_1", 3, 10}, {"fast", 1, 15},                          // the movement's own speed 2
        {"fast", 0.5f, 30},  {"one", 1, 1},       {"blended", 1, 14},  // a blend of 4 frames comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.movement << " at " << c.speed);
        Armature* a = hero();
        events.clear();
        tick_ = 0;
        record(a);
        a->getAnimation()->setSpeedScale(c.speed);
        a->getAnimation()->play(c.movement);
        int completedAt = -1;
        a->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string&) {
            if (t == COMPLETE) completedAt = tick_;
        });
        ticks(100);
        EXPECT_EQ(completedAt, c.completeTick);
        a->removeFromParent();
    }
}

TEST_F(ArmatureTest, HighSpeedDeliversEveryPassedFrameEventWithOriginAndCurrentFrame) {
    Armature* a = hero();
    record(a);
    a->getAnimation()->setSpeedScale(3);
    a->getAnimation()->play("attack_1");
    ticks(4);
    // Step 4 covers frames 9..11: two events in one engine frame, in frame order.
    EXPECT_EQ(events, (Lines{"1 frame first 0 2 @body", "1 move 0 attack_1",
                             "4 frame attack-1 10 11 @moto_14", "4 frame attack-1b 11 11 @moto_14"}));
}

TEST_F(ArmatureTest, FractionalSpeedAccumulates) {
    Armature* a = hero();
    record(a);
    a->getAnimation()->setSpeedScale(0.25f);
    a->getAnimation()->play("attack_1");
    ticks(44);
    // Frame 10 is reached after (10 + 1) / 0.25 engine frames.
    EXPECT_EQ(events.back(), "44 frame attack-1 10 10 @moto_14");
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 10);
}

TEST_F(ArmatureTest, LoopingMovementReportsEachWrapAndRepeatsItsEvents) {
    Armature* a = hero();
    record(a);
    a->getAnimation()->play("walk");
    ticks(31);
    EXPECT_EQ(events,
              (Lines{"1 move 0 walk", "4 frame step 3 3 @body", "11 move 2 walk", "14 frame step 3 3 @body",
                     "21 move 2 walk", "24 frame step 3 3 @body", "31 move 2 walk"}));
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // The loop setting can be overridden: played once, the same movement completes.
    events.clear();
    a->getAnimation()->play("walk", -1, 0);
    ticks(10);
    EXPECT_EQ(events.back(), "41 move 1 walk");
}

TEST_F(ArmatureTest, PlayFromAHandlerStartsInTheNextStepAndDropsTheOldMovementsLeftovers) {
    Armature* a = hero();
    record(a);
    auto* anim = a->getAnimation();
    // At speed 30 one step reaches frames 0..29 of attack_1: "first" switches to "walk", so
    // "attack-1", "last" and the COMPLETE of attack_1 must not arrive.
    anim->setSpeedScale(30);
    anim->setFrameEventCallFunc([&](Bone*, const std::string& n, int, int) {
        events.push_back(std::to_string(tick_) + " frame " + n);
        if (n == "first") {
            anim->setSpeedScale(1);
            anim->play("walk");
        }
    });
    anim->play("attack_1");
    ticks(2);
    EXPECT_EQ(events, (Lines{"1 frame first", "1 move 0 attack_1", "2 move 0 walk"}));
    EXPECT_EQ(anim->getCurrentMovementID(), "walk");
}

TEST_F(ArmatureTest, PlayBeforeThePhaseStartsInTheSameEngineFrame) {
    Armature* a = hero();
    record(a);
    // Scheduled before the animation phase (as a game's per-frame update is).
    a->scheduleOnce([&](float) { a->getAnimation()->play("one"); }, 0, "go");
    ticks(1);
    EXPECT_EQ(events, (Lines{"1 move 0 one", "1 move 1 one"}));
}

TEST_F(ArmatureTest, PauseAndResumeHoldAndContinueTheFrames) {
    Armature* a = hero();
    record(a);
    auto* anim = a->getAnimation();
    anim->play("attack_1");
    ticks(5);
    anim->pause();
    EXPECT_TRUE(anim->isPaused());
    EXPECT_FALSE(anim->isPlaying());
    ticks(20);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 4);
    anim->resume();
    ticks(6);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 10);
    EXPECT_EQ(events.back(), "31 frame attack-1 10 10 @moto_14");
    // A node pause (as a paused fight does to its actors) holds the animation too.
    a->pause();
    ticks(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 10);
    a->resume();
    ticks(1);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 11);
    // stop() keeps the pose and ends the events.
    anim->stop();
    events.clear();
    ticks(30);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ArmatureTest, PlayByNameAndByIndexAndUnknownMovementsDoNothing) {
    Armature* a = hero();
    auto* anim = a->getAnimation();
    EXPECT_EQ(anim->getMovementCount(), 6);
    anim->playWithIndex(1);
    EXPECT_EQ(anim->getCurrentMovementID(), "attack_1");
    ticks(3);
    anim->play("no_such_movement");
    anim->play("no_such_movement");
    anim->playWithIndex(6);
    anim->playWithIndex(-1);
    EXPECT_EQ(anim->getCurrentMovementID(), "attack_1");
    EXPECT_EQ(anim->getCurrentFrameIndex(), 2);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(countLog("no movement \"no_such_movement\""), 1);
    anim->play("walk");
    EXPECT_EQ(anim->getCurrentMovementID(), "walk");
}

TEST_F(ArmatureTest, ArmaturesOutsideTheRunningSceneDoNotAdvance) {
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/hero.ExportJson"));
    qv::RefPtr<Armature> a = Armature::create("hero");
    record(a.get());
    a->getAnimation()->play("one");
    ticks(3);
    EXPECT_TRUE(events.empty());
    scene->addChild(a.get());
    ticks(1);
    EXPECT_EQ(events, (Lines{"4 move 0 one", "4 move 1 one"}));
}

TEST_F(ArmatureTest, AnimationsStillRunAfterTheDirectorIsReset) {
    qv::Director::reset();
    scene = qv::Scene::create();
    qv::Director::getInstance()->runWithScene(scene);
    Armature* a = hero();
    record(a);
    a->getAnimation()->play("one");
    ticks(1);
    EXPECT_EQ(events.size(), 2u);
}
