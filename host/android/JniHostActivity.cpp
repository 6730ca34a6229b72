/*
 * Resolves a table of static Java methods once, in the constructor, and afterwards turns each host
 * operation into a call through the ids kept in methods_. The operations share three helpers, one
 * for each kind of result, except androidToast, which has to build a Java string first. A call
 * takes its environment from a JniThreadEnv and clears what the host threw before it returns.
 */
#include "android/JniHostActivity.h"

#include "android/JniStrings.h"
#include "android/JniThreadEnv.h"
#include "base/Log.h"

namespace {

// One static method to look up. In the signatures "()Z" takes nothing and gives a boolean, and
// "(III)V" takes three ints and gives nothing.
struct MethodSpec {
    const char* name;
    const char* signature;
};

// Indexed by JniHostActivity::Method.
constexpr MethodSpec kMethods[JniHostActivity::MethodCount] = {
    {"startLogin", "()V"},
    {"androidToast", "(Ljava/lang/String;)V"},
    {"showSetting", "()V"},
    {"enterMap", "()V"},
    {"showBanner", "()V"},
    {"hasBanner", "()Z"},
    {"hasTouchScreen", "()Z"},
    {"getBaseUrl", "()Ljava/lang/String;"},
    {"uploadDataPointThree", "(III)V"},
    {"getLanguage", "()Ljava/lang/String;"},
};

// True when the last call threw; the exception is cleared so that the thread can go on using JNI.
bool threw(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    qv::log("JNI: %s threw an exception; ignored", what);
    return true;
}

}  // namespace

JniHostActivity::JniHostActivity(JNIEnv* env, const char* className) : className_(className) {
    jclass local = env->FindClass(className);
    // A missing class leaves NoClassDefFoundError pending; clear it whatever FindClass returned.
    const bool failed = env->ExceptionCheck();
    env->ExceptionClear();
    if (!local || failed) {
        if (local) env->DeleteLocalRef(local);
        qv::log("JNI: host class %s not found; host calls do nothing", className);
        return;
    }
    // The local reference ends with the native call that made it; the global one keeps the class,
    // and with it the method ids, usable in later calls and on other threads.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!class_) {
        threw(env, "NewGlobalRef");
        return;
    }
    // A missing method costs only its own slot; the others are still looked up.
    for (int m = 0; m < MethodCount; ++m) {
        methods_[m] = env->GetStaticMethodID(class_, kMethods[m].name, kMethods[m].signature);
        // NoSuchMethodError is pending for a missing method; it must not reach the next JNI call.
        if (!methods_[m] || env->ExceptionCheck()) {
            env->ExceptionClear();
            methods_[m] = nullptr;
            qv::log("JNI: host class %s has no static %s %s; that call does nothing", className,
                    kMethods[m].name, kMethods[m].signature);
        }
    }
}

JniHostActivity::~JniHostActivity() {
    if (!class_) return;
    // Releasing the reference needs a live VM, which is why JNI_OnUnload deletes the activity
    // before it forgets the VM.
    JniThreadEnv env;
    if (env) env.get()->DeleteGlobalRef(class_);
}

void JniHostActivity::callVoid(Method m, const jvalue* args) {
    // Ids are looked up only after class_ was set, so a non-null id also vouches for the class.
    if (!methods_[m]) return;
    JniThreadEnv env;
    if (!env) return;
    env.get()->CallStaticVoidMethodA(class_, methods_[m], args);
    threw(env.get(), kMethods[m].name);
}

void JniHostActivity::startLogin() { callVoid(StartLogin); }

void JniHostActivity::androidToast(const std::string& text) {
    if (!methods_[AndroidToast]) return;
    JniThreadEnv env;
    if (!env) return;
    jstring s = newJavaString(env.get(), text);
    if (!s) {
        threw(env.get(), "NewString");
        return;
    }
    jvalue arg;
    arg.l = s;
    env.get()->CallStaticVoidMethodA(class_, methods_[AndroidToast], &arg);
    threw(env.get(), kMethods[AndroidToast].name);
    // On a thread the VM already knew, the reference would otherwise stay until that thread
    // returns to Java.
    env.get()->DeleteLocalRef(s);
}

void JniHostActivity::showSetting() { callVoid(ShowSetting); }
void JniHostActivity::enterMap() { callVoid(EnterMap); }
void JniHostActivity::showBanner() { callVoid(ShowBanner); }

bool JniHostActivity::callBoolean(Method m) {
    if (!methods_[m]) return false;
    JniThreadEnv env;
    if (!env) return false;
    const jboolean b = env.get()->CallStaticBooleanMethodA(class_, methods_[m], nullptr);
    // After an exception the returned value means nothing, so this test comes before b is read.
    if (threw(env.get(), kMethods[m].name)) return false;
    return b == JNI_TRUE;
}

bool JniHostActivity::hasBanner() { return callBoolean(HasBanner); }
bool JniHostActivity::hasTouchScreen() { return callBoolean(HasTouchScreen); }

std::string JniHostActivity::callString(Method m) {
    if (!methods_[m]) return std::string();
    JniThreadEnv env;
    if (!env) return std::string();
    jobject o = env.get()->CallStaticObjectMethodA(class_, methods_[m], nullptr);
    if (threw(env.get(), kMethods[m].name)) return std::string();
    // The cast holds because the methods called through here are declared to return a String.
    std::string text = javaStringToUtf8(env.get(), static_cast<jstring>(o));
    if (o) env.get()->DeleteLocalRef(o);
    return text;
}

std::string JniHostActivity::getBaseUrl() { return callString(GetBaseUrl); }
std::string JniHostActivity::getLanguage() { return callString(GetLanguage); }

void JniHostActivity::uploadDataPointThree(int a, int b, int c) {
    jvalue args[3];
    args[0].i = a;
    args[1].i = b;
    args[2].i = c;
    callVoid(UploadDataPointThree, args);
}
