#include "progress/ProgressStore.h"

#include "app/JavaCall.h"
#include "base/Log.h"
#include "progress/CloudSync.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"

namespace {
const char* const kSaveFailedToast = "无法保存游戏进度，请检查存储空间";
}

void ProgressStore::loadingSaveData() {
    // A player whose progress cannot be kept is told, once, instead of losing it unawares.
    qv::UserDefault::setSaveFailureHandler([](const std::string& dir) {
        qv::log("progress: saves into %s keep failing", dir.c_str());
        JavaCall::androidToast(kSaveFailedToast);
    });
    CloudSync::install();
    loginUid = qv::UserDefault::getInstance()->getIntegerForKey("uid", 0);
    if (loginUid >= 0) DataManager::loadingLocalData();
}

void ProgressStore::savingHeroData() {
    qv::UserDefault* store = qv::UserDefault::getInstance();
    store->setIntegerForKey("HEROLV", heroLv);
    store->setIntegerForKey("HEROEXP", heroExp);
    store->setIntegerForKey("HEROXUEPING", heroXueping);
    store->setIntegerForKey("HEROJINBI", heroJinbi);
    store->setIntegerForKey("CAN_PLAYSOUND", canPlaySound);
}
