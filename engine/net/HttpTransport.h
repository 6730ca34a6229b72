// HttpTransport: carries one HTTP request to its end on the client's worker thread. The engine
// holds one transport; a program installs the real one at start-up (net/curl), and until then
// the null twin fails every request with a reason, so callers see an ordinary failed answer.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

#include "net/HttpClient.h"

namespace qv {

struct HttpTransfer {
    const HttpRequest* request = nullptr;
    long connectSeconds = 5;
    long totalSeconds = 15;
    size_t maxResponse = 1 << 20;  // a longer answer fails as too large
    // Set from another thread when the client shuts down: the transfer stops early.
    const std::atomic<bool>* cancel = nullptr;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Blocks until the answer is in, the time is up or the transfer is cancelled. The request's
    // headers have been checked by the client.
    virtual HttpResponse perform(const HttpTransfer& transfer) = 0;

    // The installed transport (the null twin when none is). Install before the first request.
    static HttpTransport& get();
    // Replaces the transport; null puts the null twin back.
    static void install(std::unique_ptr<HttpTransport> transport);
};

class NullHttpTransport : public HttpTransport {
public:
    HttpResponse perform(const HttpTransfer& transfer) override;
};

}  // namespace qv
