// The JNI bridge against the JDK's VM: the game's host calls reach Java stand-ins of the host
// classes (tests/host_android/java), the host's callbacks reach the game on its main thread, and
// the activity's frame entry points drive the game.
#include <gtest/gtest.h>

#if defined(QUORVEX_ANDROID_BRIDGE_TEST)
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "android/JniHostActivity.h"
#include "screenkit/MsgboxGlobals.h"
#include "app/GameApplication.h"
#include "hostcall/HostBridge.h"
#include "app/HostCallbacks.h"
#include "screenkit/InputHint.h"
#include "hostcall/JavaCall.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "director/TaskQueue.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "support/TestSupport.h"

// The JDK's VM keeps process-lifetime allocations that the leak checker of the sanitizer build
// reports; our own code stays checked. (Only read when the leak checker is linked in.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }

namespace {

// One VM per process (the JDK cannot create a second one).
JavaVM* sharedVm() {
    static JavaVM* vm = [] {
        static std::string classPath = std::string("-Djava.class.path=") + QUORVEX_JAVA_CLASSES;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave SIGINT/SIGTERM and friends to the test runner
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = (jint)(sizeof(options) / sizeof(options[0]));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

const char* const kSnapshot =
    R"({"bloodBottle":9,"fanpai":[3,7],"gold":5000,"guide":0,"hasMoto2":1,"hasMoto3":0,"hasWeapon2":1,)"
    R"("hasWeapon3":0,"heroExp":120,"heroLv":7,"loginDate":"20261223","loginDays":4,"moto1Lv":3,)"
    R"("moto2Lv":2,"moto3Lv":1,"passedLevel":11,"skill2Lv":5,"weapon1Lv":6,"weapon2Lv":2,"weapon3Lv":1})";

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = sharedVm();
        ASSERT_NE(vm, nullptr) << "JNI_CreateJavaVM failed (class path " << QUORVEX_JAVA_CLASSES << ")";
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        qv::Director::reset();
        qv::TaskQueue::clear();
        resetProgressData();
        resetMsgboxGlobals();
        resetHostCallbacks();
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        qv::UserDefault::setDataDirectory(data.path());
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::setLogToStderr(false);
        sink = qv::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        // What the host's System.loadLibrary does.
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
        host = findClass("com/nuv/tavk/tavk");
        jniCall = findClass("com/core/JniCall");
        script = findClass("com/core/HostScript");
        ASSERT_TRUE(host && jniCall && script);
        env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "reset", "()V"));
        ASSERT_FALSE(env->ExceptionCheck());
    }

    void TearDown() override {
        if (!vm) return;
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "a Java exception was left pending";
        }
        JNI_OnUnload(vm, nullptr);
        qv::Director::reset();
        qv::TaskQueue::clear();
        qv::removeLogSink(sink);
        qv::setLogToStderr(true);
    }

    jclass findClass(const char* name) {
        jclass c = env->FindClass(name);
        if (!c) env->ExceptionClear();
        return c;
    }

    int intField(jclass c, const char* name) {
        return env->GetStaticIntField(c, env->GetStaticFieldID(c, name, "I"));
    }

    // A Java string field as the raw UTF-16 Java holds, so the check does not go through the
    // bridge's own conversion; "<null>" for null.
    std::u16string stringField(jclass c, const char* name) {
        auto s = (jstring)env->GetStaticObjectField(c, env->GetStaticFieldID(c, name, "Ljava/lang/String;"));
        if (!s) return u"<null>";
        std::u16string out((size_t)env->GetStringLength(s), u'\0');
        env->GetStringRegion(s, 0, (jsize)out.size(), reinterpret_cast<jchar*>(out.data()));
        env->DeleteLocalRef(s);
        return out;
    }

    void setStringField(jclass c, const char* name, const std::u16string& value) {
        jstring s = env->NewString(reinterpret_cast<const jchar*>(value.data()), (jsize)value.size());
        env->SetStaticObjectField(c, env->GetStaticFieldID(c, name, "Ljava/lang/String;"), s);
        env->DeleteLocalRef(s);
    }

    std::vector<int> lastPoint() {
        auto a = (jintArray)env->GetStaticObjectField(host, env->GetStaticFieldID(host, "lastPoint", "[I"));
        if (!a) return {};
        std::vector<int> v((size_t)env->GetArrayLength(a));
        env->GetIntArrayRegion(a, 0, (jsize)v.size(), reinterpret_cast<jint*>(v.data()));
        env->DeleteLocalRef(a);
        return v;
    }

    int linesEqual(const std::string& text) const {
        return (int)std::count(logLines.begin(), logLines.end(), text);
    }

    void callScript(const char* name, const char* sig, ...) {
        jmethodID m = env->GetStaticMethodID(script, name, sig);
        ASSERT_NE(m, nullptr) << name;
        va_list ap;
        va_start(ap, sig);
        env->CallStaticVoidMethodV(script, m, ap);
        va_end(ap);
        ASSERT_FALSE(env->ExceptionCheck()) << name;
    }

    jmethodID native(const char* name, const char* sig) { return env->GetStaticMethodID(jniCall, name, sig); }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass host = nullptr;
    jclass jniCall = nullptr;
    jclass script = nullptr;
    testsupport::TempDir data;
    std::vector<std::string> logLines;
    int sink = -1;
};

// ---- game -> host ----

TEST_F(JniBridgeTest, EachHostCallReachesItsJavaMethodOnce) {
    struct Case {
        const char* counter;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"startLoginCalls", [] { JavaCall::startLoginActivity(); }},
        {"showSettingCalls", [] { JavaCall::showSetting(); }},
        {"enterMapCalls", [] { JavaCall::enterMap(); }},
        {"showBannerCalls", [] { JavaCall::showBanner(); }},
        {"hasBannerCalls", [] { JavaCall::hasBanner(); }},
        {"hasTouchScreenCalls", [] { JavaCall::hasTouchScreen(); }},
        {"getBaseUrlCalls", [] { JavaCall::getBaseUrl(); }},
        {"toastCalls", [] { JavaCall::androidToast("x"); }},
        {"pointCalls", [] { JavaCall::uploadDataPointThree(1, 2, 3); }},
    };
    for (const Case& c : cases) {
        env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "reset", "()V"));
        c.call();
        ASSERT_FALSE(env->ExceptionCheck()) << c.counter;
        for (const Case& other : cases)
            EXPECT_EQ(intField(host, other.counter), &other == &c ? 1 : 0) << "calling for " << c.counter;
    }
}

TEST_F(JniBridgeTest, ToastTextArrivesIntactInJava) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        std::u16string java;
    };
    const Case cases[] = {
        {"Chinese", "获取游戏数据失败，请检查网络后重试", u"获取游戏数据失败，请检查网络后重试"},
        {"empty", "", u""},
        // Both break when the text goes through NewStringUTF's modified UTF-8.
        {"beyond U+FFFF", "金币\xF0\x9F\x92\xB0", u"金币\U0001F4B0"},
        {"embedded NUL", "a\0b"s, u"a\0b"s},
        {"broken UTF-8", "ok\xE9", u"ok\uFFFD"},
    };
    for (const Case& c : cases) {
        JavaCall::androidToast(c.text);
        EXPECT_EQ(stringField(host, "lastToast"), c.java) << c.what;
    }
}

TEST_F(JniBridgeTest, AnalyticsEventsCarryTheirValues) {
    struct Case {
        std::function<void()> call;
        std::vector<int> values;
    };
    const Case cases[] = {
        {[] { JavaCall::uploadDataPointOne(5); }, {5, -1, -1}},
        {[] { JavaCall::uploadDataPointTwo(5, 9); }, {5, -1, 9}},
        {[] { JavaCall::uploadDataPointThree(12, 0, -7); }, {12, 0, -7}},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(lastPoint(), c.values);
    }
}

TEST_F(JniBridgeTest, QueriesReturnWhatTheHostAnswers) {
    jfieldID banner = env->GetStaticFieldID(host, "banner", "Z");
    env->SetStaticBooleanField(host, banner, JNI_TRUE);
    EXPECT_TRUE(JavaCall::hasBanner());
    env->SetStaticBooleanField(host, banner, JNI_FALSE);
    EXPECT_FALSE(JavaCall::hasBanner());
    jfieldID touchScreen = env->GetStaticFieldID(host, "touchScreen", "Z");
    env->SetStaticBooleanField(host, touchScreen, JNI_TRUE);
    EXPECT_TRUE(JavaCall::hasTouchScreen());
    env->SetStaticBooleanField(host, touchScreen, JNI_FALSE);
    EXPECT_FALSE(JavaCall::hasTouchScreen());

    setStringField(host, "baseUrl", u"http://云存档.example:8080/kv/");
    EXPECT_EQ(JavaCall::getBaseUrl(), "http://云存档.example:8080/kv/");
    // A host answering null gives no address.
    env->SetStaticObjectField(host, env->GetStaticFieldID(host, "baseUrl", "Ljava/lang/String;"), nullptr);
    EXPECT_EQ(JavaCall::getBaseUrl(), "");
}

TEST_F(JniBridgeTest, AThreadUnknownToTheVmIsAttachedForTheCallAndDetachedAfter) {
    jint afterCall = JNI_OK;
    std::thread worker([&] {
        JavaCall::androidToast("后台线程");
        void* e = nullptr;
        afterCall = vm->GetEnv(&e, JNI_VERSION_1_6);
    });
    worker.join();
    EXPECT_EQ(stringField(host, "lastToast"), u"后台线程");
    EXPECT_EQ(stringField(host, "lastThread"), u"quorvex");
    EXPECT_EQ(afterCall, JNI_EDETACHED);
}

TEST_F(JniBridgeTest, MissingOrMismatchedHostMethodsCallNothing) {
    JniHostActivity partial(env, "com/nuv/tavk/tavkPartial");
    ASSERT_FALSE(env->ExceptionCheck()) << "the look-up left NoSuchMethodError pending";
    ASSERT_TRUE(partial.hasHostClass());
    setHostActivity(&partial);
    jclass partialClass = findClass("com/nuv/tavk/tavkPartial");

    EXPECT_FALSE(JavaCall::hasBanner());       // returns int in this class
    EXPECT_FALSE(JavaCall::hasTouchScreen());  // missing
    EXPECT_EQ(JavaCall::getBaseUrl(), "");     // not static in this class
    JavaCall::androidToast("提示");            // takes an int in this class
    JavaCall::uploadDataPointThree(1, 2, 3);   // takes two values in this class
    JavaCall::showSetting();                   // missing
    JavaCall::showBanner();                    // missing
    JavaCall::enterMap();                      // throws
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(intField(partialClass, "otherCalls"), 0);
    // The exception was cleared: the next call goes through.
    JavaCall::startLoginActivity();
    EXPECT_EQ(intField(partialClass, "startLoginCalls"), 1);
    EXPECT_EQ(intField(host, "startLoginCalls"), 0);
    for (auto m : {JniHostActivity::AndroidToast, JniHostActivity::ShowSetting, JniHostActivity::ShowBanner,
                   JniHostActivity::HasBanner, JniHostActivity::HasTouchScreen, JniHostActivity::GetBaseUrl,
                   JniHostActivity::UploadDataPointThree})
        EXPECT_FALSE(partial.hasMethod(m)) << m;
    setHostActivity(nullptr);
}

TEST_F(JniBridgeTest, MissingHostClassCallsNothing) {
    JniHostActivity absent(env, "com/nuv/tavk/NotShipped");
    ASSERT_FALSE(env->ExceptionCheck()) << "the look-up left NoClassDefFoundError pending";
    EXPECT_FALSE(absent.hasHostClass());
    setHostActivity(&absent);
    JavaCall::startLoginActivity();
    JavaCall::androidToast("提示");
    JavaCall::showSetting();
    JavaCall::enterMap();
    JavaCall::showBanner();
    JavaCall::uploadDataPointOne(3);
    EXPECT_FALSE(JavaCall::hasBanner());
    EXPECT_FALSE(JavaCall::hasTouchScreen());
    EXPECT_EQ(JavaCall::getBaseUrl(), "");
    EXPECT_FALSE(env->ExceptionCheck());
    setHostActivity(nullptr);
}

// ---- host -> game ----

TEST_F(JniBridgeTest, LoginFromAHostThreadReachesTheGameOnlyOnTheMainThreadsTurn) {
    jstring snapshot = env->NewStringUTF(kSnapshot);  // plain ASCII
    callScript("loginSuccess", "(ILjava/lang/String;)V", (jint)42, snapshot);
    env->DeleteLocalRef(snapshot);
    const std::string line = std::string("Jni loginSuccess:42,") + kSnapshot;
    EXPECT_EQ(loginUid, 0) << "the callback touched game state off the main thread";
    EXPECT_EQ(linesEqual(line), 0);

    qv::TaskQueue::runPending();
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(linesEqual(line), 1);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("uid", 0), 42);
}

TEST_F(JniBridgeTest, AGuestLoginWithNullDataPlaysOnTheLocalProgress) {
    callScript("loginSuccess", "(ILjava/lang/String;)V", (jint)7, (jstring) nullptr);
    qv::TaskQueue::runPending();
    EXPECT_EQ(loginUid, 7);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(linesEqual("Jni loginSuccess:7,"), 1);
}

TEST_F(JniBridgeTest, LoginOutForgetsTheAccountOnTheMainThread) {
    loginUid = 42;
    loginResult = 1;
    callScript("loginOut", "()V");
    EXPECT_EQ(loginUid, 42);
    qv::TaskQueue::runPending();
    EXPECT_EQ(loginUid, 0);
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(linesEqual("Jni loginOut"), 1);
}

TEST_F(JniBridgeTest, ChangeVoiceSwitchesSoundOffAndStopsItForFlagZero) {
    struct Case {
        int flag;
        bool musicAfter;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        auto* audio = qv::AudioEngine::getInstance();
        audio->setBackend(std::make_unique<qv::SilentAudio>());
        audio->playBackgroundMusic("sound/bg.mp3");
        ASSERT_TRUE(audio->isBackgroundMusicPlaying());
        canPlaySound = 1;
        callScript("changeVoice", "(I)V", (jint)c.flag);
        EXPECT_EQ(canPlaySound, 1) << c.flag;
        qv::TaskQueue::runPending();
        EXPECT_EQ(canPlaySound, 0) << c.flag;
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.musicAfter) << c.flag;
    }
}

TEST_F(JniBridgeTest, SetVersionLowSlowsTheGameOnTheMainThread) {
    callScript("setVersionLow", "()V");
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    qv::TaskQueue::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.6f);
}

// ---- the activity's frame entry points ----

TEST_F(JniBridgeTest, FrameEntryPointsLaunchStepPauseAndFeedInput) {
    jstring assets = env->NewStringUTF(QUORVEX_ASSET_DIR);
    jstring dataDir = env->NewStringUTF(data.path().c_str());
    jmethodID init = native("nativeInit", "(IILjava/lang/String;Ljava/lang/String;)V");
    jmethodID step = native("nativeStep", "()Z");
    env->CallStaticVoidMethod(jniCall, init, (jint)1600, (jint)960, assets, dataDir);
    ASSERT_FALSE(env->ExceptionCheck());
    qv::Director* director = qv::Director::getInstance();
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(linesEqual("applicationDidFinishLaunching"), 1);

    std::vector<std::pair<int, bool>> keys;
    std::vector<qv::Vec2> touches;
    auto* kl = qv::EventListenerKeyboard::create();
    kl->onKeyPressed = [&](int code, qv::Event*) { keys.emplace_back(code, true); };
    kl->onKeyReleased = [&](int code, qv::Event*) { keys.emplace_back(code, false); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(kl, -1);
    auto* tl = qv::EventListenerTouchOneByOne::create();
    tl->onTouchBegan = [&](qv::Touch* t, qv::Event*) {
        touches.push_back(t->getLocation());
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(tl, -1);

    jmethodID key = native("nativeKey", "(ZI)Z");
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, key, JNI_TRUE, (jint)23));   // DPAD_CENTER
    EXPECT_FALSE(env->CallStaticBooleanMethod(jniCall, key, JNI_TRUE, (jint)24));  // VOLUME_UP: the system's
    env->CallStaticVoidMethod(jniCall, native("nativeTouch", "(IIFF)V"), (jint)0, (jint)0, 400.0f, 240.0f);
    // The very next frame dispatches the input, as on the desktop.
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, step));
    EXPECT_EQ(director->getTotalFrames(), 1);
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{163, true}}));
    ASSERT_EQ(touches.size(), 1u);
    // A key from another thread (the activity's UI thread) reaches the next frame as well.
    std::thread ui([&] {
        JNIEnv* uiEnv = nullptr;
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&uiEnv), nullptr), JNI_OK);
        uiEnv->CallStaticBooleanMethod(jniCall, key, JNI_FALSE, (jint)23);
        vm->DetachCurrentThread();
    });
    ui.join();
    EXPECT_EQ(keys.size(), 1u) << "nothing reaches the engine between frames";
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, step));
    EXPECT_EQ(director->getTotalFrames(), 2);
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{163, true}, {163, false}}));
    // 1600 x 960 pixels from the top-left onto 800 x 480 design units from the bottom-left.
    EXPECT_FLOAT_EQ(touches[0].x, 200.0f);
    EXPECT_FLOAT_EQ(touches[0].y, 360.0f);

    env->CallStaticVoidMethod(jniCall, native("nativePause", "()V"));
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, step));
    EXPECT_EQ(director->getTotalFrames(), 2) << "a frame ran in the background";
    env->CallStaticVoidMethod(jniCall, native("nativeResume", "()V"));
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(linesEqual("applicationWillEnterForeground"), 1);
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, step));
    EXPECT_EQ(director->getTotalFrames(), 3);

    // A re-created surface: new size, same game.
    env->CallStaticVoidMethod(jniCall, init, (jint)800, (jint)480, assets, dataDir);
    EXPECT_EQ(linesEqual("applicationDidFinishLaunching"), 1);
    EXPECT_EQ(director->getFrameSize().width, 800);

    director->end();
    EXPECT_FALSE(env->CallStaticBooleanMethod(jniCall, step));
    director->getEventDispatcher()->removeEventListener(kl);
    director->getEventDispatcher()->removeEventListener(tl);
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(dataDir);
}

// A phone's host reports its touch screen: from the launch on, before any input, hints read for
// touch; the remote's first key turns them to the remote's words.
TEST_F(JniBridgeTest, ALaunchOnATouchScreenReadsTouchHintsUntilAKey) {
    env->SetStaticBooleanField(host, env->GetStaticFieldID(host, "touchScreen", "Z"), JNI_TRUE);
    jstring assets = env->NewStringUTF(QUORVEX_ASSET_DIR);
    jstring dataDir = env->NewStringUTF(data.path().c_str());
    env->CallStaticVoidMethod(jniCall, native("nativeInit", "(IILjava/lang/String;Ljava/lang/String;)V"),
                              (jint)800, (jint)480, assets, dataDir);
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(dataDir);
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID step = native("nativeStep", "()Z");
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, step));
    EXPECT_EQ(InputHint::form(), HintForm::Touch);
    EXPECT_EQ(intField(host, "hasTouchScreenCalls"), 1);
    jmethodID key = native("nativeKey", "(ZI)Z");
    env->CallStaticBooleanMethod(jniCall, key, JNI_TRUE, (jint)22);  // DPAD_RIGHT
    env->CallStaticBooleanMethod(jniCall, key, JNI_FALSE, (jint)22);
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, step));
    EXPECT_EQ(InputHint::form(), HintForm::Remote);
    qv::Director::getInstance()->end();
}

TEST_F(JniBridgeTest, BackFromTheRemoteIsTakenByTheGame) {
    // Through Java, as the activity's onKeyDown does.
    EXPECT_TRUE(env->CallStaticBooleanMethod(script, env->GetStaticMethodID(script, "key", "(ZI)Z"), JNI_TRUE,
                                             (jint)4));
    std::vector<std::pair<int, bool>> keys;
    auto* kl = qv::EventListenerKeyboard::create();
    kl->onKeyReleased = [&](int code, qv::Event*) { keys.emplace_back(code, false); };
    kl->onKeyPressed = [&](int code, qv::Event*) { keys.emplace_back(code, true); };
    qv::Director* director = qv::Director::getInstance();
    director->getEventDispatcher()->addEventListenerWithFixedPriority(kl, -1);
    jmethodID key = native("nativeKey", "(ZI)Z");
    EXPECT_TRUE(env->CallStaticBooleanMethod(jniCall, key, JNI_FALSE, (jint)4));
    director->tick();
    director->tick();
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{6, true}, {6, false}}));
    director->getEventDispatcher()->removeEventListener(kl);
}

}  // namespace
#else
TEST(JniBridge, NeedsAJdk) {
    GTEST_SKIP() << "no JDK with <jni.h> was found when configuring: the Android bridge is not built";
}
#endif
