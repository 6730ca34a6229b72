#include "common/InputScript.h"

#include <sstream>

#include "base/FileUtils.h"

bool InputScript::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream ls(line);
        long long frame = 0;
        std::string kind;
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
        byFrame_[frame].push_back(e);
        ++count_;
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    auto text = qv::FileUtils::readFile(path);
    if (!text) {
        error = "cannot read " + path;
        return false;
    }
    return parse(*text, error);
}

const std::vector<qv::InputEvent>& InputScript::eventsAt(long long frame) const {
    static const std::vector<qv::InputEvent> none;
    auto it = byFrame_.find(frame);
    return it == byFrame_.end() ? none : it->second;
}
