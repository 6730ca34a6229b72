// Talk lines appear one character at a time, every kInterval seconds. UTF-8 text is cut at whole
// characters only, whatever their width: Chinese takes three bytes, digits and punctuation may
// take one, and half a character would draw as garbage. Used by the fight's talk panel and the
// tutorial's talks.
//
// A line is wrapped once, whole, before it types: a prefix wrapped on its own could break
// elsewhere (a closing mark typed last pulls the character before it down to the next line), so
// the typed text carries the whole line's breaks and no character moves while it types.
#pragma once
#include <cstddef>
#include <string>

namespace qv {
class Label;
}

class TalkTyping {
public:
    static constexpr float kInterval = 0.1f;  // seconds between two characters

    // Bytes of the character starting with `lead`; a stray continuation byte or an invalid lead
    // counts as one, so malformed text still advances.
    static size_t charWidth(unsigned char lead);
    // The first n characters of s (all of s when it has fewer).
    static std::string firstChars(const std::string& s, int n);
    static int charCount(const std::string& s);
    // True once `shown` characters cover the whole line.
    static bool typedOut(const std::string& line, int shown) { return shown >= charCount(line); }

    // `line` as `label` wraps it: its lines joined by '\n'. The label is left showing the line.
    static std::string wrapped(qv::Label& label, const std::string& line);
    // The first n characters of `line` (as firstChars counts them) in its wrapped form: the
    // characters the label keeps, with the breaks before the last of them; once n covers the
    // line, the line itself.
    static std::string firstCharsWrapped(const std::string& line, const std::string& wrapped, int n);
};
