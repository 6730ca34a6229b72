/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and wraps both directions for
 * Java strings. The two decoders assemble a code point from their input, put U+FFFD in place of a
 * malformed piece, and pass the result to the append helper of the other encoding. Those helpers
 * check nothing, so the decoders must hand them valid code points. newJavaString decodes before it
 * calls NewString; javaStringToUtf8 copies the Java characters out first and then encodes them.
 */
#include "android/JniStrings.h"

#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The lead byte holds the top bits and each later byte six more. U+20AC takes the three-byte
// branch: 0xE0|2, 0x80|2, 0x80|0x2C, which is E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += (char16_t)c;
    } else {
        // Beyond U+FFFF the offset from 0x10000 fits in 20 bits, ten per surrogate: U+1F600 leaves
        // 0xF600 and gives D83D DE00.
        c -= 0x10000;
        out += (char16_t)(0xD800 | (c >> 10));
        out += (char16_t)(0xDC00 | (c & 0x3FF));
    }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = (unsigned char)text[i];
        size_t len = 0;
        char32_t c = 0;
        // The smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        char32_t min = 0;
        if (b < 0x80) {
            len = 1, c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, c = b & 0x07, min = 0x10000;
        }
        if (len == 0) {  // a stray continuation byte or an invalid lead byte
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        size_t k = 1;
        // Stops at the first byte that does not continue the sequence, so k counts the bytes
        // consumed. E2 82 41 stops at k = 2: one U+FFFD, then "A" is read normally.
        while (k < len && i + k < n && isContinuation((unsigned char)text[i + k])) {
            c = (c << 6) | ((unsigned char)text[i + k] & 0x3F);
            ++k;
        }
        // Truncated, overlong, surrogate or out-of-range sequences: one replacement, and the
        // bytes read so far are skipped (the next one starts afresh).
        if (k < len || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            appendUtf16(out, kReplacement);
            i += k;
            continue;
        }
        appendUtf16(out, c);
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    // Three bytes is the most a single unit needs; a surrogate pair makes four bytes out of two
    // units.
    out.reserve(text.size() * 3);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + (((char32_t)u - 0xD800) << 10) + ((char32_t)text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);  // a lone surrogate
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string u = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed explicitly, so a NUL inside the text does not end the string.
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), (jsize)u.size());
}

std::string javaStringToUtf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize len = env->GetStringLength(text);
    std::u16string u((size_t)len, u'\0');
    if (len > 0) env->GetStringRegion(text, 0, len, reinterpret_cast<jchar*>(u.data()));
    return utf16ToUtf8(u);
}
