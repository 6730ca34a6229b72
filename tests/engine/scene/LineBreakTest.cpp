/*
 * Checks how text is broken into lines, first through breakParagraph alone and then through Label.
 * The plain tests measure with countChars, so a width is a number of characters and the expected
 * lines can be worked out by hand. The label tests use estimated widths first and then a real
 * font, where the rules are checked instead of exact breaks, since those depend on the glyphs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "scene/Label.h"
#include "scene/LineBreak.h"

using namespace qv;

namespace {

using Lines = std::vector<std::string>;

// Every character one unit wide.
float countChars(const std::string& s) {
    float n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so the three bytes of 你
    // add one.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

Lines breakByChars(const std::string& text, float width,
                   const LineBreakRules& rules = LineBreakRules::chinese()) {
    return breakParagraph(text, width, countChars, rules);
}

// The brackets keep line ends visible: {"ab", "c"} gives "[ab][c]", and a single empty line gives
// "[]", unlike no lines at all.
std::string joined(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines) s += "[" + l + "]";
    return s;
}

uint32_t firstCodePoint(const std::string& s) {
    const unsigned char c = (unsigned char)s[0];
    if (c < 0x80) return c;
    const size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    uint32_t cp = n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    // Each following byte adds six bits: for っ, E3 81 A3, cp goes 0x3, 0xC1, 0x3063. The size test
    // stops at the end of a character cut short.
    for (size_t k = 1; k < n && k < s.size(); ++k) cp = (cp << 6) | ((unsigned char)s[k] & 0x3Fu);
    return cp;
}

uint32_t lastCodePoint(const std::string& s) {
    // Needs a non-empty string, as size() - 1 would wrap round on an empty one.
    size_t i = s.size() - 1;
    while (i > 0 && ((unsigned char)s[i] & 0xC0) == 0x80) --i;
    return firstCodePoint(s.substr(i));
}

}  // namespace

// In the second case four characters would fit, but ！ may not start a line, so 界 goes down with it
// and the lines hold three and two.
TEST(LineBreak, ChineseTextKeepsPunctuationWithItsWordAndLatinWordsWhole) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"a full stop that fits stays", "你好。", 3, {"你好。"}},
        {"an exclamation mark takes the character before down", "你好世界！", 4, {"你好世", "界！"}},
        {"an ASCII mark after Chinese too", "你好世界!", 4, {"你好世", "界!"}},
        {"the ideographic comma", "一二三、四", 3, {"一二", "三、四"}},
        {"an ellipsis is neither split nor first", "它动了……", 4, {"它动", "了……"}},
        {"a full stop then a closing bracket", "他说：「走吧。」", 7, {"他说：「走", "吧。」"}},
        {"an opening bracket goes down with its word", "他说「你好」", 3, {"他说", "「你", "好」"}},
        {"curly quotes open and close", "他说：“你好。”", 4, {"他说：", "“你", "好。”"}},
        {"ASCII brackets", "你好(世界)", 3, {"你好", "(世", "界)"}},
        {"the colon and the question mark", "去哪儿：是谁？", 3, {"去哪", "儿：是", "谁？"}},
        {"Chinese breaks between any two ideographs", "一二三四五六七", 3, {"一二三", "四五六", "七"}},
        {"Latin wraps at spaces", "the quick brown fox", 10, {"the quick", "brown fox"}},
        {"a long Latin word is cut where it overflows", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"a cut word keeps its closing mark company", "abcde!", 5, {"abcd", "e!"}},
        {"Chinese after Latin breaks after the word", "hello你好", 6, {"hello你", "好"}},
        {"a Latin word after Chinese goes down whole", "你好hello", 5, {"你好", "hello"}},
        {"Chinese after a space breaks in the Chinese", "ok 你好世界", 5, {"ok 你好", "世界"}},
        {"a line of closing marks only is still cut", "！！！！！", 2, {"！！", "！！", "！"}},
        {"the space at a break is dropped", "a b", 1, {"a", "b"}},
        {"no width: one line", "你好世界！", 0, {"你好世界！"}},
        {"empty", "", 4, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(joined(breakByChars(c.text, c.width)), joined(c.lines)) << c.what;
}

TEST(LineBreak, AnotherLanguageExtendsTheRules) {
    // Kana break anywhere; a small kana never starts a line.
    LineBreakRules more;
    more.noLineStart = {0x3063};  // っ
    more.breakAnywhere = {{0x3040, 0x309F}};
    const LineBreakRules japanese = LineBreakRules::chinese().extendedWith(more);

    EXPECT_EQ(joined(breakByChars("あいっう", 2)), joined({"あい", "っう"}));
    // The Chinese rules just cut after two characters. Here い goes down so that っ does not come
    // first; いっ then fills the width and う is left over.
    EXPECT_EQ(joined(breakByChars("あいっう", 2, japanese)), joined({"あ", "いっ", "う"}));
    // The rules it was made from are kept.
    EXPECT_EQ(joined(breakByChars("你好世界！", 4, japanese)), joined({"你好世", "界！"}));
    EXPECT_FALSE(japanese.mayStartLine(0xFF01));  // ！
    // extendedWith returns a separate set, so the Chinese rules still let っ start a line.
    EXPECT_TRUE(LineBreakRules::chinese().mayStartLine(0x3063));
}

TEST(LineBreak, EnglishBreaksAtSpacesAndAfterHyphensOnly) {
    const LineBreakRules& en = LineBreakRules::english();
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // In the second case "card-flip" measures 9 against 7, so the line ends after the hyphen;
    // "flip prize" measures 10 and breaks at its space. In the last, "Ride 烽火" fills the 7
    // exactly.
    const Case cases[] = {
        {"Level up now", 8, {"Level up", "now"}},
        {"card-flip prize", 7, {"card-", "flip", "prize"}},
        {"on/off switch", 7, {"on/off", "switch"}},
        // punctuation stays with its word; a name in Chinese still breaks by the Chinese rules
        {"Ready? Go!", 6, {"Ready?", "Go!"}},
        {"Ride 烽火流星!", 7, {"Ride 烽火", "流星!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(joined(breakByChars(c.text, c.width, en)), joined(c.lines));
    }
    // The Chinese rules keep a hyphenated word whole.
    EXPECT_EQ(joined(breakByChars("card-flip", 6)), joined({"card-f", "lip"}));
}

class LabelLineBreakTest : public SceneTest {};

TEST_F(LabelLineBreakTest, LabelsWrapByTheInstalledRules) {
    // Without a font a label estimates: Chinese the font size, ASCII half of it.
    Label::setDefaultFontFile(assets.file("no-such-font.ttf"));
    Label* talk = Label::createWithSystemFont("你好世界！", "Arial", 20, Size(80, 0));
    EXPECT_EQ(joined(talk->getLines()), joined({"你好世", "界！"}));
    // ASCII counts 10 a character here, so 100 units hold ten: "the quick" takes 90 and the next
    // word no longer fits.
    Label* latin = Label::createWithSystemFont("the quick brown fox", "Arial", 20, Size(100, 0));
    EXPECT_EQ(joined(latin->getLines()), joined({"the quick", "brown fox"}));

    LineBreakRules plain;  // breaks at spaces only
    Label::setLineBreakRules(plain);
    Label* cut = Label::createWithSystemFont("你好世界！", "Arial", 20, Size(80, 0));
    Label::setLineBreakRules(LineBreakRules::chinese());
    // The break made under the plain rules is expected to stay: installing other rules does not
    // lay out an existing label again.
    EXPECT_EQ(joined(cut->getLines()), joined({"你好世界", "！"}));
    talk->setString("他说「你好」！");
    EXPECT_EQ(joined(talk->getLines()), joined({"他说「你", "好」！"}));
    Label::setDefaultFontFile("");
}

TEST_F(LabelLineBreakTest, RealGlyphsNeverPutAMarkAtTheWrongEndOfALine) {
    if (!Label::hasUsableFont()) GTEST_SKIP() << "no CJK TrueType font installed";
    const LineBreakRules& rules = LineBreakRules::chinese();
    const char* const texts[] = {
        "哟，又来一个送上门的，兄弟们，抄家伙！",   "麦田里怎么立着一个稻草人……它动了！",
        "正面还是反面？抛一次硬币，决定你的命运。", "他说：“今晚的节目，就是你的葬礼！”",
        "女王说了（闯入者一律做花肥）：「快走！」", "链锤壮汉来了、一锤砸扁你的摩托；块头大，动作就慢。",
    };
    for (const char* text : texts)
        // From four characters wide, where the longest run that must stay together fits.
        for (float width = 88; width <= 400; width += 9) {
            SCOPED_TRACE(testing::Message() << text << " at " << width);
            Label* l = Label::createWithSystemFont(text, "Arial", 22, Size(width, 0));
            std::string all;
            for (const std::string& line : l->getLines()) {
                // lastCodePoint cannot take an empty line, so the test stops here on one.
                ASSERT_FALSE(line.empty());
                EXPECT_TRUE(rules.mayStartLine(firstCodePoint(line))) << line;
                EXPECT_TRUE(rules.mayEndLine(lastCodePoint(line))) << line;
                // Measured again as a label with no width limit, the line must fit by its own
                // glyphs.
                Label* one = Label::createWithSystemFont(line, "Arial", 22);
                EXPECT_LE(one->getContentSize().width, width) << line;
                all += line;
            }
            // The texts hold no spaces, so nothing may be dropped at a break and the lines put
            // together must give the text back.
            EXPECT_EQ(all, text);
        }
}
