// The JNI environment of the calling thread. The VM is remembered once (JNI_OnLoad); a thread the
// VM does not know yet is attached for the scope's lifetime and detached again at its end, so
// threads of our own (the game loop, the HTTP worker) may call into Java too.
#pragma once
#include <jni.h>

void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

class JniThreadEnv {
public:
    JniThreadEnv();
    ~JniThreadEnv();
    JniThreadEnv(const JniThreadEnv&) = delete;
    JniThreadEnv& operator=(const JniThreadEnv&) = delete;

    // Null when there is no VM or the thread cannot be attached.
    JNIEnv* get() const { return env_; }
    explicit operator bool() const { return env_ != nullptr; }

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};
