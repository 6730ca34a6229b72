/*
 * Runs HTTP requests one at a time on a single background thread. A send queues a job and starts
 * the thread if none exists; the thread takes jobs in order, hands each to the installed transport
 * without holding the lock, and posts the completion to the main-thread task queue. One mutex
 * guards the queue, the settings and the state flags, with one condition variable to wake the
 * thread and another for callers waiting until it is idle.
 */
#include "net/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "director/TaskQueue.h"
#include "net/HttpTransport.h"

namespace qv {
namespace {

// A request with the limits in force when it was sent, so changing the time-outs or the size cap
// affects later sends only.
struct Job {
    HttpRequest request;
    std::function<void(const HttpResponse&)> onComplete;
    long connectSeconds = 5;
    long totalSeconds = 15;
    size_t maxResponse = 1 << 20;
};

// A header line with a line break would smuggle further headers or a second request.
bool headerIsSafe(const std::string& h) { return h.find_first_of("\r\n") == std::string::npos && !h.empty(); }

// The public calls come from the main thread; only the transfers run on the worker.
class Worker {
public:
    Worker() {
        // Make sure the task queue outlives us: it is created first, so it is destroyed after.
        TaskQueue::empty();
    }

    ~Worker() { stop(false); }

    void setTimeouts(long connectSeconds, long totalSeconds) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Zero or negative time-outs become 1 second.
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
        // The thread starts with the first send, and again with the first send after a shutdown,
        // since a joined thread is no longer joinable. The flags left set by stop must be reset
        // first, or the new thread would quit at once.
        if (!thread_.joinable()) {
            stopping_ = false;
            cancel_ = false;
            thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    void drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue is not enough, because the last job may still be in transfer; busy_
        // covers that. Without a thread there is nothing to wait for.
        idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || !thread_.joinable(); });
    }

    bool drainFor(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, limit,
                              [this] { return (queue_.empty() && !busy_) || !thread_.joinable(); });
    }

    // `post` false at process exit: the main loop is gone, nobody would run the completions.
    void stop(bool post) {
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            cancel_ = true;
            postCompletions_ = post;
            // Taking the waiting jobs out under the lock leaves the thread at most the transfer it
            // is already running.
            dropped.swap(queue_);
            wake_.notify_all();
        }
        // Joined without the lock, which the thread needs in order to finish its job and see
        // stopping_.
        if (thread_.joinable()) thread_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            postCompletions_ = true;
        }
        idle_.notify_all();
        if (!post) return;
        // Jobs that never started still get a completion, with an error and status 0. They are
        // posted after the join, so they follow the completion of the interrupted transfer.
        for (Job& job : dropped) {
            HttpResponse r;
            r.tag = job.request.tag;
            r.error = "cancelled: the HTTP client shut down";
            complete(job, std::move(r));
        }
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            // The transfer runs unlocked so that send, the setters and stop are not blocked for
            // its whole duration.
            lock.unlock();
            HttpResponse response = perform(job);
            lock.lock();
            // Posted before busy_ is cleared, so when drain returns the completion is already in
            // the task queue.
            if (postCompletions_) complete(job, std::move(response));
            busy_ = false;
            idle_.notify_all();
        }
    }

    static void complete(Job& job, HttpResponse response) {
        if (!job.onComplete) return;
        auto callback = std::move(job.onComplete);
        // The closure owns both the callback and the response, because the job is gone by the time
        // a frame runs it.
        TaskQueue::post(
            [callback = std::move(callback), response = std::move(response)] { callback(response); });
    }

    HttpResponse perform(const Job& job) {
        for (const std::string& h : job.request.headers) {
            // One bad header refuses the whole request before the transport sees it; the caller
            // gets the error through the normal completion.
            if (!headerIsSafe(h)) {
                HttpResponse r;
                r.tag = job.request.tag;
                r.error = "refused a request header that is empty or contains a line break";
                return r;
            }
        }
        HttpTransfer transfer;
        transfer.request = &job.request;
        transfer.connectSeconds = job.connectSeconds;
        transfer.totalSeconds = job.totalSeconds;
        transfer.maxResponse = job.maxResponse;
        transfer.cancel = &cancel_;
        HttpResponse r = HttpTransport::get().perform(transfer);
        // The tag is set here, so the caller can match the response whatever the transport filled
        // in.
        r.tag = job.request.tag;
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
    // Read by the transport during a transfer, which runs without the lock.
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
    worker();  // the worker's queue is set up here, on the caller's thread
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

bool HttpClient::drainFor(int milliseconds) {
    // A negative limit counts as 0, which checks the state without waiting.
    return worker().drainFor(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
}

// Cancels the running transfer and blocks until the thread has ended; a later send starts a new
// one.
void HttpClient::shutdown() { worker().stop(true); }

}  // namespace qv
