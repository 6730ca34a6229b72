// The stage selection offers the scenes the content has: with a seventh scene, the title's arrows
// reach it (and wrap round after it), and it opens once the sixth is cleared.
#include "config/ConfigLoader.h"
#include "game/hub_stage/StageFixture.h"
#include "hub/stage/MapLayer.h"
#include "ui/Text.h"

namespace {

class SevenScenesStage : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        qv::FileUtils::setAssetRoot(testsupport::sevenSceneAssets());
        resetConfigData();
        ConfigLoader::loadingAll();
    }
};

TEST_F(SevenScenesStage, TheArrowsOfferSevenScenesAndTheSeventhOpensAfterTheSixth) {
    ASSERT_EQ(campaignScenes(), 7);
    passedLevel = 36;
    flashScene = -1;
    currentLevel = -1;
    MapLayer* layer = show(MapLayer::create(), 3);
    frames(15);
    // All 36 of the first six cleared: the seventh scene's first task is shown, open.
    EXPECT_EQ(flashScene, 6);
    EXPECT_EQ(currentLevel, 0);
    EXPECT_FALSE(layer->isSceneLocked());
    EXPECT_TRUE(layer->getTaskButton(0)->isTouchEnabled());
    EXPECT_FALSE(layer->getTaskButton(1)->isTouchEnabled());
    auto* label = dynamic_cast<qv::ui::Text*>(widget(layer->getRootWidget(), "Label_Guanka1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "7-1");

    // Right on the title goes round all seven.
    layer->requestFocusView(widget(layer->getRootWidget(), "Image_Biaoti"));
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        release(qv::KeyCode::RIGHT_ARROW);
        frames(2);
        seen.push_back(flashScene);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Left from the first scene is the seventh.
    release(qv::KeyCode::RIGHT_ARROW);
    frames(2);
    ASSERT_EQ(flashScene, 0);
    release(qv::KeyCode::LEFT_ARROW);
    frames(2);
    EXPECT_EQ(flashScene, 6);
}

}  // namespace
