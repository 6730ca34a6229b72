// DataManager's account operations: login state, the cloud fetch at start-up and its completion,
// logging out.
#include "hostcall/JavaCall.h"
#include "config/GameTexts.h"
#include "base/Log.h"
#include "progress/CloudSync.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"

namespace {

// The failure branch: the account is forgotten and the player told; the store keeps the rest.
// Failures so far (the loading scene asks the host for a login after each one).
int failures = 0;

void fetchFailed() {
    CloudSync::accountForgotten(loginUid);
    loginUid = 0;
    qv::UserDefault::getInstance()->deleteValueForKey("uid");
    JavaCall::androidToast(gametext::get("FETCH_FAILED"));
    ++failures;
}

const char* side(bool local) { return local ? "local" : "cloud"; }

// A record that arrived while the local progress has unsent changes; true when the local
// progress (or the merge) is to be uploaded.
bool settle(int uid, const GameData& record) {
    const GameData local;
    switch (CloudSync::decide(uid, record, local)) {
        case CloudSync::Arrival::Apply:
            DataManager::setServerData(record);
            CloudSync::agreed(uid, record);
            return false;
        case CloudSync::Arrival::Same:
            DataManager::loadingLocalData();
            CloudSync::agreed(uid, record);
            return false;
        case CloudSync::Arrival::KeepLocal:
            qv::log(
                "cloud sync: account %d has changes the cloud has not acknowledged and its record is "
                "the one last agreed; the local progress stays and is uploaded",
                uid);
            DataManager::loadingLocalData();
            return true;
        case CloudSync::Arrival::Merge:
            break;
    }
    bool localWins = true;
    const GameData merged = CloudSync::merge(local, record, localWins);
    const GameData& other = localWins ? record : local;
    qv::log(
        "cloud sync: another device played account %d; the %s progress stays (passed %d, level %d, "
        "experience %d) over the %s one (passed %d, level %d, experience %d), card flips of both, login "
        "cycle of %s; uploading",
        uid, side(localWins), merged.passedLevel, merged.heroLv, merged.heroExp, side(!localWins),
        other.passedLevel, other.heroLv, other.heroExp, merged.loginDate.c_str());
    DataManager::setServerData(merged);
    return true;
}

}  // namespace

bool DataManager::isLogin() { return loginUid > 0; }

void DataManager::setUid(int uid) {
    loginUid = uid;
    qv::UserDefault::getInstance()->setIntegerForKey("uid", uid);
}

void DataManager::clearUserInfo() {
    qv::UserDefaultBatch batch;  // the motorbike choice and the sync state go with the account's keys
    GameData::clearUserInfo();
    CloudSync::forget();
    weapon = 0;
    loginUid = 0;
    setMotoType(0);
}

void DataManager::loginOut() {
    clearUserInfo();
    loginResult = 0;
}

void DataManager::fetchGameData() { NetworkHelper::getGameData(&DataManager::onGetDataComplete); }

void DataManager::onGetDataComplete(RequestResult result, const std::string& data) {
    if (result != REQUEST_SUCCESS) {
        fetchFailed();
        return;
    }
    const int uid = loginUid;
    bool upload = false;
    if (data.empty()) {
        qv::log("visitor start loading,%d", guide_or_not);
        loadingLocalData();
        qv::log("visitor end loading,%d", guide_or_not);
        loginResult = 1;
        qv::UserDefaultBatch batch;
        qv::UserDefault::getInstance()->setIntegerForKey("uid", loginUid);
        if (uid > 0) {
            CloudSync::noRecord(uid);
            upload = true;
        }
    } else {
        // Checked whole before anything is written, so a bad snapshot changes nothing in the store.
        GameData snapshot(GameData::Source::Defaults);
        std::string error;
        if (!GameData::fromJson(data, snapshot, error)) {
            qv::log("cloud snapshot refused: %s", error.c_str());
            fetchFailed();
            return;
        }
        // The record, the account it belongs to and what the device agreed on are stored together.
        qv::UserDefaultBatch batch;
        upload = settle(uid, snapshot);
        loginResult = 1;
        qv::UserDefault::getInstance()->setIntegerForKey("uid", loginUid);
    }
    if (upload) NetworkHelper::postGameData();
}

int DataManager::loginFailures() { return failures; }

void DataManager::setServerData(const GameData& data) {
    GameData::setServerData(data);
    loadingLocalData();
}
