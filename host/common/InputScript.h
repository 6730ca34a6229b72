// Scripted input: one event a line, "FRAME key-down CODE", "FRAME key-up CODE",
// "FRAME touch-begin X Y", "FRAME touch-move X Y", "FRAME touch-end X Y" (design coordinates).
// Frames count from 1; the events of frame N are dispatched at the start of the N-th frame.
// Blank lines and lines starting with '#' are ignored, except the two a recorded session
// starts with: "# seed N" (the session's seed) and "# today YYYYMMDD" (its date).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "director/Director.h"

class InputScript {
public:
    // False with `error` naming the line when the text is malformed.
    bool parse(const std::string& text, std::string& error);
    // Reads a regular file of at most kMaxBytes (a FIFO, a device or a folder is refused).
    bool load(const std::string& path, std::string& error);
    // Far more than a whole campaign's recorded input.
    static constexpr size_t kMaxBytes = size_t(128) << 20;
    const std::vector<qv::InputEvent>& eventsAt(long long frame) const;
    size_t size() const { return count_; }
    // From the "# seed" and "# today" lines; empty when the script has none.
    const std::optional<long>& seed() const { return seed_; }
    const std::string& today() const { return today_; }

    // The lines of the format, as a recorded session writes them.
    static std::string seedLine(long seed);
    static std::string todayLine(const std::string& today);
    static std::string keyLine(long long frame, bool down, int code);
    static std::string touchLine(long long frame, qv::InputEvent::Kind kind, const qv::Vec2& at);

private:
    bool parseComment(const std::string& text, int lineNo, std::string& error);

    std::map<long long, std::vector<qv::InputEvent>> byFrame_;
    size_t count_ = 0;
    std::optional<long> seed_;
    std::string today_;
};
