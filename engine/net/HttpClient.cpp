#include "net/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <strings.h>

#include <curl/curl.h>

#include "base/Log.h"
#include "director/TaskQueue.h"

namespace qv {
namespace {

struct Job {
    HttpRequest request;
    std::function<void(const HttpResponse&)> onComplete;
    long connectSeconds = 5;
    long totalSeconds = 15;
    size_t maxResponse = 1 << 20;
};

// Per-transfer state the curl call-backs see.
struct Transfer {
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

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
    return t->cancel->load() ? 1 : 0;  // non-zero aborts: shutdown does not wait for a slow server
}

// A header line with a line break would smuggle further headers or a second request.
bool headerIsSafe(const std::string& h) { return h.find_first_of("\r\n") == std::string::npos && !h.empty(); }

// The public calls come from the main thread; only the transfers run on the worker.
class Worker {
public:
    Worker() {
        // The library must be set up once, before any thread that uses it starts.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Make sure the task queue outlives us: it is created first, so it is destroyed after.
        TaskQueue::empty();
    }

    ~Worker() { stop(false); }

    void setTimeouts(long connectSeconds, long totalSeconds) {
        std::lock_guard<std::mutex> lock(mutex_);
        connect_ = connectSeconds > 0 ? connectSeconds : 1;
        total_ = totalSeconds > 0 ? totalSeconds : 1;
    }

    void setMaxResponseSize(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        maxResponse_ = bytes;
    }

    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> onComplete) {
        std::lock_guard<std::mutex> lock(mutex_);
        Job job;
        job.request = request;
        job.onComplete = std::move(onComplete);
        job.connectSeconds = connect_;
        job.totalSeconds = total_;
        job.maxResponse = maxResponse_;
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            stopping_ = false;
            cancel_ = false;
            thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    void drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || !thread_.joinable(); });
    }

    // `post` false at process exit: the main loop is gone, nobody would run the completions.
    void stop(bool post) {
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            cancel_ = true;
            postCompletions_ = post;
            dropped.swap(queue_);
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            postCompletions_ = true;
        }
        idle_.notify_all();
        if (!post) return;
        for (Job& job : dropped) {
            HttpResponse r;
            r.tag = job.request.tag;
            r.error = "cancelled: the HTTP client shut down";
            complete(job, std::move(r));
        }
    }

private:
    void run() {
        CURL* curl = curl_easy_init();
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            HttpResponse response = perform(curl, job);
            lock.lock();
            if (postCompletions_) complete(job, std::move(response));
            busy_ = false;
            idle_.notify_all();
        }
        lock.unlock();
        if (curl) curl_easy_cleanup(curl);
    }

    static void complete(Job& job, HttpResponse response) {
        if (!job.onComplete) return;
        auto callback = std::move(job.onComplete);
        TaskQueue::post(
            [callback = std::move(callback), response = std::move(response)] { callback(response); });
    }

    HttpResponse perform(CURL* curl, const Job& job) {
        HttpResponse r;
        r.tag = job.request.tag;
        if (!curl) {
            r.error = "HTTP client could not start a transfer";
            return r;
        }
        for (const std::string& h : job.request.headers) {
            if (!headerIsSafe(h)) {
                r.error = "refused a request header that is empty or contains a line break";
                return r;
            }
        }
        curl_easy_reset(curl);
        Transfer transfer;
        transfer.cap = job.maxResponse;
        transfer.cancel = &cancel_;
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_slist* headers = nullptr;
        bool callerSetExpect = false;
        for (const std::string& h : job.request.headers) {
            headers = curl_slist_append(headers, h.c_str());
            if (h.size() >= 7 && strncasecmp(h.c_str(), "Expect:", 7) == 0) callerSetExpect = true;
        }
        // Without this, larger bodies wait for a "100 Continue" that simple servers never send.
        if (!callerSetExpect) headers = curl_slist_append(headers, "Expect:");

        curl_easy_setopt(curl, CURLOPT_URL, job.request.url.c_str());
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
        if (job.request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)job.request.body.size());
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }

        CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.statusCode);
        curl_slist_free_all(headers);

        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "response too large (limit " + std::to_string(job.maxResponse) + " bytes)";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled: the HTTP client shut down";
        } else if (code != CURLE_OK) {
            r.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        } else if (r.statusCode < 200 || r.statusCode > 299) {
            r.error = "HTTP status " + std::to_string(r.statusCode);
            r.body = std::move(transfer.body);
        } else {
            r.succeeded = true;
            r.body = std::move(transfer.body);
        }
        return r;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::thread thread_;
    bool stopping_ = false;
    bool busy_ = false;
    bool postCompletions_ = true;
    // Read by the transfer call-back, which runs without the lock.
    std::atomic<bool> cancel_{false};
    long connect_ = 5;
    long total_ = 15;
    size_t maxResponse_ = 1 << 20;
};

Worker& worker() {
    static Worker w;
    return w;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    worker();  // library set-up happens here, on the caller's thread, before any worker exists
    return &client;
}

void HttpClient::setTimeouts(long connectSeconds, long totalSeconds) {
    worker().setTimeouts(connectSeconds, totalSeconds);
}

void HttpClient::setMaxResponseSize(size_t bytes) { worker().setMaxResponseSize(bytes); }

void HttpClient::send(const HttpRequest& request, std::function<void(const HttpResponse&)> onComplete) {
    worker().send(request, std::move(onComplete));
}

void HttpClient::drain() { worker().drain(); }

void HttpClient::shutdown() { worker().stop(true); }

}  // namespace qv
