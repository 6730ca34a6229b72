/*
 * Queues each host call as a task holding copies of its arguments, so nothing depends on the
 * caller's data once it returns.
 */
#include "app/HostCallbacks.h"

#include "screenkit/InputHint.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "director/TaskQueue.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"

void loginSuccess(int uid, const std::string& data) {
    qv::TaskQueue::post([uid, data] {
        // The snapshot is small; a long text is cut in the log only.
        qv::log("Jni loginSuccess:%d,%.512s", uid, data.c_str());
        // The uid goes in first, so the snapshot is handled under the new account.
        DataManager::setUid(uid);
        DataManager::onGetDataComplete(REQUEST_SUCCESS, data);
    });
}

void loginOut() {
    qv::TaskQueue::post([] {
        qv::log("Jni loginOut");
        DataManager::loginOut();
    });
}

void ChangeVoice(int flag) {
    qv::TaskQueue::post([flag] {
        canPlaySound = 0;
        if (flag == 0) {
            MusicPlay::stopBackgroundMusic();
            MusicPlay::stopAllEffects();
        }
    });
}

void setVersionLow() {
    qv::TaskQueue::post([] { androidVersionLow = 1.6f; });
}

// Writes directly instead of queueing, so a setVersionLow task still waiting would raise the value
// again afterwards.
void resetHostCallbacks() {
    androidVersionLow = 1.0f;
    InputHint::reset();
}
