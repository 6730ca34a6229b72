// Loading animation files, building armatures from them, and what an armature draws.
#include "ArmatureFixture.h"

using namespace qv::armature;

TEST_F(ArmatureTest, FileRegistersByTheNameInsideItOrItsStem) {
    auto* m = ArmatureDataManager::getInstance();
    assets.write("armature/ui_star.ExportJson",
                 R"({"contentSize": {"width": 40, "height": 30}, "movements": [{"name": "shine"}]})");
    EXPECT_TRUE(m->addArmatureFileInfo("armature/hero.ExportJson"));
    EXPECT_TRUE(m->addArmatureFileInfo("armature/ui_star.ExportJson"));
    ASSERT_NE(m->getArmatureData("hero"), nullptr);
    ASSERT_NE(m->getArmatureData("ui_star"), nullptr);
    EXPECT_EQ(m->getArmatureData("ui_star")->contentSize, qv::Size(40, 30));
    // The sheet the file names is in the frame cache now.
    EXPECT_NE(qv::SpriteFrameCache::getInstance()->getSpriteFrameByName("c.png"), nullptr);
    m->removeArmatureFileInfo("armature/ui_star.ExportJson");
    EXPECT_EQ(m->getArmatureData("ui_star"), nullptr);
    EXPECT_NE(m->getArmatureData("hero"), nullptr);
}

TEST_F(ArmatureTest, ThreeFileFormAddsTheSheetThenTheAnimation) {
    assets.write("armature/beginner0.plist", kSheetPlist);
    std::vector<uint8_t> px(16 * 16 * 4, 200);
    ASSERT_TRUE(qv::writePng(assets.path() + "/armature/beginner0.png", 16, 16, px.data()));
    assets.write("armature/beginner.ExportJson",
                 R"({"contentSize": [16, 8], "bones": [{"name": "b", "displays": ["c.png"]}],
                     "movements": [{"name": "go", "duration": 2}]})");
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/beginner0.png", "armature/beginner0.plist", "armature/beginner.ExportJson"));
    Armature* a = Armature::create("beginner");
    scene->addChild(a);
    ASSERT_NE(a->getBone("b"), nullptr);
    EXPECT_NE(a->getBone("b")->getDisplayRenderNode(), nullptr);
    render();
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].texture, "armature/beginner0.png");
}

TEST_F(ArmatureTest, BadFilesAreLoggedOnceAndBuildEmptyArmatures) {
    struct Case {
        const char* file;
        const char* contents;  // null: no file
        const char* reason;
    } cases[] = {
        {"armature/missing.ExportJson", nullptr, "missing"},
        {"armature/broken.ExportJson", "{\"bones\": [", "not valid JSON"},
        {"armature/list.ExportJson", "[1, 2]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.contents) assets.write(c.file, c.contents);
        auto* m = ArmatureDataManager::getInstance();
        EXPECT_FALSE(m->addArmatureFileInfo(c.file));
        EXPECT_FALSE(m->addArmatureFileInfo(c.file));
        EXPECT_EQ(countLog(c.file), 1);
        EXPECT_EQ(countLog(c.reason), 1);
        std::string name = std::string(c.file).substr(9);
        name = name.substr(0, name.find('.'));
        Armature* a = Armature::create(name);
        ASSERT_NE(a, nullptr);
        scene->addChild(a);
        EXPECT_EQ(a->getAnimation()->getMovementCount(), 0);
        EXPECT_TRUE(a->getBones().empty());
        EXPECT_EQ(a->getBone("moto_1"), nullptr);
        a->getAnimation()->play("walk");
        a->getAnimation()->playWithIndex(0);
        EXPECT_FALSE(a->getAnimation()->isPlaying());
        ticks(2);
        render();
        EXPECT_TRUE(renderer.quads.empty());
    }
}

TEST_F(ArmatureTest, OddFieldsTakeDefaultsInsteadOfFailing) {
    // Wrong types, unknown bones and parents, a parent loop, events past nothing: still usable.
    assets.write("armature/odd.ExportJson", R"({
      "contentSize": "big", "bones": [
        {"name": "p", "parent": "q", "x": "1", "displays": [7, {"frame": "a.png"}], "display": 9},
        {"name": "q", "parent": "p"}, {"name": "p"}, {"nameless": true}, 5],
      "movements": [{"name": "m", "duration": -3, "speed": -1,
                     "frames": {"ghost": [{"frame": 1}], "p": [{"frame": "x"}, 3]},
                     "events": [{"frame": 4, "name": "e", "bone": "ghost"}]},
                    {"name": "m"}, {"duration": 5}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/odd.ExportJson"));
    Armature* a = Armature::create("odd");
    scene->addChild(a);
    EXPECT_EQ(a->getContentSize(), qv::Size(0, 0));
    EXPECT_EQ(a->getBones().size(), 2u);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 1);
    EXPECT_EQ(a->getArmatureData().movements[0].duration, 5);  // from its last event
    record(a);
    a->getAnimation()->setSpeedScale(1);
    a->getAnimation()->play("m");
    ticks(10);
    render();  // the parent loop was cut, so drawing ends
    EXPECT_EQ(countLog("own ancestor"), 1);
}

TEST_F(ArmatureTest, BonesDrawWithTheirWorldTransformInZOrder) {
    Armature* a = hero();
    EXPECT_EQ(a->getContentSize(), qv::Size(100, 80));
    render();
    ASSERT_EQ(renderer.quads.size(), 2u);
    // The bones' origin is the armature's position; body at y + 10, the blade 20 to its right.
    EXPECT_FLOAT_EQ(renderer.quads[0].midX(), 400);
    EXPECT_FLOAT_EQ(renderer.quads[0].midY(), 250);
    EXPECT_FLOAT_EQ(renderer.quads[1].midX(), 420);
    EXPECT_FLOAT_EQ(renderer.quads[1].midY(), 250);
    // A flipped armature mirrors its bones.
    a->setScaleX(-1);
    render();
    EXPECT_FLOAT_EQ(renderer.quads[1].midX(), 380);
    // The body's key frames move the child with it: walk frame 5 puts the body at x 5.
    a->setScaleX(1);
    a->getAnimation()->play("walk");
    ticks(6);
    render();
    EXPECT_NEAR(renderer.quads[0].midX(), 405, 1e-3);
    EXPECT_NEAR(renderer.quads[1].midX(), 425, 1e-3);
    // Opacity of the armature reaches the bones.
    a->setOpacity(128);
    render();
    EXPECT_EQ(renderer.quads[0].v[0].color.a, 128);
}

TEST_F(ArmatureTest, KeyFramesSwitchDisplayAndDrawOrder) {
    Armature* a = hero();
    Bone* blade = a->getBone("moto_14");
    a->getAnimation()->play("swap");
    ticks(1);
    EXPECT_EQ(blade->getDisplayIndex(), 0);
    ticks(10);  // frame 10: display 1 and z -1, so the blade is drawn under the body
    EXPECT_EQ(blade->getDisplayIndex(), 1);
    EXPECT_EQ(blade->getZOrder(), -1);
    render();
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.quads[0].midX(), 420);
    // A display chosen by the game stays until a key frame names another one.
    blade->changeDisplayWithIndex(0, true);
    ticks(5);
    EXPECT_EQ(blade->getDisplayIndex(), 0);
}

TEST_F(ArmatureTest, SkinsReplaceDisplaysAtAnIndex) {
    Armature* a = hero();
    Bone* blade = a->getBone("moto_14");
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->getArmature(), a);
    EXPECT_EQ(Skin::createWithSpriteFrameName("vantor_moto_20.png"), nullptr);
    Skin* wide = Skin::createWithSpriteFrameName("c.png");
    ASSERT_NE(wide, nullptr);
    // Index 3 grows the list; the new slot takes the placement of display 0.
    blade->addDisplay(wide, 3);
    EXPECT_EQ(blade->getDisplayCount(), 4);
    EXPECT_EQ(blade->getDisplayAt(2), nullptr);
    blade->changeDisplayWithIndex(3, true);
    EXPECT_EQ(blade->getDisplayRenderNode(), wide);
    render();
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.quads[1].width(), 16);  // c.png is 16 wide, a.png 8
    EXPECT_FLOAT_EQ(renderer.quads[1].midX(), 420);
    // Replacing the shown display shows the new one at once.
    Skin* other = Skin::createWithSpriteFrameName("b.png");
    blade->addDisplay(other, 3);
    EXPECT_EQ(blade->getDisplayRenderNode(), other);
    // -1 hides the bone; an index past the list changes nothing.
    blade->changeDisplayWithIndex(-1, true);
    render();
    EXPECT_EQ(renderer.quads.size(), 1u);
    blade->changeDisplayWithIndex(9, true);
    EXPECT_EQ(blade->getDisplayIndex(), -1);
    blade->addDisplay(nullptr, 0);
    blade->addDisplay(other, -2);
    EXPECT_EQ(blade->getDisplayCount(), 4);
}

TEST_F(ArmatureTest, BlendMovesFromTheCurrentPoseIntoTheFirstFrame) {
    Armature* a = hero();
    Bone* body = a->getBone("body");
    a->getAnimation()->play("walk");
    ticks(9);  // frame 8: body x 8
    EXPECT_NEAR(body->getPose().x, 8, 1e-4);
    a->getAnimation()->play("attack_1", 4);  // attack_1 leaves the body in its set-up pose (x 0)
    ticks(2);
    EXPECT_NEAR(body->getPose().x, 4, 1e-4);
    ticks(2);
    EXPECT_NEAR(body->getPose().x, 0, 1e-4);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);
}

TEST_F(ArmatureTest, ABoneHeldPastItsArmatureKeepsItsLastPose) {
    Armature* a = hero();
    a->getAnimation()->play("walk");
    ticks(6);  // walk frame 5: body at x 5
    Bone* blade = a->getBone("moto_14");
    blade->retain();
    const BonePose pose = blade->getPose();
    const int z = blade->getZOrder();
    a->removeFromParent();  // the scene held the last reference
    ticks(1);               // and the autorelease pool let go of it
    EXPECT_EQ(blade->getArmature(), nullptr);
    EXPECT_EQ(blade->getParentBone(), nullptr);
    EXPECT_FLOAT_EQ(blade->getPose().x, pose.x);
    EXPECT_FLOAT_EQ(blade->getPose().y, pose.y);
    EXPECT_EQ(blade->getZOrder(), z);
    // Without its parent the blade's own pose is all that places it.
    EXPECT_FLOAT_EQ(blade->getNodeToArmatureTransform().tx, 20);
    blade->release();
}
