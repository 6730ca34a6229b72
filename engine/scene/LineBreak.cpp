#include "scene/LineBreak.h"

#include <algorithm>

namespace qv {
namespace {

// One character of the paragraph: its code point and where its bytes are.
struct Char {
    uint32_t cp;
    size_t at, len;
};

std::vector<Char> decode(const std::string& s) {
    std::vector<Char> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = (unsigned char)s[i];
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        n = std::min(n, s.size() - i);
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3Fu);
        out.push_back({cp, i, n});
        i += n;
    }
    return out;
}

std::vector<uint32_t> codePoints(const char* utf8) {
    std::vector<uint32_t> out;
    for (const Char& c : decode(utf8)) out.push_back(c.cp);
    return out;
}

bool contains(const std::vector<uint32_t>& set, uint32_t cp) {
    return std::find(set.begin(), set.end(), cp) != set.end();
}

LineBreakRules makeChinese() {
    LineBreakRules r;
    // Closing punctuation, closing brackets and quotes, ellipses and marks that follow a word.
    r.noLineStart = codePoints(
        "，。、；：？！．｡､）］｝〕〉》」』】〗〙〛｣｠’”〞〟…‥·・％‰℃"
        "!),.:;?]}%");
    // Opening brackets and quotes.
    r.noLineEnd = codePoints("（［｛〔〈《「『【〖〘〚｢｟‘“〝([{");
    r.breakAnywhere = {
        {0x2E80, 0x2FDF},    // radicals
        {0x3000, 0x303F},    // CJK symbols and punctuation
        {0x3100, 0x312F},    // bopomofo
        {0x31A0, 0x31BF},    // bopomofo extended
        {0x3200, 0x33FF},    // enclosed and compatibility symbols
        {0x3400, 0x4DBF},    // ideographs, extension A
        {0x4E00, 0x9FFF},    // unified ideographs
        {0xF900, 0xFAFF},    // compatibility ideographs
        {0xFE30, 0xFE4F},    // compatibility forms
        {0xFF00, 0xFFEF},    // half-width and full-width forms
        {0x20000, 0x3FFFF},  // ideographs, extensions B and later
    };
    return r;
}

void appendMissing(std::vector<uint32_t>& to, const std::vector<uint32_t>& from) {
    for (uint32_t cp : from)
        if (!contains(to, cp)) to.push_back(cp);
}

// The last place in chars[start, end) where the line may break before chars[end], as the end
// of this line and the start of the next; false when there is none.
bool findBreak(const std::vector<Char>& chars, size_t start, size_t end, const LineBreakRules& rules,
               size_t& lineEnd, size_t& nextStart) {
    for (size_t p = end; p > start; --p) {
        const uint32_t before = chars[p - 1].cp;
        if (before == ' ') {
            // A space at the line's start is no break: it would leave an empty line.
            if (p - 1 > start) {
                lineEnd = p - 1;
                nextStart = p;
                return true;
            }
            continue;
        }
        if (chars[p].cp == ' ') continue;  // this space is its own break, one step later
        if (rules.mayBreakBetween(before, chars[p].cp)) {
            lineEnd = nextStart = p;
            return true;
        }
    }
    return false;
}

// Where a line with no allowed break (one long word) is cut: before chars[end], or earlier so
// that a closing mark does not start the next line nor an opening one end this one.
size_t findCut(const std::vector<Char>& chars, size_t start, size_t end, const LineBreakRules& rules) {
    for (size_t p = end; p > start; --p)
        if (rules.mayEndLine(chars[p - 1].cp) && rules.mayStartLine(chars[p].cp)) return p;
    return end;
}

}  // namespace

const LineBreakRules& LineBreakRules::chinese() {
    static const LineBreakRules rules = makeChinese();
    return rules;
}

const LineBreakRules& LineBreakRules::english() {
    static const LineBreakRules rules = [] {
        LineBreakRules more;
        more.breakAfter = codePoints("-/\u2013\u2014");
        return chinese().extendedWith(more);
    }();
    return rules;
}

LineBreakRules LineBreakRules::extendedWith(const LineBreakRules& more) const {
    LineBreakRules r = *this;
    appendMissing(r.noLineStart, more.noLineStart);
    appendMissing(r.noLineEnd, more.noLineEnd);
    r.breakAnywhere.insert(r.breakAnywhere.end(), more.breakAnywhere.begin(), more.breakAnywhere.end());
    appendMissing(r.breakAfter, more.breakAfter);
    return r;
}

bool LineBreakRules::mayStartLine(uint32_t cp) const { return !contains(noLineStart, cp); }

bool LineBreakRules::mayEndLine(uint32_t cp) const { return !contains(noLineEnd, cp); }

bool LineBreakRules::breaksAnywhere(uint32_t cp) const {
    for (const Range& r : breakAnywhere)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

bool LineBreakRules::mayBreakBetween(uint32_t before, uint32_t after) const {
    if (!mayEndLine(before) || !mayStartLine(after)) return false;
    return breaksAnywhere(before) || breaksAnywhere(after) || contains(breakAfter, before);
}

std::vector<std::string> breakParagraph(const std::string& paragraph, float maxWidth,
                                        const std::function<float(const std::string&)>& measure,
                                        const LineBreakRules& rules) {
    if (maxWidth <= 0 || paragraph.empty()) return {paragraph};
    const std::vector<Char> chars = decode(paragraph);
    auto text = [&](size_t from, size_t to) {
        if (from >= to) return std::string();
        return paragraph.substr(chars[from].at, chars[to - 1].at + chars[to - 1].len - chars[from].at);
    };
    std::vector<std::string> lines;
    size_t start = 0, i = 0;  // the line being filled is chars[start, i)
    while (i < chars.size()) {
        if (i == start || measure(text(start, i + 1)) <= maxWidth) {
            ++i;
            continue;
        }
        if (chars[i].cp == ' ') {
            // The overflowing space ends the line and is dropped.
            lines.push_back(text(start, i));
            start = ++i;
            continue;
        }
        size_t lineEnd = i, nextStart = i;
        if (!findBreak(chars, start, i, rules, lineEnd, nextStart))
            lineEnd = nextStart = findCut(chars, start, i, rules);
        lines.push_back(text(start, lineEnd));
        start = nextStart;
        // chars[i] is tried again on the new line.
    }
    lines.push_back(text(start, chars.size()));
    return lines;
}

}  // namespace qv
