// The Android host activity seen through JNI: each operation calls a static method of the host
// class ("com/nuv/tavk/tavk" in the shipped application). The class and its methods are looked up
// once, when the bridge is installed; a missing class or method (or one with another signature)
// is logged then and its operation does nothing: hasBanner and hasTouchScreen give false,
// getBaseUrl and getLanguage "". Any thread may call; a Java exception thrown by the host is cleared and
// logged, never left pending.
#pragma once
#include <jni.h>

#include <string>

#include "hostcall/HostBridge.h"

class JniHostActivity : public HostActivity {
public:
    static constexpr const char* kHostClass = "com/nuv/tavk/tavk";

    // Call on a thread whose class loader sees the host class (JNI_OnLoad on Android; an app
    // thread attached later only sees the system classes).
    explicit JniHostActivity(JNIEnv* env, const char* className = kHostClass);
    ~JniHostActivity() override;
    JniHostActivity(const JniHostActivity&) = delete;
    JniHostActivity& operator=(const JniHostActivity&) = delete;

    bool hasHostClass() const { return class_ != nullptr; }

    void startLogin() override;
    void androidToast(const std::string& text) override;
    void showSetting() override;
    void enterMap() override;
    void showBanner() override;
    bool hasBanner() override;
    bool hasTouchScreen() override;
    std::string getBaseUrl() override;
    void uploadDataPointThree(int a, int b, int c) override;
    // The system's language code ("en", "zh"; "" when the host cannot tell).
    std::string getLanguage() override;

    enum Method {
        StartLogin,
        AndroidToast,
        ShowSetting,
        EnterMap,
        ShowBanner,
        HasBanner,
        HasTouchScreen,
        GetBaseUrl,
        UploadDataPointThree,
        GetLanguage,
        MethodCount
    };
    bool hasMethod(Method m) const { return methods_[m] != nullptr; }

private:
    void callVoid(Method m, const jvalue* args = nullptr);
    bool callBoolean(Method m);        // false when missing or when the host threw
    std::string callString(Method m);  // "" when missing, null or when the host threw

    std::string className_;
    jclass class_ = nullptr;  // global reference
    jmethodID methods_[MethodCount] = {};
};
