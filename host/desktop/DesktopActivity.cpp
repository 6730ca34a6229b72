#include "desktop/DesktopActivity.h"

#include "config/GameTexts.h"
#include "app/HostCallbacks.h"
#include "base/Log.h"
#include "common/PlatformWindow.h"
#include "net/HttpClient.h"
#include "progress/GameData.h"
#include "progress/NetworkHelper.h"

namespace {}

DesktopActivity::DesktopActivity(PlatformWindow* window, std::string cloudUrl, int uid)
    : window_(window), cloudUrl_(std::move(cloudUrl)), uid_(uid > 0 ? uid : 0) {}

void DesktopActivity::startLogin() {
    if (uid_ <= 0) {
        qv::log("host: login as guest");
        loginSuccess(0, "");
        return;
    }
    if (cloudUrl_.empty()) {
        qv::log("host: login as account %d (no cloud address: local progress)", uid_);
        loginSuccess(uid_, "");
        return;
    }
    // The host hands over the account's stored snapshot with the login, as the platform's login
    // service would; the game then plays on it (or on the local progress when there is none).
    qv::log("host: login as account %d, reading its cloud record", uid_);
    qv::HttpRequest request;
    request.url =
        cloudUrl_ + "api/player/kv/query?gameId=quorvex&uid=" + std::to_string(uid_) + "&key=user_info";
    request.tag = "host-login";
    const int uid = uid_;
    qv::HttpClient::getInstance()->send(request, [uid](const qv::HttpResponse& response) {
        std::string data, why;
        GameData snapshot(GameData::Source::Defaults);
        // A record the game cannot use would fail the login again and again: a guest instead.
        if (response.succeeded && NetworkHelper::parseQueryAnswer(response.body, data) &&
            (data.empty() || GameData::fromJson(data, snapshot, why))) {
            loginSuccess(uid, data);
            return;
        }
        // Playing this account on the local progress could later upload over its cloud record,
        // so a failed read logs in as a guest instead.
        qv::log("host: cannot read the cloud record of account %d: %s", uid,
                !why.empty()             ? why.c_str()
                : response.error.empty() ? ("status " + std::to_string(response.statusCode)).c_str()
                                         : response.error.c_str());
        // Looked up again: the activity may have been uninstalled while the request ran.
        if (HostActivity* host = hostActivity()) host->androidToast(gametext::get("CLOUD_LOGIN_FAILED"));
        loginSuccess(0, "");
    });
}

void DesktopActivity::androidToast(const std::string& text) {
    qv::log("toast: %s", text.c_str());
    toast_ = text;
    toastFrames_ = kToastFrames;
    if (window_) window_->setOverlayText(text);
}

void DesktopActivity::afterFrame() {
    if (toastFrames_ <= 0) return;
    if (--toastFrames_ > 0) return;
    toast_.clear();
    if (window_) window_->setOverlayText("");
}

void DesktopActivity::showSetting() { qv::log("host: settings (none on this platform)"); }
void DesktopActivity::enterMap() { qv::log("host: the hub opened"); }
void DesktopActivity::showBanner() { qv::log("host: banner (none on this platform)"); }

void DesktopActivity::uploadDataPointThree(int a, int b, int c) { qv::log("analytics: %d,%d,%d", a, b, c); }
