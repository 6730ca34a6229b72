// A fresh preference store in a temporary folder and fresh progress and configuration tables.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/ConfigData.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        qv::UserDefault::setDataDirectory(dir_);
        resetConfigData();
        testsupport::useShippedCampaignShape();
        resetProgressData();
    }
    void TearDown() override {
        qv::UserDefault::setDataDirectory("");
        std::filesystem::remove_all(dir_);
        resetConfigData();
        resetProgressData();
    }
    static int storedInt(const std::string& key, int def = -12345) {
        return qv::UserDefault::getInstance()->getIntegerForKey(key, def);
    }
    static void storeInt(const std::string& key, int v) {
        qv::UserDefault::getInstance()->setIntegerForKey(key, v);
    }
    // The store as a fresh start of the program would see it.
    void reopenStore() { qv::UserDefault::setDataDirectory(dir_); }

    std::string dir_;
};
