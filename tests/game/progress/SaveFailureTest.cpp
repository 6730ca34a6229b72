// A store that can no longer be saved is told to the player once, as a toast, while play goes on.
#include <filesystem>

#include "ProgressFixture.h"
#include "base/FileUtils.h"
#include "hostcall/HostBridge.h"
#include "hostcall/RecordingHostActivity.h"
#include "progress/ProgressStore.h"
#include "support/TestSupport.h"

class SaveFailure : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        setHostActivity(&host);
        // The toast's text comes from the pack's text table.
        previousAssets_ = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(testsupport::assetPack());
    }
    void TearDown() override {
        setHostActivity(nullptr);
        qv::UserDefault::setSaveFailureHandler(nullptr);
        std::filesystem::create_directories(dir_);
        qv::FileUtils::setAssetRoot(previousAssets_);
        ProgressTest::TearDown();
    }
    RecordingHostActivity host;
    std::string previousAssets_;
};

TEST_F(SaveFailure, SavesThatKeepFailingShowOneToast) {
    ProgressStore::loadingSaveData();
    DataManager::setHeroJinbi(10);
    EXPECT_TRUE(host.toasts().empty());

    std::filesystem::remove_all(dir_);  // the data folder is gone (a removed card, say)
    for (int i = 0; i < 6; ++i) DataManager::setHeroJinbi(20 + i);
    ASSERT_EQ(host.toasts().size(), 1u);
    EXPECT_EQ(host.toasts()[0], "无法保存游戏进度，请检查存储空间");
    EXPECT_EQ(DataManager::getHeroJinbi(), 25) << "play goes on";
}
