#include "progress/ProgressStore.h"

#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"

void ProgressStore::loadingSaveData() {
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
