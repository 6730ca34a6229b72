// Talk lines that meet the talk label's wrapping, and the check that typing a line never moves a
// character that is already shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// The talk label's font size and box, as the fight and the tutorial make it.
constexpr float kTalkFontSize = 22, kTalkBoxWidth = 360, kTalkBoxHeight = 100;

// How many copies of `ch` fill one line of the talk label.
int talkCharsPerLine(const std::string& ch = "字");
// A line that just fills the first line of the talk label and ends in "！": wrapped whole, the
// mark may not start the second line and takes the character before it down with it.
std::string talkLineEndingInAMark();
// Whether every line typed so far holds the same characters as the same line of the whole
// text: all but the last in full, the last a beginning of its own.
::testing::AssertionResult typedInPlace(const std::vector<std::string>& typed,
                                        const std::vector<std::string>& whole);

}  // namespace testsupport
