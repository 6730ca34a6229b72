// The main-thread task queue: any thread may post; the director runs the posted tasks once a
// frame, in posting order, on the main thread.
#pragma once
#include <functional>

namespace qv {

class TaskQueue {
public:
    static void post(std::function<void()> task);
    // Runs what was posted before the call; tasks posted meanwhile wait for the next call.
    static void runPending();
    static bool empty();
    static void clear();
};

}  // namespace qv
