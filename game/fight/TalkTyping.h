// Talk lines appear one character at a time, every kInterval seconds. UTF-8 text is cut at whole
// characters only, whatever their width: Chinese takes three bytes, digits and punctuation may
// take one, and half a character would draw as garbage. Used by the fight's talk panel and the
// tutorial's talks.
#pragma once
#include <cstddef>
#include <string>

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
};
