// HTTP client: requests run on one worker thread, carried by the installed transport (libcurl in
// the programs); every completion, success or failure, is handed to the main-thread task queue
// and runs there during a frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qv {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    std::string tag;
};

struct HttpResponse {
    bool succeeded = false;  // transport worked and the status is 2xx
    long statusCode = 0;     // 0 when no answer arrived
    std::string body;
    std::string error;  // reason for a failure, for the log
    std::string tag;
};

class HttpClient {
public:
    static HttpClient* getInstance();
    // Time-outs in seconds and the response cap in bytes (defaults: 5 s connect, 15 s total, 1 MiB).
    void setTimeouts(long connectSeconds, long totalSeconds);
    void setMaxResponseSize(size_t bytes);
    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> onComplete);
    // Waits for the worker to finish its queue (tests, shutdown); completions still go to the queue.
    void drain();
    // The same, waiting at most `milliseconds`; true when the queue was emptied in time.
    bool drainFor(int milliseconds);
    void shutdown();
};

}  // namespace qv
