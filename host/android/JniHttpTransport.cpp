/*
 * Performs an HTTP request by passing its parts and limits to a static Java method, blocking the
 * calling thread until that returns, and then copies the status, bytes and error text out of the
 * answer object. The constructor resolves the classes, the method and the fields, and perform_
 * stands for all of them. Failures come back as text in the response's error.
 */
#include "android/JniHttpTransport.h"

#include "android/JniStrings.h"
#include "android/JniThreadEnv.h"
#include "base/Log.h"

namespace {

// Gives null when the class is missing, with the exception cleared so that the next lookup may
// run.
jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

JniHttpTransport::JniHttpTransport(JNIEnv* env) {
    call_ = globalClass(env, "com/core/HttpCall");
    answer_ = globalClass(env, "com/core/HttpCall$Answer");
    string_ = globalClass(env, "java/lang/String");
    // With one class missing perform_ stays null; the references that were obtained are released
    // by the destructor.
    if (!call_ || !answer_ || !string_) {
        qv::log("JNI: no com.core.HttpCall; the game's HTTP requests fail");
        return;
    }
    perform_ = env->GetStaticMethodID(call_, "perform",
                                      "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;[BIII)"
                                      "Lcom/core/HttpCall$Answer;");
    status_ = env->GetFieldID(answer_, "status", "I");
    body_ = env->GetFieldID(answer_, "body", "[B");
    error_ = env->GetFieldID(answer_, "error", "Ljava/lang/String;");
    if (env->ExceptionCheck() || !perform_ || !status_ || !body_ || !error_) {
        env->ExceptionClear();
        // Cleared even when only a field is missing, so that a non-null perform_ means the whole
        // set is there.
        perform_ = nullptr;
        qv::log("JNI: com.core.HttpCall has not the expected perform and Answer; HTTP requests fail");
    }
}

JniHttpTransport::~JniHttpTransport() {
    JniThreadEnv env;
    if (!env) return;
    for (jclass c : {call_, answer_, string_})
        if (c) env.get()->DeleteGlobalRef(c);
}

qv::HttpResponse JniHttpTransport::perform(const qv::HttpTransfer& job) {
    qv::HttpResponse r;
    if (!job.request) {
        r.error = "no request";
        return r;
    }
    const qv::HttpRequest& request = *job.request;
    r.tag = request.tag;
    if (job.cancel && job.cancel->load()) {
        r.error = "cancelled: the HTTP client shut down";
        return r;
    }
    if (!perform_) {
        r.error = "no HTTP on this host (com.core.HttpCall is missing)";
        return r;
    }
    JniThreadEnv scope;
    JNIEnv* env = scope.get();
    if (!env) {
        r.error = "the HTTP worker cannot reach the Java VM";
        return r;
    }
    // Local references of one call; the frame is popped whatever happens.
    if (env->PushLocalFrame(16) != 0) {
        // No frame was pushed on this path, so it returns without popping one.
        env->ExceptionClear();
        r.error = "out of Java memory";
        return r;
    }
    jstring method = newJavaString(env, request.method == qv::HttpRequest::Method::Post ? "POST" : "GET");
    jstring url = newJavaString(env, request.url);
    jobjectArray headers = env->NewObjectArray((jsize)request.headers.size(), string_, nullptr);
    for (size_t i = 0; headers && i < request.headers.size(); ++i)
        env->SetObjectArrayElement(headers, (jsize)i, newJavaString(env, request.headers[i]));
    // An empty body still gives an array, of length 0, so Java receives no null for it.
    jbyteArray body = env->NewByteArray((jsize)request.body.size());
    if (body)
        env->SetByteArrayRegion(body, 0, (jsize)request.body.size(),
                                reinterpret_cast<const jbyte*>(request.body.data()));
    jobject answer = nullptr;
    // A failed conversion or allocation skips the call and leaves answer null, which ends in the
    // same branch as a Java exception. The limits go over in milliseconds: 10 seconds becomes
    // 10000.
    if (method && url && headers && body && !env->ExceptionCheck())
        answer = env->CallStaticObjectMethod(call_, perform_, method, url, headers, body,
                                             (jint)(job.connectSeconds * 1000),
                                             (jint)(job.totalSeconds * 1000), (jint)job.maxResponse);
    if (env->ExceptionCheck() || !answer) {
        env->ExceptionClear();
        r.error = "the HTTP request threw in Java";
        env->PopLocalFrame(nullptr);
        return r;
    }
    r.statusCode = env->GetIntField(answer, status_);
    auto error = static_cast<jstring>(env->GetObjectField(answer, error_));
    auto bytes = static_cast<jbyteArray>(env->GetObjectField(answer, body_));
    std::string text;
    if (bytes) {
        text.resize((size_t)env->GetArrayLength(bytes));
        env->GetByteArrayRegion(bytes, 0, (jsize)text.size(), reinterpret_cast<jbyte*>(text.data()));
    }
    // An error text from Java wins over the status, and the body is then dropped. Without one, 404
    // gives "HTTP status 404" with the body kept, and 200 to 299 is a success.
    if (error) {
        r.error = javaStringToUtf8(env, error);
    } else if (r.statusCode < 200 || r.statusCode > 299) {
        r.error = "HTTP status " + std::to_string(r.statusCode);
        r.body = std::move(text);
    } else {
        r.succeeded = true;
        r.body = std::move(text);
    }
    // By now the texts are copied into r, so the Java references can go.
    env->PopLocalFrame(nullptr);
    return r;
}
