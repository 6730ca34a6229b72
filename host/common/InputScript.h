// Scripted input: one event a line, "FRAME key-down CODE", "FRAME key-up CODE",
// "FRAME touch-begin X Y", "FRAME touch-move X Y", "FRAME touch-end X Y" (design coordinates).
// Frames count from 1; the events of frame N are dispatched at the start of the N-th frame.
// Blank lines and lines starting with '#' are ignored.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "director/Director.h"

class InputScript {
public:
    // False with `error` naming the line when the text is malformed.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    const std::vector<qv::InputEvent>& eventsAt(long long frame) const;
    size_t size() const { return count_; }

private:
    std::map<long long, std::vector<qv::InputEvent>> byFrame_;
    size_t count_ = 0;
};
