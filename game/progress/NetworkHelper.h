// The two calls of the cloud key-value service: the query of the stored account's record and the
// upload of a fresh snapshot. Requests go through the engine's HTTP client; completions arrive on
// the main thread.
#pragma once
#include <functional>
#include <string>

#include "progress/RequestResult.h"

namespace qv {
class HttpClient;
struct HttpResponse;
}  // namespace qv

// Address prefix of the service; the call paths are appended directly. Empty: no requests.
extern std::string baseUrl;

class NetworkHelper {
public:
    using Callback = std::function<void(RequestResult, const std::string&)>;

    // The largest query answer read; anything longer is a failure (the snapshot is a few hundred bytes).
    static constexpr size_t kMaxAnswerBytes = 256 * 1024;

    // baseUrl from the host activity (JavaCall::getBaseUrl).
    static void initBaseUrl();
    // Queries the record of the stored "uid". Without an account or an address nothing is sent and
    // the callback is never called.
    static void getGameData(Callback callback);
    // Uploads a snapshot of the local progress for the stored "uid". The callback is never called;
    // the service's acknowledgement is what the device and the account then agree on.
    static void postGameData(Callback callback = nullptr);

    // Completion of the query for account `uid`: the callback gets (REQUEST_SUCCESS, snapshot text),
    // (REQUEST_SUCCESS, "") when the account has no record, or (REQUEST_FAILURE, "error"). An answer
    // that arrives after the stored account changed is dropped.
    static void onGetCompleted(qv::HttpClient* client, const qv::HttpResponse& response,
                               const Callback& callback, int uid);
    static void onPostCompleted(qv::HttpClient* client, const qv::HttpResponse& response);

    // Reads a query answer body: false when it is not the service's answer; else `data` is the
    // snapshot text ("" when "data" is null or empty). Exposed for tests and the fuzz target.
    static bool parseQueryAnswer(const std::string& body, std::string& data);
    // True when an update answer is the service's acknowledgement ("code" 200).
    static bool parseUpdateAnswer(const qv::HttpResponse& response);

    // The request URLs for an account (decimal uid).
    static std::string queryUrl(int uid);
    static std::string updateUrl();
};

// baseUrl back to empty (tests, automation).
void resetNetworkHelper();
