// Calls from the game into the host activity (hostcall/HostBridge.h). Each logs "JavaCall::" and its
// name first; without an installed activity nothing else happens and queries give false / "".
#pragma once
#include <string>

class JavaCall {
public:
    static void startLoginActivity();
    static void androidToast(const std::string& text);
    static void showSetting();
    static void enterMap();
    static void showBanner();
    static bool hasBanner();
    static bool hasTouchScreen();
    static std::string getBaseUrl();
    static std::string getLanguage();
    static void uploadDataPointOne(int a);         // event a, values -1, -1
    static void uploadDataPointTwo(int a, int b);  // event a, values -1, b
    static void uploadDataPointThree(int a, int b, int c);
};
