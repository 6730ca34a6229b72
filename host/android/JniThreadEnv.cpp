/*
 * Keeps the process-wide VM pointer and gives a scope the JNIEnv of its thread. The constructor
 * takes the environment the thread already has, or attaches the thread and remembers doing so.
 * setJavaVM must run before that, since without a VM the environment stays null.
 */
#include "android/JniThreadEnv.h"

#include <atomic>

#include "base/Log.h"

namespace {
std::atomic<JavaVM*> g_vm{nullptr};

// AttachCurrentThread takes void** in the JDK's header and JNIEnv** in Android's; this argument
// converts to whichever the header asks for.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};
}  // namespace

void setJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* javaVM() { return g_vm; }

JniThreadEnv::JniThreadEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return;
    vm_ = vm;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    if (got != JNI_EDETACHED) {
        qv::log("JNI: no environment for this thread (%d)", (int)got);
        return;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("quorvex"), nullptr};
    JNIEnv* attachedEnv = nullptr;
    if (vm->AttachCurrentThread(EnvOut{&attachedEnv}, &args) != JNI_OK) {
        qv::log("JNI: cannot attach the thread to the VM");
        return;
    }
    env_ = attachedEnv;
    attached_ = true;
}

JniThreadEnv::~JniThreadEnv() {
    // A thread that was already attached, by Java or by an outer JniThreadEnv, must stay attached
    // after this scope.
    if (attached_) vm_->DetachCurrentThread();
}
