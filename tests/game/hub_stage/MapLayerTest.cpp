// The stage selection on its own: what it shows for the stored progress, its focus graph, the
// motorbike choice and the start of the fight.
#include "fight/FightGlobals.h"
#include "game/hub_stage/StageFixture.h"
#include "hub/stage/MapLayer.h"
#include "progress/DataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

namespace {

class MapLayerTest : public StageFixture {
protected:
    // A new stage selection for `passed` cleared tasks, slid in.
    MapLayer* open(int passed, int scene = -1, int task = -1) {
        if (layer) layer->removeFromParent();
        passedLevel = passed;
        flashScene = scene;
        currentLevel = task;
        layer = show(MapLayer::create(), 3);
        frames(15);
        return layer;
    }
    qv::ui::Widget* w(const std::string& name) const { return widget(layer->getRootWidget(), name); }
    std::string focus() const { return layer->getFocusName(); }

    MapLayer* layer = nullptr;
};

TEST_F(MapLayerTest, ShowsTheTasksTheStoredProgressOpens) {
    const struct {
        const char* what;
        int passed, scene, task;
        int shownScene, shownTask, open;  // open: task buttons with touch on
        bool marker;
    } cases[] = {
        {"fresh progress", 0, -1, -1, 0, 0, 1, true},
        {"eight cleared", 8, -1, -1, 1, 2, 3, true},
        {"all cleared", 36, -1, -1, 5, 0, 6, true},
        {"a locked scene shown with the arrows", 8, 3, 0, 3, 0, 0, false},
        {"an earlier scene: all six open", 8, 0, 4, 0, 4, 6, true},
        {"negative stored progress", -7, -1, -1, 0, 0, 1, true},
        {"stored progress past the campaign", 99, -1, -1, 5, 0, 6, true},
    };
    for (const auto& c : cases) {
        open(c.passed, c.scene, c.task);
        EXPECT_EQ(flashScene, c.shownScene) << c.what;
        EXPECT_EQ(currentLevel, c.shownTask) << c.what;
        int open = 0;
        for (int k = 0; k < 6; ++k) {
            qv::ui::Widget* b = layer->getTaskButton(k);
            ASSERT_NE(b, nullptr);
            if (b->isTouchEnabled()) ++open;
            const std::string img = static_cast<qv::ui::Button*>(b)->getNormalFile();
            EXPECT_EQ(
                img, b->isTouchEnabled() ? "ui_zhucaidan_zhandou_yuandi.png" : "ui_zhucaidan_zhandou_suo.png")
                << c.what << " task " << k;
        }
        EXPECT_EQ(open, c.open) << c.what;
        EXPECT_EQ(layer->isSceneLocked(), c.open == 0) << c.what;
        auto* title = static_cast<qv::ui::ImageView*>(w("Image_Biaoti"));
        EXPECT_EQ(title->getFileName(), "ui_zhucaidan_zhandou_zi" + std::to_string(c.shownScene + 1) + ".png")
            << c.what;
        qv::ui::Widget* marker = w("Image_TUbiao");
        EXPECT_EQ(marker->isVisible(), c.marker) << c.what;
        if (c.marker) {
            // Over the selected task, bobbing at most 10 up.
            const qv::Vec2 task = layer->getTaskButton(c.shownTask)->getPosition();
            EXPECT_NEAR(marker->getPositionX(), task.x + 10, 0.01f) << c.what;
            EXPECT_GE(marker->getPositionY(), task.y + 40 - 0.01f) << c.what;
            EXPECT_LE(marker->getPositionY(), task.y + 50 + 0.01f) << c.what;
        }
    }
}

TEST_F(MapLayerTest, FocusGraph) {
    // Eight cleared tasks: scene 2 (index 1) shows tasks 1-3 open, task 3 selected.
    const struct {
        int scene;  // shown scene (1 is open up to task index 2, 3 is locked)
        const char* from;
        int key;
        const char* to;  // "" : the focus was handed to the hub
        bool kept;       // the key stopped here
    } cases[] = {
        {1, "Image_Biaoti", kc::DOWN_ARROW, "Button_Guanka3", true},
        {1, "Image_Biaoti", kc::DPAD_DOWN, "Button_Guanka3", true},
        {1, "Image_Biaoti", kc::UP_ARROW, "", false},
        {1, "Image_Biaoti", kc::LEFT_ARROW, "Image_Biaoti", true},
        {1, "Image_Biaoti", kc::RIGHT_ARROW, "Image_Biaoti", true},
        {3, "Image_Biaoti", kc::DOWN_ARROW, "Button_Kaishi", true},
        {1, "Button_Guanka3", kc::LEFT_ARROW, "Button_Guanka2", true},
        {1, "Button_Guanka2", kc::DPAD_RIGHT, "Button_Guanka3", true},
        {1, "Button_Guanka3", kc::RIGHT_ARROW, "Button_Guanka3", true},  // task 4 is locked
        {1, "Button_Guanka1", kc::LEFT_ARROW, "Button_Guanka1", true},
        {1, "Button_Guanka3", kc::UP_ARROW, "Image_Biaoti", true},
        {1, "Button_Guanka3", kc::DOWN_ARROW, "Button_Kaishi", true},
        {1, "Button_Che1", kc::LEFT_ARROW, "Button_Che1", true},
        {1, "Button_Che1", kc::RIGHT_ARROW, "Button_Che2", true},
        {1, "Button_Che2", kc::LEFT_ARROW, "Button_Che1", true},
        {1, "Button_Che2", kc::RIGHT_ARROW, "Button_Che3", true},
        {1, "Button_Che3", kc::RIGHT_ARROW, "Button_Kaishi", true},
        {1, "Button_Kaishi", kc::LEFT_ARROW, "Button_Che3", true},
        {1, "Button_Kaishi", kc::RIGHT_ARROW, "Button_Kaishi", true},
        {1, "Button_Che2", kc::UP_ARROW, "Button_Guanka3", true},
        {1, "Button_Kaishi", kc::DPAD_UP, "Button_Guanka3", true},
        {3, "Button_Kaishi", kc::UP_ARROW, "Image_Biaoti", true},
        {3, "Button_Che1", kc::UP_ARROW, "Image_Biaoti", true},
        {1, "Button_Che1", kc::DOWN_ARROW, "", false},
        {1, "Button_Kaishi", kc::DOWN_ARROW, "", false},
        {1, "Button_Kaishi", kc::BACK, "Button_Kaishi", false},  // Back belongs to the hub
        {1, "", kc::LEFT_ARROW, "", false},                      // nothing focused: the hub's
        {1, "", kc::DPAD_CENTER, "", false},
    };
    for (const auto& c : cases) {
        open(8, c.scene, 2);
        layer->requestFocusView(*c.from ? w(c.from) : nullptr);
        const bool kept = release(c.key);
        EXPECT_EQ(focus(), c.to) << "scene " << c.scene << ": " << c.from << " key " << c.key;
        EXPECT_EQ(kept, c.kept) << "scene " << c.scene << ": " << c.from << " key " << c.key;
    }
}

TEST_F(MapLayerTest, KeysSelectAsTouchesDo) {
    open(8);
    layer->requestFocusView(w("Button_Guanka3"));
    release(kc::LEFT_ARROW);  // moving along the row selects the task
    EXPECT_EQ(currentLevel, 1);
    layer->requestFocusView(w("Image_Biaoti"));
    release(kc::LEFT_ARROW);  // the title's Left is the left arrow
    EXPECT_EQ(flashScene, 0);
    EXPECT_EQ(layer->getTaskButton(5)->isTouchEnabled(), true);
    release(kc::LEFT_ARROW);  // wraps from the first scene to the last
    EXPECT_EQ(flashScene, 5);
    EXPECT_TRUE(layer->isSceneLocked());
    EXPECT_FALSE(w("Image_TUbiao")->isVisible());
    release(kc::RIGHT_ARROW);
    EXPECT_EQ(flashScene, 0);
    // A touch on a locked task does nothing: scene 2's task 5.
    release(kc::RIGHT_ARROW);
    EXPECT_EQ(flashScene, 1);
    const int before = currentLevel;
    tap(layer->getTaskButton(4));
    EXPECT_EQ(currentLevel, before);
    tap(layer->getTaskButton(0));
    EXPECT_EQ(currentLevel, 0);
}

TEST_F(MapLayerTest, MotorbikeChoice) {
    open(0);
    qv::ui::Widget* equipped = w("Image_Zhuangbei");
    // The badge marks the chosen bike from just above it, clear of every bike picture and of the
    // task labels, so "已装备" never covers a bike.
    auto on = [&](const char* name) {
        const qv::Rect badge = equipped->getBoundingBox(), bike = w(name)->getBoundingBox();
        for (const char* other : {"Button_Che1", "Button_Che2", "Button_Che3", "Label_Guanka1",
                                  "Label_Guanka2", "Label_Guanka3", "Label_Guanka4"})
            if (badge.intersectsRect(w(other)->getBoundingBox())) return false;
        return badge.getMinY() >= bike.getMaxY() && badge.getMinX() < bike.getMaxX() &&
               badge.getMaxX() > bike.getMinX();
    };
    EXPECT_EQ(layer->getChosenMoto(), 0);
    EXPECT_TRUE(on("Button_Che1"));
    // Not activated: one touch on the second activates both and rides the third (an offer).
    tap(w("Button_Che2"));
    EXPECT_EQ(DataManager::getMotoJihuo(1), 1);
    EXPECT_EQ(DataManager::getMotoJihuo(2), 1);
    EXPECT_EQ(layer->getChosenMoto(), 2);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("MOTO_TYPE", -1), 2);
    EXPECT_TRUE(on("Button_Che3"));
    EXPECT_EQ(static_cast<qv::ui::Button*>(w("Button_Che2"))->getNormalFile(),
              "ui_zhucaidan_zhandou_che2a.png");
    // Activated: the choice is what was pressed, by touch or by OK.
    layer->requestFocusView(w("Button_Che2"));
    release(kc::DPAD_CENTER);
    EXPECT_EQ(layer->getChosenMoto(), 1);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("MOTO_TYPE", -1), 1);
    EXPECT_TRUE(on("Button_Che2"));
    tap(w("Button_Che1"));
    EXPECT_EQ(layer->getChosenMoto(), 0);
}

TEST_F(MapLayerTest, AnActivationElsewhereShowsAtOnce) {
    open(0);
    DataManager::setMotoJihuo(2);
    frames(1);
    EXPECT_EQ(static_cast<qv::ui::Button*>(w("Button_Che3"))->getNormalFile(),
              "ui_zhucaidan_zhandou_che3a.png");
    EXPECT_EQ(static_cast<qv::ui::Button*>(w("Button_Che2"))->getNormalFile(), "ui_zhucaidan_che_suo.png");
}

class MapLayerFightTest : public MapLayerTest {
protected:
    void SetUp() override {
        MapLayerTest::SetUp();
        preloadAll();
    }
    std::string running() const {
        qv::Scene* s = qv::Director::getInstance()->getRunningScene();
        return s ? s->getName() : "";
    }
};

TEST_F(MapLayerFightTest, OkStartsTheNextTaskAfterAWonFight) {
    // Task 3 of scene 1 was just won for the first time: the fight opened task 4, moved the
    // choice on by one and marked the way back.
    passedLevel = 3;
    flashScene = 0;
    currentLevel = 2 + 1;
    fromFightScene = 1;
    layer = show(MapLayer::create(), 3);
    EXPECT_EQ(focus(), "Button_Kaishi");
    EXPECT_EQ(fromFightScene, 0);  // a one-shot flag: the stage selection took it
    frames(15);
    EXPECT_TRUE(release(kc::DPAD_CENTER));
    EXPECT_TRUE(release(kc::ENTER));  // a second start in the same frame builds nothing
    EXPECT_TRUE(layer->isStarting());
    frames(1);
    EXPECT_EQ(countLog("toFightScene sid=0 ,tid=3"), 1);
    EXPECT_EQ(countLog("toFightScene"), 1);
    EXPECT_EQ(sceneid, 0);
    EXPECT_EQ(taskid, 3);
    EXPECT_NE(pFightScene, nullptr);
}

TEST_F(MapLayerFightTest, StartOnALockedSceneStartsTheHighestOpenTask) {
    open(8, 4, 3);
    ASSERT_TRUE(layer->isSceneLocked());
    tap(w("Button_Kaishi"));
    frames(1);
    EXPECT_EQ(sceneid, 1);
    EXPECT_EQ(taskid, 2);
    EXPECT_EQ(flashScene, 1);
    EXPECT_EQ(currentLevel, 2);
}

}  // namespace
