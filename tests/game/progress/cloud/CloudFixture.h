// A fresh game state for each cloud-save test: an empty data folder, progress variables at their
// program defaults, a recording host activity, default HTTP limits.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/FileUtils.h"
#include "hostcall/HostBridge.h"
#include "hostcall/RecordingHostActivity.h"
#include "director/TaskQueue.h"
#include "net/HttpClient.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qv::HttpClient::getInstance()->drain();
        qv::TaskQueue::clear();
        qv::UserDefault::setDataDirectory(dir.path());
        testsupport::useShippedCampaignShape();
        // The toasts' texts come from the pack's text table.
        previousAssets = qv::FileUtils::getAssetRoot();
        qv::FileUtils::setAssetRoot(testsupport::assetPack());
        resetProgressData();
        resetNetworkHelper();
        qv::HttpClient::getInstance()->setTimeouts(5, 15);
        setHostActivity(&host);
    }
    void TearDown() override {
        qv::HttpClient::getInstance()->drain();
        qv::TaskQueue::clear();
        qv::HttpClient::getInstance()->setTimeouts(5, 15);
        setHostActivity(nullptr);
        resetProgressData();
        resetNetworkHelper();
        qv::FileUtils::setAssetRoot(previousAssets);
    }
    // The host gives this address; loading step 29 reads it.
    void useCloud(const std::string& url) {
        host.baseUrl = url;
        NetworkHelper::initBaseUrl();
    }
    static qv::UserDefault* store() { return qv::UserDefault::getInstance(); }

    testsupport::TempDir dir;
    RecordingHostActivity host;
    std::string previousAssets;
};

inline const char* const kFetchFailedToast = "获取游戏数据失败，请检查网络后重试";
