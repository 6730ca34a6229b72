// CurlTransport: the HTTP transport on libcurl (http and https only, no signals, the response
// capped while it arrives).
#pragma once
#include <mutex>

#include "net/HttpTransport.h"

namespace qv {

class CurlTransport : public HttpTransport {
public:
    // Sets the library up: construct it on the main thread before any transfer starts.
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResponse perform(const HttpTransfer& transfer) override;

private:
    std::mutex mutex_;        // one transfer at a time on the kept handle
    void* handle_ = nullptr;  // CURL*, kept for connection reuse
};

}  // namespace qv
