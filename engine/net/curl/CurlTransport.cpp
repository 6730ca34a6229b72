/*
 * Runs one HTTP request to its end on a libcurl easy handle that is created on first use and kept
 * until destruction. perform() takes the mutex, sets the handle up from the request and blocks in
 * curl_easy_perform(). Meanwhile libcurl calls onWrite() to collect the body and onProgress() to
 * ask about cancelling, both working on a Transfer that lives on perform()'s stack. The outcome
 * then becomes either a success or an error text.
 */
#include "net/curl/CurlTransport.h"

#include <strings.h>

#include <curl/curl.h>

#include <string>

namespace qv {
namespace {
// Per-transfer state the curl call-backs see.
struct Transfer {
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Refuses the whole chunk that would pass the cap: with a cap of 1000 and 900 bytes held, 100 more
// still fit but 200 set tooLarge. libcurl reports the refusal as a plain write error, so perform()
// needs the flag to name the cause.
size_t onWrite(char* data, size_t size, size_t count, void* user) {
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // anything other than n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    Transfer* t = static_cast<Transfer*>(user);
    // Non-zero aborts: a shutdown does not wait for a slow server.
    return t->cancel && t->cancel->load() ? 1 : 0;
}
}  // namespace

CurlTransport::CurlTransport() {
    // The library must be set up once, before any thread that uses it starts.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlTransport::~CurlTransport() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

HttpResponse CurlTransport::perform(const HttpTransfer& job) {
    HttpResponse r;
    if (!job.request) {
        r.error = "no request";
        return r;
    }
    const HttpRequest& request = *job.request;
    r.tag = request.tag;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!handle_) handle_ = curl_easy_init();
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl) {
        r.error = "HTTP client could not start a transfer";
        return r;
    }
    // Drops the previous call's options, which still point at its dead locals, but keeps open
    // connections for reuse.
    curl_easy_reset(curl);
    Transfer transfer;
    transfer.cap = job.maxResponse;
    transfer.cancel = job.cancel;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    bool callerSetExpect = false;
    for (const std::string& h : request.headers) {
        headers = curl_slist_append(headers, h.c_str());
        if (h.size() >= 7 && strncasecmp(h.c_str(), "Expect:", 7) == 0) callerSetExpect = true;
    }
    // Without this, larger bodies wait for a "100 Continue" that simple servers never send.
    if (!callerSetExpect) headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)job.maxResponse);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so the request must stay unchanged until the transfer
        // ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)request.body.size());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.statusCode);
    // The handle refers to this list without copying it, so it can be freed only after the
    // transfer.
    curl_slist_free_all(headers);

    // The curl code covers an announced length over the limit, the flag a body that grows past it.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response too large (limit " + std::to_string(job.maxResponse) + " bytes)";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = "cancelled: the HTTP client shut down";
    } else if (code != CURLE_OK) {
        r.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    } else if (r.statusCode < 200 || r.statusCode > 299) {
        // Redirects are not followed, so a 301 also ends here, with its body handed over beside
        // the error.
        r.error = "HTTP status " + std::to_string(r.statusCode);
        r.body = std::move(transfer.body);
    } else {
        r.succeeded = true;
        r.body = std::move(transfer.body);
    }
    return r;
}

}  // namespace qv
