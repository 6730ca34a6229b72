#include "progress/ProgressStore.h"

#include "app/JavaCall.h"
#include "base/Log.h"
#include "progress/CloudSync.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "progress/ProgressKeys.h"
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

namespace {
qv::UserDefault* store() { return qv::UserDefault::getInstance(); }
}  // namespace

void ProgressStore::loadingSoundSwitch() {
    // A switch: anything but 0 or 1 in the store plays as the nearer of the two.
    canPlaySound = progress::loadStored(*progress::findStoredKey(progress::kCanPlaySoundKey));
}

void ProgressStore::saveSoundSwitch() { store()->setIntegerForKey(progress::kCanPlaySoundKey, canPlaySound); }

void ProgressStore::saveHeroLv() { store()->setIntegerForKey("HEROLV", heroLv); }

void ProgressStore::saveHeroExpAndJinbi() {
    store()->setIntegerForKey("HEROEXP", heroExp);
    store()->setIntegerForKey("HEROJINBI", heroJinbi);
}

void ProgressStore::savePassedLevel() { store()->setIntegerForKey("PASSED_LEVEL", passedLevel); }

void ProgressStore::saveStartDate() {
    ProgressBatch batch;
    store()->setIntegerForKey("BFYEAR", bf_year);
    store()->setIntegerForKey("BFMONTH", bf_month);
    store()->setIntegerForKey("BFDAY", bf_day);
}

void ProgressStore::saveTutorialDone(int stage) {
    ProgressBatch batch;
    store()->setIntegerForKey("GUIDE_OR_NOT", guide_or_not);
    store()->setIntegerForKey(progress::kUiGuideStageKey, stage);
}

int ProgressStore::storedHeroLv() { return store()->getIntegerForKey("HEROLV", 1); }
int ProgressStore::storedPassedLevel() { return store()->getIntegerForKey("PASSED_LEVEL", 0); }
int ProgressStore::storedMoto2Jihuo() { return store()->getIntegerForKey("MOTO2_JIHUO", 0); }

int ProgressStore::storedGuideStage() { return store()->getIntegerForKey(progress::kUiGuideStageKey, 3); }
void ProgressStore::saveGuideStage(int stage) {
    store()->setIntegerForKey(progress::kUiGuideStageKey, stage);
}

int ProgressStore::storedLoginDays() { return store()->getIntegerForKey(progress::kLoginDaysKey, 0); }
std::string ProgressStore::storedLoginDate() {
    return store()->getStringForKey(progress::kLoginDateKey, "19000101");
}

void ProgressStore::saveLogin(int days, const std::string& date) {
    ProgressBatch batch;
    store()->setIntegerForKey(progress::kLoginDaysKey, days);
    store()->setStringForKey(progress::kLoginDateKey, date);
}

ProgressBatch::ProgressBatch() { store()->beginBatch(); }
ProgressBatch::~ProgressBatch() { store()->commitBatch(); }
