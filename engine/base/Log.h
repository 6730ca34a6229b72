// The platform log: printf-style lines to stderr, to an optional file, and to any sinks tests install.
#pragma once
#include <functional>
#include <string>

namespace qv {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

// Also append every line to this file ("" closes it).
void setLogFile(const std::string& path);
// Tests capture lines through a sink; returns an id to remove it with.
int addLogSink(std::function<void(const std::string&)> sink);
void removeLogSink(int id);
// Quiet mode: lines still reach the file and sinks, but not stderr.
void setLogToStderr(bool on);

}  // namespace qv
