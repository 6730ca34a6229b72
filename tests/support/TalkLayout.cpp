/*
 * Measures the talk label by laying out real text in it, and compares partly typed lines with the
 * finished wrapping.
 */
#include "support/TalkLayout.h"

#include "scene/Label.h"

namespace testsupport {

int talkCharsPerLine(const std::string& ch) {
    qv::Label label;
    label.setSystemFontSize(kTalkFontSize);
    label.setDimensions(kTalkBoxWidth, kTalkBoxHeight);
    std::string text;
    for (int n = 1; n < 200; ++n) {
        text += ch;
        label.setString(text);
        // The nth copy opened a second line, so n - 1 fit: a wrap at 17 gives 16. If 199 copies
        // stay on one line, the result is 0.
        if (label.getLines().size() > 1) return n - 1;
    }
    return 0;
}

std::string talkLineEndingInAMark() {
    std::string line;
    for (int i = talkCharsPerLine(); i > 0; --i) line += "字";
    return line + "！";
}

::testing::AssertionResult typedInPlace(const std::vector<std::string>& typed,
                                        const std::vector<std::string>& whole) {
    if (typed.size() > whole.size())
        return ::testing::AssertionFailure() << typed.size() << " lines typed, " << whole.size() << " in all";
    for (size_t i = 0; i < typed.size(); ++i) {
        const bool last = i + 1 == typed.size();
        // The last line need only be a prefix: against "abc", "ab" passes there but fails on an
        // earlier line.
        if (last ? whole[i].compare(0, typed[i].size(), typed[i]) != 0 : typed[i] != whole[i])
            return ::testing::AssertionFailure()
                   << "typed line " << i << " \"" << typed[i] << "\" against \"" << whole[i] << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
