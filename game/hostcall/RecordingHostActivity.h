// A host activity that only records what the game asked of it, for tests and headless runs.
#pragma once
#include <string>
#include <vector>

#include "hostcall/HostBridge.h"

class RecordingHostActivity : public HostActivity {
public:
    struct Call {
        std::string op;    // the HostActivity method name
        std::string text;  // the toast text
        int a = 0, b = 0, c = 0;
    };

    std::vector<Call> calls;
    std::string baseUrl;       // what getBaseUrl answers
    bool banner = false;       // what hasBanner answers
    bool touchScreen = false;  // what hasTouchScreen answers
    std::string language;      // what getLanguage answers

    void startLogin() override;
    void androidToast(const std::string& text) override;
    void showSetting() override;
    void enterMap() override;
    void showBanner() override;
    bool hasBanner() override;
    bool hasTouchScreen() override;
    std::string getBaseUrl() override;
    std::string getLanguage() override { return language; }
    void uploadDataPointThree(int a, int b, int c) override;

    // Calls with this op, in order.
    std::vector<Call> callsOf(const std::string& op) const;
    // The toast texts, in order.
    std::vector<std::string> toasts() const;
};
