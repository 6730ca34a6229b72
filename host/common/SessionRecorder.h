// `--record FILE`: writes the session as an input script that replays it exactly. The file
// starts with the seed and the date as comment lines that the script reader understands, then
// holds every key and touch event the game received, in the frame it was dispatched. Each line
// is flushed at once, so a session that is killed keeps what it recorded.
#pragma once
#include <cstdio>
#include <string>

namespace qv {
class EventListener;
}

class SessionRecorder {
public:
    ~SessionRecorder();
    // Creates the file with its header; false with `error` when it cannot be written.
    bool open(const std::string& path, long seed, const std::string& today, std::string& error);
    // Listens to every input event before any screen does (never consuming one).
    void attach();
    // The frame being run: events dispatched now are written under it.
    void setFrame(long long frame) { frame_ = frame; }
    void close();

private:
    void write(const std::string& line);

    std::FILE* file_ = nullptr;
    long long frame_ = 0;
    qv::EventListener* keys_ = nullptr;
    qv::EventListener* touches_ = nullptr;
};
