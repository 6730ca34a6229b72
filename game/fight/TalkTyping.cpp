/*
 * Steps through UTF-8 text by the width its lead bytes announce, to cut or count characters.
 */
#include "fight/TalkTyping.h"

#include <algorithm>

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
