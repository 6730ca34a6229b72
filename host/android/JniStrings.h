// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" functions use modified UTF-8,
// which writes NUL and characters beyond U+FFFF differently from real UTF-8, so every conversion
// here goes through UTF-16 (NewString / GetStringRegion) instead. Malformed input on either side
// becomes U+FFFD rather than being cut short or read past its end.
#pragma once
#include <jni.h>

#include <string>

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

// A new local reference, or null when the VM is out of memory (its exception then pending).
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// A null reference reads as "".
std::string javaStringToUtf8(JNIEnv* env, jstring text);
