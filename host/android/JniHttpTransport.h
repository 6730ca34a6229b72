// The engine's HTTP transport on a device, where there is no libcurl: each request is made by
// com.core.HttpCall (the platform's HttpURLConnection) on the HTTP client's worker thread. The
// class is looked up once, where the app's class loader is seen (JNI_OnLoad); without it every
// request fails with that reason. A cancelled transfer is refused before it starts; one under way
// ends within its time-outs.
#pragma once
#include <jni.h>

#include "net/HttpTransport.h"

class JniHttpTransport : public qv::HttpTransport {
public:
    explicit JniHttpTransport(JNIEnv* env);
    ~JniHttpTransport() override;
    JniHttpTransport(const JniHttpTransport&) = delete;
    JniHttpTransport& operator=(const JniHttpTransport&) = delete;

    bool usable() const { return perform_ != nullptr; }
    qv::HttpResponse perform(const qv::HttpTransfer& transfer) override;

private:
    jclass call_ = nullptr;    // global reference to com.core.HttpCall
    jclass answer_ = nullptr;  // and to its Answer
    jclass string_ = nullptr;  // java.lang.String, for the header array
    jmethodID perform_ = nullptr;
    jfieldID status_ = nullptr, body_ = nullptr, error_ = nullptr;
};
