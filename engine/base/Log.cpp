/*
 * Formats a message and hands the finished line to stderr, the log file and the registered sinks,
 * in that order. log() formats into a fixed buffer, so text beyond 4095 characters is cut, while
 * logLine takes a line of any length. One mutex guards the outputs and the sink table.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace qv {
namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_stderr = true;
int g_nextSink = 1;
std::map<int, std::function<void(const std::string&)>>& sinks() {
    static std::map<int, std::function<void(const std::string&)>> s;
    return s;
}
}  // namespace

void logLine(const std::string& line) {
    std::map<int, std::function<void(const std::string&)>> copy;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_stderr) std::fprintf(stderr, "%s\n", line.c_str());
        if (g_file) {
            std::fprintf(g_file, "%s\n", line.c_str());
            std::fflush(g_file);
        }
        copy = sinks();
    }
    // Sinks run on a copy after the lock is released, because the mutex is not recursive: a sink
    // that logs or removes itself would otherwise deadlock.
    for (auto& [id, sink] : copy) sink(line);
}

void log(const char* fmt, ...) {
    char buf[4096];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(buf);
}

void setLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
}

int addLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int id = g_nextSink++;
    sinks()[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    sinks().erase(id);
}

void setLogToStderr(bool on) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stderr = on;
}

}  // namespace qv
