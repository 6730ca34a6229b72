// The Android key and touch translation and the UTF-8 / UTF-16 conversion of the JNI bridge:
// plain functions, no VM needed (but built only with the bridge).
#include <gtest/gtest.h>

#if defined(QUORVEX_ANDROID_BRIDGE_TEST)
#include "android/AndroidInput.h"
#include "android/JniStrings.h"

// Several Android keys may share one engine code, and 0 means that the game does not take the key.
// DPAD_CENTER and ENTER stay apart, as 163 and 164, so the game can tell them from each other.
TEST(AndroidKeyMap, MapsRemoteAndKeyboardKeysToEngineCodes) {
    struct Case {
        const char* key;
        int android;
        int engine;
    };
    const Case cases[] = {
        {"BACK", 4, 6},
        {"ESCAPE", 111, 6},
        {"BUTTON_B", 97, 6},
        {"DPAD_LEFT", 21, 159},
        {"DPAD_RIGHT", 22, 160},
        {"DPAD_UP", 19, 161},
        {"DPAD_DOWN", 20, 162},
        {"DPAD_CENTER", 23, 163},
        {"BUTTON_A", 96, 163},
        {"ENTER", 66, 164},
        {"NUMPAD_ENTER", 160, 164},
        // Keys the game leaves to the system.
        {"VOLUME_UP", 24, 0},
        {"HOME", 3, 0},
        {"MENU", 82, 0},
        {"UNKNOWN", 0, 0},
        {"negative", -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(androidKeyToEngine(c.android), c.engine) << c.key;
}

TEST(AndroidTouch, MapsMaskedActionsToTouchPhases) {
    using Kind = qv::InputEvent::Kind;
    struct Case {
        int action;
        bool touch;
        Kind kind;
    };
    // 0 and 5 are the first and a further finger going down, 1 and 6 a further or the last finger
    // going up, so each pair shares one phase. In the rows with false the kind is only a filler
    // and is not compared.
    const Case cases[] = {
        {0, true, Kind::TouchBegin},
        {5, true, Kind::TouchBegin},
        {2, true, Kind::TouchMove},
        {1, true, Kind::TouchEnd},
        {6, true, Kind::TouchEnd},
        {3, true, Kind::TouchCancel},
        {7, false, Kind::TouchBegin} /* hover move */,
        {8, false, Kind::TouchBegin} /* scroll */,
    };
    for (const Case& c : cases) {
        // KeyDown is no touch phase, so a translation that returns true without setting the kind
        // fails the comparison below.
        Kind k = Kind::KeyDown;
        ASSERT_EQ(androidTouchKind(c.action, k), c.touch) << c.action;
        if (c.touch) {
            EXPECT_EQ(k, c.kind) << c.action;
        }
    }
}

TEST(JniStrings, Utf8ToUtf16KeepsEveryCharacterAndReplacesBrokenBytes) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // Each broken sequence gives a single U+FFFD, however many bytes it has: the four bytes F4 90
    // 80 80 become one character, not four. Decoding then picks up at the next good byte, so E9 87
    // 5A keeps its Z. The s suffix keeps the text after an embedded NUL, where a plain literal
    // would be cut.
    const Case cases[] = {
        {"ASCII", "ok", u"ok"},
        {"Chinese", "金币不足", u"金币不足"},
        {"embedded NUL", "a\0b"s, u"a\0b"s},
        {"beyond U+FFFF", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at the end", "\xE9\x87", u"\uFFFD"},
        {"truncated, then ASCII", "\xE9\x87Z", u"\uFFFDZ"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(JniStrings, Utf16ToUtf8WritesRealUtf8) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // A surrogate pair is joined before it is encoded: D83D DE00 is U+1F600 and takes the four
    // bytes F0 9F 98 80. A surrogate without its partner becomes EF BF BD, which is U+FFFD, and
    // its neighbours stay as they are.
    const Case cases[] = {
        {"Chinese", u"获取游戏数据失败", "获取游戏数据失败"},
        // Modified UTF-8 would write C0 80 and a six-byte surrogate pair here.
        {"embedded NUL", u"a\0b"s, "a\0b"s},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", u"x\xD800y"s, "x\xEF\xBF\xBDy"},
        {"lone low surrogate", u"\xDC00"s, "\xEF\xBF\xBD"},
        {"high at the end", u"z\xD83D"s, "z\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.what;
}
#else
// Stands in when the bridge is not built, so the test report shows a skip with its reason.
TEST(AndroidKeyMap, NeedsTheBridge) {
    GTEST_SKIP() << "no JDK with <jni.h> was found when configuring: the Android bridge is not built";
}
#endif
