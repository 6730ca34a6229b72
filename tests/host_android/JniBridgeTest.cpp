// The JNI bridge against the JDK's VM: the game's host calls reach Java stand-ins of the host
// classes (tests/host_android/java) once the SDL host has taken up the activity the library
// supplied, and the host's callbacks reach the game on its main thread.
#include <gtest/gtest.h>

#if defined(QUORVEX_ANDROID_BRIDGE_TEST)
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "android/JniHostActivity.h"
#include "android/JniHttpTransport.h"
#include "screenkit/MsgboxGlobals.h"
#include "app/GameApplication.h"
#include "hostcall/HostBridge.h"
#include "app/HostCallbacks.h"
#include "screenkit/InputHint.h"
#include "hostcall/JavaCall.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "base/FileUtils.h"
#include "common/HostHooks.h"
#include "common/HostPlatform.h"
#include "base/Log.h"
#include "director/Director.h"
#include "director/TaskQueue.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "progress/ProgressData.h"
#include "progress/GameData.h"
#include "storage/UserDefault.h"
#include "support/CloudServerProcess.h"
#include "support/TestSupport.h"

// The JDK's VM keeps process-lifetime allocations that the leak checker of the sanitizer build
// reports; our own code stays checked. (Only read when the leak checker is linked in.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }

namespace {

// One VM per process (the JDK cannot create a second one).
JavaVM* sharedVm() {
    // The initialiser runs once per process and its result is kept, a failure included: after a
    // null, later tests get the same null and fail in SetUp instead of trying again.
    static JavaVM* vm = [] {
        // The option below holds a bare pointer into this string, so it has to stay alive and
        // unmodified while the VM is being created.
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
        // With JNI_FALSE a mistyped or unsupported option makes the creation fail instead of being
        // dropped unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        // The cast gives both returns the type JavaVM*, which the lambda's deduced return type
        // needs. The creating thread is now attached to the VM; its env is not kept here, since
        // SetUp asks for it again.
        if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

// A complete record in plain ASCII. The login test expects this exact text in the log, so a change
// of spacing or key order has to come through the bridge unchanged as well.
const char* const kSnapshot =
    R"({"bloodBottle":9,"fanpai":[3,7],"gold":5000,"guide":0,"hasMoto2":1,"hasMoto3":0,"hasWeapon2":1,)"
    R"("hasWeapon3":0,"heroExp":120,"heroLv":7,"loginDate":"20261223","loginDays":4,"moto1Lv":3,)"
    R"("moto2Lv":2,"moto3Lv":1,"passedLevel":11,"skill2Lv":5,"weapon1Lv":6,"weapon2Lv":2,"weapon3Lv":1})";

// Runs each test against the one shared VM and the game's process-wide state. Because both outlive
// a test, SetUp puts the C++ globals and the Java counters back to a known start, and TearDown
// unloads the bridge and takes the log sink out again.
class JniBridgeTest : public ::testing::Test {
protected:
    // The order matters: the game's globals are reset first, then the library is loaded, which
    // supplies the activity, then the host starts and must keep that activity. The Java classes
    // are looked up last.
    void SetUp() override {
        vm = sharedVm();
        ASSERT_NE(vm, nullptr) << "JNI_CreateJavaVM failed (class path " << QUORVEX_JAVA_CLASSES << ")";
        // GetEnv succeeds because the tests run on the thread that created the VM. The pointer
        // belongs to that thread, so a worker thread must not use it.
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        qv::Director::reset();
        qv::TaskQueue::clear();
        resetProgressData();
        resetMsgboxGlobals();
        resetHostCallbacks();
        qv::FileUtils::setAssetRoot(QUORVEX_ASSET_DIR);
        qv::UserDefault::setDataDirectory(data.path());
        // The engine is a singleton and the changeVoice test hands it a backend of its own, so
        // that one must not carry over into the next test.
        qv::AudioEngine::getInstance()->setBackend(nullptr);
        qv::setLogToStderr(false);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed; a later log line would otherwise write into a dead vector.
        sink = qv::addLogSink([this](const std::string& line) { logLines.push_back(line); });
        // What the host's System.loadLibrary does, then the SDL host's start.
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
        ASSERT_NE(platformActivity(), nullptr);
        HostHooks::startHostActivity(HostOptions{}, nullptr);
        ASSERT_EQ(hostActivity(), platformActivity()) << "the host keeps the activity the library supplied";
        host = findClass("com/nuv/tavk/tavk");
        jniCall = findClass("com/core/JniCall");
        script = findClass("com/core/HostScript");
        ASSERT_TRUE(host && jniCall && script);
        // Static fields of the Java classes last as long as the VM, so counts and answers from an
        // earlier test would still be there without this.
        env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "reset", "()V"));
        ASSERT_FALSE(env->ExceptionCheck());
    }

    // Also runs after a fatal failure in SetUp. Without a VM that failure came before the sink and
    // the bridge were set up, so nothing is left to undo.
    void TearDown() override {
        if (!vm) return;
        // Most JNI calls are not allowed while an exception is pending, and the VM is shared, so
        // one left here would spoil the next test. ExceptionDescribe prints it and clears it as a
        // side effect.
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

    // Gives null for an unknown class and clears the exception FindClass raised, so the caller can
    // test the result and go on. The result is a local reference, valid on this thread.
    jclass findClass(const char* name) {
        jclass c = env->FindClass(name);
        if (!c) env->ExceptionClear();
        return c;
    }

    // The field must exist as a static int: a wrong name yields a null field ID, which is not
    // checked here.
    int intField(jclass c, const char* name) {
        return env->GetStaticIntField(c, env->GetStaticFieldID(c, name, "I"));
    }

    // A Java string field as the raw UTF-16 Java holds, so the check does not go through the
    // bridge's own conversion; "<null>" for null.
    std::u16string stringField(jclass c, const char* name) {
        auto s = (jstring)env->GetStaticObjectField(c, env->GetStaticFieldID(c, name, "Ljava/lang/String;"));
        if (!s) return u"<null>";
        // The length counts UTF-16 units, so a character beyond U+FFFF takes two: 金币 followed by
        // U+1F4B0 gives 4. Copying by length also keeps an embedded NUL, where a C string would
        // end.
        std::u16string out((size_t)env->GetStringLength(s), u'\0');
        env->GetStringRegion(s, 0, (jsize)out.size(), reinterpret_cast<jchar*>(out.data()));
        env->DeleteLocalRef(s);
        return out;
    }

    // Goes in as UTF-16 through NewString, again past the bridge's conversion. The local reference
    // can be dropped afterwards because the static field keeps the string alive.
    void setStringField(jclass c, const char* name, const std::u16string& value) {
        jstring s = env->NewString(reinterpret_cast<const jchar*>(value.data()), (jsize)value.size());
        env->SetStaticObjectField(c, env->GetStaticFieldID(c, name, "Ljava/lang/String;"), s);
        env->DeleteLocalRef(s);
    }

    // Gives an empty vector while the host holds no array, so a call that did not arrive shows up
    // as a mismatch with the three expected values.
    std::vector<int> lastPoint() {
        auto a = (jintArray)env->GetStaticObjectField(host, env->GetStaticFieldID(host, "lastPoint", "[I"));
        if (!a) return {};
        std::vector<int> v((size_t)env->GetArrayLength(a));
        env->GetIntArrayRegion(a, 0, (jsize)v.size(), reinterpret_cast<jint*>(v.data()));
        env->DeleteLocalRef(a);
        return v;
    }

    // Compares whole lines, so a line that merely contains the text, or carries something extra at
    // its end, does not count.
    int linesEqual(const std::string& text) const {
        return (int)std::count(logLines.begin(), logLines.end(), text);
    }

    // Passes the variable arguments straight to Java, where nothing checks them against `sig`;
    // callers therefore cast to jint or jstring, a null included. A failed ASSERT here leaves just
    // this helper, and the calling test carries on.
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
    // Holds the game's stored preferences and the test server's database for one test, so a stored
    // account does not reach the next one.
    testsupport::TempDir data;
    std::vector<std::string> logLines;
    int sink = -1;
};

// ---- game -> host ----

TEST_F(JniBridgeTest, EachHostCallReachesItsJavaMethodOnce) {
    // Pairs a Java counter with the game call that should raise it.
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
    // Both loops must use references into the array, since a call's own row is recognised by its
    // address. With 9 rows that makes 81 checks: for hasBanner its own counter must read 1 and the
    // other eight 0, which catches a call wired to the wrong method as well as a doubled one.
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
    // The last two rows are easy to spoil. The s suffix keeps "a\0b" at 3 characters, where a
    // plain literal would convert to just "a". \xE9 opens a three-byte sequence that never
    // continues, so it has to arrive as one U+FFFD.
    const Case cases[] = {
        {"Chinese", "获取游戏数据失败，请检查网络后重试", u"获取游戏数据失败，请检查网络后重试"},
        {"empty", "", u""},
        // Both break when the text goes through NewStringUTF's modified UTF-8.
        {"beyond U+FFFF", "金币\xF0\x9F\x92\xB0", u"金币\U0001F4B0"},
        {"embedded NUL", "a\0b"s, u"a\0b"s},
        {"broken UTF-8", "ok\xE9", u"ok\uFFFD"},
    };
    // The recorded toast is not cleared between rows, but neighbouring rows expect different
    // texts, so a toast that failed to arrive cannot pass on the previous one.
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
    // Values left out arrive as -1, and the two-value call fills the first and third places: (5,
    // 9) becomes {5, -1, 9}, not {5, 9, -1}. The last row shows that 0 stays distinct from -1 and
    // that negative values survive.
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
    // Both answers are tried for each query, because a bridge that returned a constant would pass
    // with just one of them.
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

    // The non-ASCII host name puts the conversion from Java's UTF-16 back to UTF-8 to the test,
    // which a plain address would not.
    setStringField(host, "baseUrl", u"http://云存档.example:8080/kv/");
    EXPECT_EQ(JavaCall::getBaseUrl(), "http://云存档.example:8080/kv/");
    // A host answering null gives no address.
    env->SetStaticObjectField(host, env->GetStaticFieldID(host, "baseUrl", "Ljava/lang/String;"), nullptr);
    EXPECT_EQ(JavaCall::getBaseUrl(), "");
}

TEST_F(JniBridgeTest, AThreadUnknownToTheVmIsAttachedForTheCallAndDetachedAfter) {
    // Starts as JNI_OK, the opposite of what is expected, so the check below fails if the worker
    // does not get as far as setting it.
    jint afterCall = JNI_OK;
    // A fresh std::thread is unknown to the VM. The worker uses `vm` and leaves the fixture's
    // `env` alone, since that belongs to the main thread.
    std::thread worker([&] {
        JavaCall::androidToast("后台线程");
        void* e = nullptr;
        afterCall = vm->GetEnv(&e, JNI_VERSION_1_6);
    });
    worker.join();
    EXPECT_EQ(stringField(host, "lastToast"), u"后台线程");
    // The name under which Java saw the calling thread, so the bridge has to pass it when
    // attaching.
    EXPECT_EQ(stringField(host, "lastThread"), u"quorvex");
    EXPECT_EQ(afterCall, JNI_EDETACHED);
}

TEST_F(JniBridgeTest, MissingOrMismatchedHostMethodsCallNothing) {
    // Looks up the methods in a class that has some of them missing or declared with other types;
    // the failed look-ups must be cleared, not left pending.
    JniHostActivity partial(env, "com/nuv/tavk/tavkPartial");
    ASSERT_FALSE(env->ExceptionCheck()) << "the look-up left NoSuchMethodError pending";
    ASSERT_TRUE(partial.hasHostClass());
    // From here the game holds a pointer to a local object. Keep fatal ASSERTs out of the lines up
    // to the reset at the end, because an early return would leave that pointer dangling.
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
    // The call went to the activity set above, not to the one the library supplied.
    EXPECT_EQ(intField(host, "startLoginCalls"), 0);
    // EnterMap is not in this list because the class does have it: it is found and fails while
    // running, unlike these, which must not be found at all.
    for (auto m : {JniHostActivity::AndroidToast, JniHostActivity::ShowSetting, JniHostActivity::ShowBanner,
                   JniHostActivity::HasBanner, JniHostActivity::HasTouchScreen, JniHostActivity::GetBaseUrl,
                   JniHostActivity::UploadDataPointThree})
        EXPECT_FALSE(partial.hasMethod(m)) << m;
    setHostActivity(nullptr);
}

TEST_F(JniBridgeTest, MissingHostClassCallsNothing) {
    // Here the class itself is absent, so the calls have nothing to look up: they must do nothing,
    // and the queries fall back to false and an empty string.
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
    // The expected line is the account number, a comma and the data exactly as the host sent it.
    const std::string line = std::string("Jni loginSuccess:42,") + kSnapshot;
    // The callback has returned by now, yet the game still shows the value from the reset: the
    // work waits in the task queue until runPending below plays the main thread's turn.
    EXPECT_EQ(loginUid, 0) << "the callback touched game state off the main thread";
    EXPECT_EQ(linesEqual(line), 0);

    qv::TaskQueue::runPending();
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(linesEqual(line), 1);
    // The account is also stored, not just held in memory. The default of 0 cannot be mistaken for
    // 42.
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("uid", 0), 42);
}

TEST_F(JniBridgeTest, AGuestLoginWithNullDataPlaysOnTheLocalProgress) {
    callScript("loginSuccess", "(ILjava/lang/String;)V", (jint)7, (jstring) nullptr);
    qv::TaskQueue::runPending();
    EXPECT_EQ(loginUid, 7);
    EXPECT_EQ(loginResult, 1);
    // A null string counts as empty text, so the line ends right after the comma.
    EXPECT_EQ(linesEqual("Jni loginSuccess:7,"), 1);
}

TEST_F(JniBridgeTest, LoginOutForgetsTheAccountOnTheMainThread) {
    // Sets the logged-in state by hand, so the test does not depend on the login callback working.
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
    // canPlaySound ends at 0 for both flags; what the flag decides is the music, which stops for 0
    // and plays on for 1.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        auto* audio = qv::AudioEngine::getInstance();
        // A new backend for each round, with music started again, keeps the stop in the first
        // round from affecting the second.
        audio->setBackend(std::make_unique<qv::SilentAudio>());
        audio->playBackgroundMusic("sound/bg.mp3");
        ASSERT_TRUE(audio->isBackgroundMusicPlaying());
        // Set to 1 so that the later drop to 0 can be seen, and so that the check before
        // runPending shows the callback has not acted early.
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

// ---- the game's start on a device ----

// A phone's host reports its touch screen: from the launch on, before any input, hints read for
// touch; the remote's first key turns them to the remote's words.
TEST_F(JniBridgeTest, ALaunchOnATouchScreenReadsTouchHintsUntilAKey) {
    // Has to be set before the launch, since the host's answer is taken during the launch or the
    // first tick and is asked for once.
    env->SetStaticBooleanField(host, env->GetStaticFieldID(host, "touchScreen", "Z"), JNI_TRUE);
    auto* app = new GameApplication();
    app->applicationDidFinishLaunching();
    qv::Director* director = qv::Director::getInstance();
    EXPECT_TRUE(director->tick());
    EXPECT_EQ(InputHint::form(), HintForm::Touch);
    EXPECT_EQ(intField(host, "hasTouchScreenCalls"), 1);
    // Press and release are queued together, so the next tick handles the whole key press and no
    // key stays held down.
    for (qv::InputEvent::Kind kind : {qv::InputEvent::Kind::KeyDown, qv::InputEvent::Kind::KeyUp}) {
        qv::InputEvent e;
        e.kind = kind;
        e.keyCode = 160;  // D-pad right
        director->queueInput(e);
    }
    EXPECT_TRUE(director->tick());
    EXPECT_EQ(InputHint::form(), HintForm::Remote);
    // The director is ended and reset before the application is deleted, so that it is gone before
    // the object that started it.
    director->end();
    qv::Director::reset();
    delete app;
}

TEST_F(JniBridgeTest, LanguageIsTheHostsAnswerAndEmptyWithoutOne) {
    // The cast is unchecked: it relies on the activity supplied by JNI_OnLoad being a
    // JniHostActivity.
    auto* jni = static_cast<JniHostActivity*>(platformActivity());
    ASSERT_TRUE(jni->hasMethod(JniHostActivity::GetLanguage));
    setStringField(host, "language", u"en");
    EXPECT_EQ(jni->getLanguage(), "en");
    env->SetStaticObjectField(host, env->GetStaticFieldID(host, "language", "Ljava/lang/String;"), nullptr);
    EXPECT_EQ(jni->getLanguage(), "");
    // Two calls, two questions to the host: the answer is not cached, so a language changed while
    // the game runs is picked up.
    EXPECT_EQ(intField(host, "getLanguageCalls"), 2);
}

// ---- the device's HTTP transport, through the shipped com.core.HttpCall ----

// Against the cloud-save server on a loopback port, as the cloud save uses it on a device.
TEST_F(JniBridgeTest, HttpRequestsGoThroughJavaAndComeBackAsTheCurlTransportsDo) {
    JniHttpTransport transport(env);
    ASSERT_TRUE(transport.usable());
    testsupport::CloudServerProcess server;
    std::string error;
    ASSERT_TRUE(server.start(data.path() + "/cloud.db", error)) << error;
    GameData snapshot(GameData::Source::Defaults);
    // A number to recognise: the query below must bring back 4321, which shows that the update was
    // really stored.
    snapshot.gold = 4321;
    const std::string base = server.baseUrl();
    // True before the request starts, so the cancelled row must end without an answer, with status
    // 0.
    std::atomic<bool> cancelled{true};
    struct Case {
        const char* what;
        qv::HttpRequest request;
        size_t maxResponse;
        const std::atomic<bool>* cancel;
        bool succeeded;
        long status;
        const char* bodyHas;  // "" for no check
        const char* errorHas;
    };
    // Writes account 77, which the query below reads back, so its row has to stay ahead of the
    // query's in the table.
    qv::HttpRequest update;
    update.method = qv::HttpRequest::Method::Post;
    update.url = base + "api/player/kv/update";
    update.headers = {"Content-Type: application/json; charset=utf-8"};
    update.body = GameData::getUploadBody(snapshot, 77);
    qv::HttpRequest query;
    query.url = base + "api/player/kv/query?gameId=quorvex&uid=77&key=user_info";
    query.tag = "query";
    qv::HttpRequest missing;
    missing.url = base + "no/such/call";
    qv::HttpRequest refused;
    // Relies on nothing listening on port 1 of this machine, so that the connection itself fails.
    refused.url = "http://127.0.0.1:1/";
    qv::HttpRequest notHttp;
    notHttp.url = "file:///etc/passwd";
    // Status 0 means that no HTTP answer came. The row over the cap still reports 200, because the
    // server did answer, but the body passes 8 bytes and the request counts as failed; the same
    // query succeeds with a cap of 1 << 20.
    const Case cases[] = {
        {"an update (POST with a JSON body)", update, 1 << 20, nullptr, true, 200, "", ""},
        {"a query of what it stored", query, 1 << 20, nullptr, true, 200, "4321", ""},
        {"an unknown call", missing, 1 << 20, nullptr, false, 404, "", "HTTP status 404"},
        {"an answer over the cap", query, 8, nullptr, false, 200, "", "too large"},
        {"no server", refused, 1 << 20, nullptr, false, 0, "", "Connect"},
        {"not an HTTP address", notHttp, 1 << 20, nullptr, false, 0, "", "not an http"},
        {"a cancelled client", query, 1 << 20, &cancelled, false, 0, "", "cancelled"},
    };
    for (const Case& c : cases) {
        // The job points into the table row and copies nothing from it here, so the row has to
        // outlive perform, which hands the response back directly instead of through the task
        // queue.
        qv::HttpTransfer job;
        job.request = &c.request;
        job.maxResponse = c.maxResponse;
        job.cancel = c.cancel;
        const qv::HttpResponse r = transport.perform(job);
        EXPECT_EQ(r.succeeded, c.succeeded) << c.what << ": " << r.error;
        EXPECT_EQ(r.statusCode, c.status) << c.what;
        // Searching for an empty string succeeds at position 0, so rows with "" pass this check
        // and the next one whatever the text.
        EXPECT_NE(r.body.find(c.bodyHas), std::string::npos) << c.what << ": " << r.body;
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(r.tag, c.request.tag) << c.what;
        ASSERT_FALSE(env->ExceptionCheck()) << c.what;
    }
}

}  // namespace
#else
// A plain TEST, because the fixture needs <jni.h>. It keeps the suite in the results as skipped
// where it would otherwise silently vanish.
TEST(JniBridge, NeedsAJdk) {
    GTEST_SKIP() << "no JDK with <jni.h> was found when configuring: the Android bridge is not built";
}
#endif
