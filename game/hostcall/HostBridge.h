// The platform's host activity as the game sees it: login screen, toasts, settings, banner,
// analytics, the cloud-save address and whether the device has a touch screen. Each platform installs its
// own; with none installed the calls do nothing (JavaCall checks).
#pragma once
#include <string>

class HostActivity {
public:
    virtual ~HostActivity() = default;

    // Show the login; a finished login comes back through loginSuccess (app/HostCallbacks.h).
    virtual void startLogin() = 0;
    // A short on-screen notice.
    virtual void androidToast(const std::string& text) = 0;
    virtual void showSetting() = 0;
    // Notice that the hub opened.
    virtual void enterMap() = 0;
    virtual void showBanner() = 0;
    virtual bool hasBanner() = 0;
    // Whether the device has a touch screen: before the player's first input, the hints that name
    // an input are worded for it (a TV box has none, a phone has one).
    virtual bool hasTouchScreen() = 0;
    // Address prefix of the cloud save; the call paths are appended to it directly.
    virtual std::string getBaseUrl() = 0;
    // Analytics event a with values b and c.
    virtual void uploadDataPointThree(int a, int b, int c) = 0;
    // The system's language or locale ("en", "zh_CN.UTF-8"); "" when the host cannot tell.
    virtual std::string getLanguage() { return std::string(); }
};

// Not owned: the platform keeps the activity alive while it is installed. Null uninstalls.
void setHostActivity(HostActivity* activity);
HostActivity* hostActivity();
