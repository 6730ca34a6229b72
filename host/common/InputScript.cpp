/*
 * Reads a scripted session into events grouped by frame, and writes lines of the same format.
 * load() reads the file within a size limit, parse() walks it line by line and passes '#' lines to
 * parseComment(), and eventsAt() hands out one frame's events. The line writers and the parser
 * must change together, or recorded sessions stop replaying. Parsing adds to what the object
 * already holds and stops at the first bad line, keeping the events before it, so a script that
 * failed to parse is incomplete.
 */
#include "common/InputScript.h"

#include <cstdio>
#include <sstream>

#include "base/FileUtils.h"
#include "common/HostOptions.h"

namespace {
std::string lineError(int lineNo, const std::string& what) {
    return "line " + std::to_string(lineNo) + ": " + what;
}
}  // namespace

// `text` begins after the '#', so "# seed 7" and "#seed 7" both carry a seed, while "# seed 7
// again" has three words and is skipped. A second seed or date line replaces the first.
bool InputScript::parseComment(const std::string& text, int lineNo, std::string& error) {
    std::istringstream ls(text);
    std::vector<std::string> words;
    for (std::string w; ls >> w;) words.push_back(w);
    // Only the exact two-word forms carry a value; any other comment is free text.
    if (words.size() != 2 || (words[0] != "seed" && words[0] != "today")) return true;
    if (words[0] == "seed") {
        std::istringstream v(words[1]);
        long seed = 0;
        // eof() shows that the whole word was used: "12x" reads 12 but leaves the 'x', and is
        // refused. A number too large for long fails the read itself.
        if (!(v >> seed) || !v.eof()) {
            error = lineError(lineNo, "the seed must be a whole number");
            return false;
        }
        seed_ = seed;
        return true;
    }
    if (!isCalendarDate(words[1])) {
        error = lineError(lineNo, "not a date YYYYMMDD: " + words[1]);
        return false;
    }
    today_ = words[1];
    return true;
}

std::string InputScript::seedLine(long seed) { return "# seed " + std::to_string(seed); }

std::string InputScript::todayLine(const std::string& today) { return "# today " + today; }

std::string InputScript::keyLine(long long frame, bool down, int code) {
    return std::to_string(frame) + (down ? " key-down " : " key-up ") + std::to_string(code);
}

// Any kind other than TouchBegin and TouchMove is written as touch-end, so call this for touch
// events only.
std::string InputScript::touchLine(long long frame, qv::InputEvent::Kind kind, const qv::Vec2& at) {
    const char* name = kind == qv::InputEvent::Kind::TouchBegin  ? " touch-begin "
                       : kind == qv::InputEvent::Kind::TouchMove ? " touch-move "
                                                                 : " touch-end ";
    // Nine significant digits give back the same float when read again.
    char xy[64];
    std::snprintf(xy, sizeof xy, "%.9g %.9g", (double)at.x, (double)at.y);
    return std::to_string(frame) + name + xy;
}

bool InputScript::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // With '\r' in the set, an empty line of a file with CRLF endings still counts as blank.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (line[first] == '#') {
            if (!parseComment(line.substr(first + 1), lineNo, error)) return false;
            continue;
        }
        std::istringstream ls(line);
        long long frame = 0;
        std::string kind;
        // Frames count from 1, so an event for frame 0 would never come up.
        if (!(ls >> frame >> kind) || frame < 1) {
            error = "line " + std::to_string(lineNo) + ": expected a frame number (from 1) and an event";
            return false;
        }
        qv::InputEvent e{};
        if (kind == "key-down" || kind == "key-up") {
            e.kind = kind == "key-down" ? qv::InputEvent::Kind::KeyDown : qv::InputEvent::Kind::KeyUp;
            if (!(ls >> e.keyCode)) {
                error = "line " + std::to_string(lineNo) + ": " + kind + " needs a key code";
                return false;
            }
        } else if (kind == "touch-begin" || kind == "touch-move" || kind == "touch-end") {
            e.kind = kind == "touch-begin"  ? qv::InputEvent::Kind::TouchBegin
                     : kind == "touch-move" ? qv::InputEvent::Kind::TouchMove
                                            : qv::InputEvent::Kind::TouchEnd;
            if (!(ls >> e.location.x >> e.location.y)) {
                error = "line " + std::to_string(lineNo) + ": " + kind + " needs X and Y";
                return false;
            }
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown event '" + kind + "'";
            return false;
        }
        // Left-over words are an error, so "5 key-down 13 14" is refused instead of losing the 14.
        // A comment after an event is refused too.
        std::string rest;
        if (ls >> rest) {
            error = "line " + std::to_string(lineNo) + ": unexpected '" + rest + "' after the event";
            return false;
        }
        // Lines need not be in frame order; events of the same frame keep their order in the file.
        byFrame_[frame].push_back(e);
        ++count_;
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::string why;
    auto text = qv::FileUtils::readRegularFile(path, kMaxBytes, why);
    if (!text) {
        error = path + ": " + why;
        return false;
    }
    return parse(*text, error);
}

// A frame without events gets the shared empty vector, so looking it up adds nothing to the map.
// The reference points into the script and must not outlive it.
const std::vector<qv::InputEvent>& InputScript::eventsAt(long long frame) const {
    static const std::vector<qv::InputEvent> none;
    auto it = byFrame_.find(frame);
    return it == byFrame_.end() ? none : it->second;
}
