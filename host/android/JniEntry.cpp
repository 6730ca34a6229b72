// The library's entry points for the Android host.
//
// The device runs the same SDL host as the desktop: SDL's activity loads this library and calls
// its SDL_main (host/main.cpp) on SDL's own thread, which is the game's main thread; SDL brings the
// window, input, pausing and audio. What is Android's own is here: JNI_OnLoad remembers the VM,
// supplies the JNI host activity to the host (its calls reach the static methods of
// com.nuv.tavk.tavk) and registers the host's callbacks, the native methods of com.core.JniCall:
//
//     static native void loginSuccess(int uid, String data);
//     static native void loginOut();
//     static native void ChangeVoice(int flag);     // 0 also stops the playing sound
//     static native void setVersionLow();
//
// Any thread may call them; app/HostCallbacks hands each to the main-thread task queue (and writes
// their log lines). On a device the game's HTTP requests go through com.core.HttpCall as well
// (JniHttpTransport): there is no libcurl there.
#include <jni.h>

#include <memory>

#include "android/JniHostActivity.h"
#include "android/JniHttpTransport.h"
#include "android/JniStrings.h"
#include "android/JniThreadEnv.h"
#include "hostcall/HostBridge.h"
#include "app/HostCallbacks.h"
#include "base/Log.h"
#include "common/HostPlatform.h"

namespace {

constexpr const char* kNativeClass = "com/core/JniCall";

// Deliberately never destroyed at process exit: its destructor needs a live VM.
JniHostActivity* g_activity = nullptr;

void JNICALL jniLoginSuccess(JNIEnv* env, jclass, jint uid, jstring data) {
    loginSuccess(uid, javaStringToUtf8(env, data));
}

void JNICALL jniLoginOut(JNIEnv*, jclass) { loginOut(); }

void JNICALL jniChangeVoice(JNIEnv*, jclass, jint flag) { ChangeVoice(flag); }

void JNICALL jniSetVersionLow(JNIEnv*, jclass) { setVersionLow(); }

const JNINativeMethod kNatives[] = {
    {const_cast<char*>("loginSuccess"), const_cast<char*>("(ILjava/lang/String;)V"), (void*)jniLoginSuccess},
    {const_cast<char*>("loginOut"), const_cast<char*>("()V"), (void*)jniLoginOut},
    {const_cast<char*>("ChangeVoice"), const_cast<char*>("(I)V"), (void*)jniChangeVoice},
    {const_cast<char*>("setVersionLow"), const_cast<char*>("()V"), (void*)jniSetVersionLow},
};

// One by one, so that a host class declaring only some of them still gets those; RegisterNatives
// fails as a whole on the first missing one.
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
    setPlatformActivity(nullptr);
    if (hostActivity() == g_activity) setHostActivity(nullptr);
    delete g_activity;
    g_activity = nullptr;
}

}  // namespace

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    setJavaVM(vm);
    uninstallActivity();
    // Found here, on the thread whose class loader sees the app's classes; the SDL host installs it
    // when it starts the game.
    g_activity = new JniHostActivity(static_cast<JNIEnv*>(env));
    setPlatformActivity(g_activity);
    registerNatives(static_cast<JNIEnv*>(env));
#ifdef __ANDROID__
    qv::HttpTransport::install(std::make_unique<JniHttpTransport>(static_cast<JNIEnv*>(env)));
#endif
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    uninstallActivity();
    setJavaVM(nullptr);
}
