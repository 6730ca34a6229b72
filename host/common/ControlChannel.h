// The control channel of `--control`: a program drives the game through a line protocol, one
// JSON object a line each way. Commands: step N frames, key down/up with an engine key code,
// touch begin/move/end at design coordinates, dump the state, quit (docs/automation.md).
// A command that cannot be understood gets an error answer and changes nothing.
#pragma once
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "director/Director.h"

// What the channel drives: the host loop in the program, a stand-in in tests.
class ControlTarget {
public:
    virtual ~ControlTarget() = default;
    // Runs one frame; false when no frame ran because the game has ended.
    virtual bool runFrame() = 0;
    // Frames run so far.
    virtual long long frame() const = 0;
    // Input for the next frame.
    virtual void queue(const qv::InputEvent& e) = 0;
    virtual nlohmann::ordered_json state() = 0;
};

class ControlChannel {
public:
    // A command line longer than this is refused (and its rest skipped) rather than buffered.
    static constexpr size_t kMaxLine = 64 * 1024;
    // Frames one step command may ask for; a larger run is several steps.
    static constexpr long long kMaxStep = 1000000;

    explicit ControlChannel(ControlTarget& target) : target_(target) {}

    // One command line in, its answer (one JSON object, no newline) out.
    std::string handle(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Answers every command line of `in` on `out` (flushed after each answer) until quit or the
    // end of the input.
    void serve(std::FILE* in, std::FILE* out);

private:
    ControlTarget& target_;
    bool quit_ = false;
};
