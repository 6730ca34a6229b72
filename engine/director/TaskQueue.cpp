/*
 * Holds the posted closures in one list behind a mutex, shared by posting, running, testing and
 * clearing.
 */
#include "director/TaskQueue.h"

#include <mutex>
#include <vector>

namespace qv {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>>& tasks() {
    static std::vector<std::function<void()>> t;
    return t;
}
}  // namespace

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(g_mutex);
    tasks().push_back(std::move(task));
}

void TaskQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Swapping the batch out lets the tasks run without the lock, so a task can itself call
        // post without deadlocking.
        batch.swap(tasks());
    }
    for (auto& t : batch) t();
}

bool TaskQueue::empty() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return tasks().empty();
}

void TaskQueue::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    tasks().clear();
}

}  // namespace qv
