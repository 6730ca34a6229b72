// The library's entry points for the Android host.
//
// JNI_OnLoad remembers the VM, installs the JNI host activity, creates the single
// GameApplication and registers the native methods of com.core.JniCall:
//
//   Host callbacks (any thread; each is handed to the main-thread task queue by app/HostCallbacks,
//   which also writes their log lines):
//     static native void loginSuccess(int uid, String data);
//     static native void loginOut();
//     static native void ChangeVoice(int flag);     // 0 also stops the playing sound
//     static native void setVersionLow();
//
//   The activity's game loop (call these on the one game thread, e.g. a GLSurfaceView renderer's
//   thread; that thread is the game's main thread):
//     static native void nativeInit(int width, int height, String assetRoot, String dataDir);
//         screen size in pixels; assetRoot: a folder holding the asset pack (the activity unpacks
//         the APK's assets there); dataDir: where the preference store lives. The first call
//         launches the game; later ones (a re-created surface) only update the screen size.
//     static native boolean nativeStep();           // one frame; false once the game has ended
//     static native void nativeTouch(int action, int pointerId, float x, float y);
//         action: MotionEvent.getActionMasked(); x, y in pixels from the top-left corner
//     static native boolean nativeKey(boolean down, int keyCode);
//         KeyEvent key code; true when the game takes the key (Back is always taken)
//     static native void nativePause();             // the activity's onPause
//     static native void nativeResume();            // the activity's onResume
//
// Touches and keys reach the engine in the frame that follows them, as on the desktop: from the
// game thread directly, from any other thread (the UI thread) through a list the next step
// hands over before it runs the frame.
// Drawing on the device is not part of this bridge yet: frames are drawn by the engine's null
// renderer, so the game logic, input and host calls run while the screen shows nothing.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "android/AndroidInput.h"
#include "android/JniHostActivity.h"
#include "android/JniStrings.h"
#include "android/JniThreadEnv.h"
#include "app/GameApplication.h"
#include "hostcall/HostBridge.h"
#include "app/HostCallbacks.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "storage/UserDefault.h"

namespace {

constexpr const char* kNativeClass = "com/core/JniCall";

// Deliberately never destroyed at process exit: its destructor needs a live VM.
JniHostActivity* g_activity = nullptr;
bool g_launched = false;

// The thread that runs the frames (the one calling nativeInit and nativeStep); until it is known,
// the caller is taken to be it.
std::thread::id g_gameThread;

// Input from another thread, waiting for the next step. A touch keeps its screen pixels: the game
// thread owns the screen size and converts it.
struct PendingInput {
    qv::InputEvent event;
    bool touch = false;
    float x = 0, y = 0;
};
std::mutex g_inputMutex;
std::vector<PendingInput> g_pendingInput;

void toEngine(PendingInput in) {
    qv::Director* director = qv::Director::getInstance();
    if (in.touch) in.event.location = director->convertToGL(qv::Vec2(in.x, in.y));
    director->queueInput(in.event);
}

void deliverInput(const PendingInput& in) {
    if (g_gameThread == std::thread::id() || g_gameThread == std::this_thread::get_id()) {
        toEngine(in);
        return;
    }
    std::lock_guard<std::mutex> lock(g_inputMutex);
    g_pendingInput.push_back(in);
}

void handOverPendingInput() {
    std::vector<PendingInput> pending;
    {
        std::lock_guard<std::mutex> lock(g_inputMutex);
        pending.swap(g_pendingInput);
    }
    for (const PendingInput& in : pending) toEngine(in);
}

void JNICALL jniLoginSuccess(JNIEnv* env, jclass, jint uid, jstring data) {
    loginSuccess(uid, javaStringToUtf8(env, data));
}

void JNICALL jniLoginOut(JNIEnv*, jclass) { loginOut(); }

void JNICALL jniChangeVoice(JNIEnv*, jclass, jint flag) { ChangeVoice(flag); }

void JNICALL jniSetVersionLow(JNIEnv*, jclass) { setVersionLow(); }

void JNICALL jniInit(JNIEnv* env, jclass, jint width, jint height, jstring assetRoot, jstring dataDir) {
    g_gameThread = std::this_thread::get_id();
    qv::Director* director = qv::Director::getInstance();
    if (width > 0 && height > 0) director->setFrameSize((float)width, (float)height);
    if (g_launched) return;
    const std::string assets = javaStringToUtf8(env, assetRoot);
    const std::string data = javaStringToUtf8(env, dataDir);
    if (!assets.empty())
        qv::FileUtils::setAssetRoot(assets);
    else
        qv::log("nativeInit: no asset folder given; using %s", qv::FileUtils::getAssetRoot().c_str());
    if (!data.empty())
        qv::UserDefault::setDataDirectory(data);
    else
        qv::log("nativeInit: no data folder given; progress is not kept");
    director->setRenderer(nullptr);
    GameApplication* app = GameApplication::getInstance();
    if (!app) app = new GameApplication();
    g_launched = true;
    app->applicationDidFinishLaunching();
}

jboolean JNICALL jniStep(JNIEnv*, jclass) {
    g_gameThread = std::this_thread::get_id();
    handOverPendingInput();
    qv::Director* director = qv::Director::getInstance();
    const bool running = director->tick();
    director->render();
    return running ? JNI_TRUE : JNI_FALSE;
}

void JNICALL jniTouch(JNIEnv*, jclass, jint action, jint pointerId, jfloat x, jfloat y) {
    PendingInput in;
    if (!androidTouchKind(action, in.event.kind)) return;
    in.event.touchId = pointerId;
    in.touch = true;
    in.x = x;
    in.y = y;
    deliverInput(in);
}

jboolean JNICALL jniKey(JNIEnv*, jclass, jboolean down, jint keyCode) {
    const int code = androidKeyToEngine(keyCode);
    if (code == 0) return JNI_FALSE;
    PendingInput in;
    in.event.kind = down ? qv::InputEvent::Kind::KeyDown : qv::InputEvent::Kind::KeyUp;
    in.event.keyCode = code;
    deliverInput(in);
    return JNI_TRUE;
}

// Direct calls, not queued: while paused the director runs no frames, so a queued resume would
// never run.
void JNICALL jniPause(JNIEnv*, jclass) {
    if (GameApplication* app = GameApplication::getInstance()) app->applicationDidEnterBackground();
}

void JNICALL jniResume(JNIEnv*, jclass) {
    if (GameApplication* app = GameApplication::getInstance()) app->applicationWillEnterForeground();
}

const JNINativeMethod kNatives[] = {
    {const_cast<char*>("loginSuccess"), const_cast<char*>("(ILjava/lang/String;)V"), (void*)jniLoginSuccess},
    {const_cast<char*>("loginOut"), const_cast<char*>("()V"), (void*)jniLoginOut},
    {const_cast<char*>("ChangeVoice"), const_cast<char*>("(I)V"), (void*)jniChangeVoice},
    {const_cast<char*>("setVersionLow"), const_cast<char*>("()V"), (void*)jniSetVersionLow},
    {const_cast<char*>("nativeInit"), const_cast<char*>("(IILjava/lang/String;Ljava/lang/String;)V"),
     (void*)jniInit},
    {const_cast<char*>("nativeStep"), const_cast<char*>("()Z"), (void*)jniStep},
    {const_cast<char*>("nativeTouch"), const_cast<char*>("(IIFF)V"), (void*)jniTouch},
    {const_cast<char*>("nativeKey"), const_cast<char*>("(ZI)Z"), (void*)jniKey},
    {const_cast<char*>("nativePause"), const_cast<char*>("()V"), (void*)jniPause},
    {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), (void*)jniResume},
};

// One by one, so that a host class declaring only some of them (the callbacks without the game
// loop, say) still gets those; RegisterNatives fails as a whole on the first missing one.
void registerNatives(JNIEnv* env) {
    jclass cls = env->FindClass(kNativeClass);
    if (!cls || env->ExceptionCheck()) {
        env->ExceptionClear();
        qv::log("JNI: class %s not found; the host cannot call the game", kNativeClass);
        return;
    }
    for (const JNINativeMethod& m : kNatives) {
        if (env->RegisterNatives(cls, &m, 1) != JNI_OK || env->ExceptionCheck()) {
            env->ExceptionClear();
            qv::log("JNI: %s declares no native %s %s", kNativeClass, m.name, m.signature);
        }
    }
    env->DeleteLocalRef(cls);
}

void uninstallActivity() {
    setHostActivity(nullptr);
    delete g_activity;
    g_activity = nullptr;
}

}  // namespace

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    setJavaVM(vm);
    uninstallActivity();
    g_activity = new JniHostActivity(static_cast<JNIEnv*>(env));
    setHostActivity(g_activity);
    registerNatives(static_cast<JNIEnv*>(env));
    // The single application object; its constructor destroys a previous one.
    new GameApplication();
    g_launched = false;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    uninstallActivity();
    delete GameApplication::getInstance();
    g_launched = false;
    setJavaVM(nullptr);
}
