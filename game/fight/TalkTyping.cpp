#include "fight/TalkTyping.h"

#include <algorithm>
#include <vector>

#include "scene/Label.h"

size_t TalkTyping::charWidth(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string TalkTyping::firstChars(const std::string& s, int n) {
    size_t at = 0;
    // The minimum stops a character cut short at the end from carrying the position past the
    // string.
    for (int i = 0; i < n && at < s.size(); ++i)
        at = std::min(s.size(), at + charWidth((unsigned char)s[at]));
    return s.substr(0, at);
}

int TalkTyping::charCount(const std::string& s) {
    int n = 0;
    for (size_t at = 0; at < s.size(); ++n) at += charWidth((unsigned char)s[at]);
    return n;
}

std::string TalkTyping::wrapped(qv::Label& label, const std::string& line) {
    label.setString(line);
    const std::vector<std::string>& lines = label.getLines();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

std::string TalkTyping::firstCharsWrapped(const std::string& line, const std::string& wrapped, int n) {
    // Typed out, the line itself: it wraps the same.
    if (typedOut(line, n)) return line;
    // The wrapped text is the line with some characters dropped (a space where it breaks, bytes
    // the label cannot draw) and breaks put in: walk both, keeping the characters they share.
    std::string out;
    int breaksDue = 0;  // breaks of the wrapping, put in once a character follows them
    size_t at = 0, w = 0;
    for (int i = 0; i < n && at < line.size();) {
        const size_t len = std::min(line.size() - at, charWidth((unsigned char)line[at]));
        if (w < wrapped.size() && wrapped.compare(w, len, line, at, len) == 0) {
            out.append((size_t)breaksDue, '\n');
            breaksDue = 0;
            out.append(line, at, len);
            w += len;
        } else if (w < wrapped.size() && wrapped[w] == '\n') {
            ++breaksDue;
            ++w;
            continue;
        }
        at += len;
        ++i;
    }
    return out;
}
