/*
 * Connects the scenes to the stored progress by forwarding to the key table's functions, or
 * directly to the preference store for values without a progress variable. The save calls without
 * a parameter write what the global variables hold at that moment, so the caller must update them
 * first. Where several keys belong together, a ProgressBatch surrounds the writes and commits them
 * when it leaves scope.
 */
#include "progress/ProgressStore.h"

#include "config/GameTexts.h"
#include "hostcall/JavaCall.h"
#include "base/Log.h"
#include "progress/CloudSync.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "progress/ProgressKeys.h"
#include "storage/UserDefault.h"

namespace {}

void ProgressStore::loadingSaveData() {
    // A player whose progress cannot be kept is told, once, instead of losing it unawares.
    qv::UserDefault::setSaveFailureHandler([](const std::string& dir) {
        qv::log("progress: saves into %s keep failing", dir.c_str());
        JavaCall::androidToast(gametext::get("SAVE_FAILED"));
    });
    // The failure handler and the cloud sync are both set up before any progress is loaded.
    CloudSync::install();
    loginUid = progress::storedInt(progress::kUidKey);
    // 0 means no account is logged in, yet the local progress is still loaded. Only a negative
    // number skips loading, and then the variables keep the values they had.
    if (loginUid >= 0) DataManager::loadingLocalData();
}

void ProgressStore::savingHeroData() {
    progress::save(heroLv);
    progress::save(heroExp);
    progress::save(heroXueping);
    progress::save(heroJinbi);
    progress::save(canPlaySound);
}

namespace {
qv::UserDefault* store() { return qv::UserDefault::getInstance(); }
}  // namespace

// The result of findStoredKey is dereferenced without a test, so the CAN_PLAYSOUND row must stay
// in the table. A stored 7 plays as 1 and a stored -3 as 0.
void ProgressStore::loadingSoundSwitch() {
    // A switch: anything but 0 or 1 in the store plays as the nearer of the two.
    canPlaySound = progress::loadStored(*progress::findStoredKey(progress::kCanPlaySoundKey));
}

void ProgressStore::saveSoundSwitch() { progress::save(canPlaySound); }

void ProgressStore::saveHeroLv() { progress::save(heroLv); }

void ProgressStore::saveHeroExpAndJinbi() {
    progress::save(heroExp);
    progress::save(heroJinbi);
}

void ProgressStore::savePassedLevel() { progress::save(passedLevel); }

void ProgressStore::saveStartDate() {
    // Keeps the three parts of the date together; separate writes could leave a new year beside an
    // old month.
    ProgressBatch batch;
    progress::save(bf_year);
    progress::save(bf_month);
    progress::save(bf_day);
}

// guide_or_not is written as it stands, so the caller sets it to 0 beforehand. The tour's stage
// has no variable and comes in as the parameter.
void ProgressStore::saveTutorialDone(int stage) {
    ProgressBatch batch;
    progress::save(guide_or_not);
    store()->setIntegerForKey(progress::kUiGuideStageKey, stage);
}

int ProgressStore::storedHeroLv() { return progress::storedAsIs(heroLv); }
int ProgressStore::storedPassedLevel() { return progress::storedAsIs(passedLevel); }
int ProgressStore::storedMoto2Jihuo() { return progress::storedAsIs(moto2_jihuo); }

int ProgressStore::storedGuideStage() { return progress::storedInt(progress::kUiGuideStageKey); }
void ProgressStore::saveGuideStage(int stage) {
    store()->setIntegerForKey(progress::kUiGuideStageKey, stage);
}

int ProgressStore::storedLoginDays() { return progress::storedInt(progress::kLoginDaysKey); }
std::string ProgressStore::storedLoginDate() { return progress::storedText(progress::kLoginDateKey); }

void ProgressStore::saveLogin(int days, const std::string& date) {
    // Step and date must change together: a new date with the old step, or the reverse, would put
    // the login cycle out of order.
    ProgressBatch batch;
    store()->setIntegerForKey(progress::kLoginDaysKey, days);
    store()->setStringForKey(progress::kLoginDateKey, date);
}

std::string ProgressStore::storedLanguage() { return progress::storedText(progress::kLanguageKey); }

void ProgressStore::saveLanguage(const std::string& code) {
    ProgressBatch batch;
    store()->setStringForKey(progress::kLanguageKey, code);
}

// The batch is bound to the object's scope, so an early return commits as well. It needs a named
// object; an unnamed temporary would commit at the end of its own statement, before the writes it
// should cover.
ProgressBatch::ProgressBatch() { store()->beginBatch(); }
ProgressBatch::~ProgressBatch() { store()->commitBatch(); }
