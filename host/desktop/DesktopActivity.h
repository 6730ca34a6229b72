// The host activity of the desktop and headless program. Its "login screen" logs the player in
// at once, as a guest or as the --uid account (whose stored snapshot it reads from the --cloud
// service first), through the host callbacks. Toasts are drawn on the window for two seconds
// and written to the log; analytics events go to the log; settings and banner do nothing.
#pragma once
#include <string>

#include "base/Language.h"
#include "hostcall/HostBridge.h"

class PlatformWindow;

class DesktopActivity : public HostActivity {
public:
    static constexpr int kToastFrames = 120;  // two seconds at 60 frames a second

    // `window` may be null (headless: toasts are only logged). `uid` <= 0 logs in as a guest.
    DesktopActivity(PlatformWindow* window, std::string cloudUrl, int uid);

    void startLogin() override;
    void androidToast(const std::string& text) override;
    void showSetting() override;
    void enterMap() override;
    void showBanner() override;
    bool hasBanner() override { return false; }
    // A keyboard is the remote here: hints read for the remote until the mouse is used.
    bool hasTouchScreen() override { return false; }
    std::string getBaseUrl() override { return cloudUrl_; }
    // The desktop's locale variables.
    std::string getLanguage() override { return qv::localeFromEnvironment(); }
    void uploadDataPointThree(int a, int b, int c) override;

    // Once a frame: counts the toast down and clears it when its time is over.
    void afterFrame();
    const std::string& currentToast() const { return toast_; }
    int toastFramesLeft() const { return toastFrames_; }

private:
    PlatformWindow* window_;
    std::string cloudUrl_;
    int uid_;
    std::string toast_;
    int toastFrames_ = 0;
};
