// DataManager's account operations: login state, the cloud fetch at start-up and its completion,
// logging out.
#include "app/JavaCall.h"
#include "base/Log.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"

namespace {

// The snapshot is a few hundred bytes; a host or server handing over more is not to be trusted.
constexpr size_t kMaxSnapshotBytes = 64 * 1024;

const char* const kFetchFailedToast = "获取游戏数据失败，请检查网络后重试";

// The failure branch: the account is forgotten and the player told; the store keeps the rest.
void fetchFailed() {
    loginUid = 0;
    qv::UserDefault::getInstance()->deleteValueForKey("uid");
    JavaCall::androidToast(kFetchFailedToast);
}

}  // namespace

bool DataManager::isLogin() { return loginUid > 0; }

void DataManager::setUid(int uid) {
    loginUid = uid;
    qv::UserDefault::getInstance()->setIntegerForKey("uid", uid);
}

void DataManager::clearUserInfo() {
    qv::UserDefaultBatch batch;  // the motorbike choice goes with the account's keys
    GameData::clearUserInfo();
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
    if (data.empty()) {
        qv::log("visitor start loading,%d", guide_or_not);
        loadingLocalData();
        qv::log("visitor end loading,%d", guide_or_not);
        loginResult = 1;
    } else {
        // Checked whole before anything is written, so a bad snapshot changes nothing in the store.
        GameData snapshot(GameData::Source::Defaults);
        std::string error;
        const bool valid = data.size() <= kMaxSnapshotBytes ? GameData::fromJson(data, snapshot, error)
                                                            : (error = "the snapshot is too long", false);
        if (!valid) {
            qv::log("cloud snapshot refused: %s", error.c_str());
            fetchFailed();
            return;
        }
        // The record and the account it belongs to are stored together.
        qv::UserDefaultBatch batch;
        setServerData(snapshot);
        loginResult = 1;
        qv::UserDefault::getInstance()->setIntegerForKey("uid", loginUid);
        return;
    }
    qv::UserDefault::getInstance()->setIntegerForKey("uid", loginUid);
}

void DataManager::setServerData(const GameData& data) {
    GameData::setServerData(data);
    loadingLocalData();
}
