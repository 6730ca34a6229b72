// LineBreak: where a paragraph of text may be broken into lines, by table. A rule set says
// which characters never start a line (closing punctuation), which never end one (opening
// brackets and quotes) and which scripts break between any two characters (Chinese has no
// spaces); everything else breaks at spaces only, so Latin words stay whole.
//
// breakParagraph fills lines greedily; when the break it reaches would put a forbidden
// character at a line's start or end, it moves the break back so that the character before
// goes down with it. Another language adds its own characters with extendedWith().
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

struct LineBreakRules {
    struct Range {
        uint32_t first, last;  // code points, both included
    };
    std::vector<uint32_t> noLineStart;
    std::vector<uint32_t> noLineEnd;
    std::vector<Range> breakAnywhere;
    // Characters a line may end with inside a word ("card-" / "flip").
    std::vector<uint32_t> breakAfter;

    // The rules of Chinese text (full-width and ASCII punctuation, CJK ideographs and symbols).
    static const LineBreakRules& chinese();
    // English: the Chinese rules (quoted Chinese names stay well broken) and breaks after a
    // hyphen, a dash or a slash inside a word.
    static const LineBreakRules& english();
    // These rules with another set's characters and ranges added.
    LineBreakRules extendedWith(const LineBreakRules& more) const;

    bool mayStartLine(uint32_t cp) const;
    bool mayEndLine(uint32_t cp) const;
    bool breaksAnywhere(uint32_t cp) const;
    // A break between `before` and `after` (neither a space) is allowed.
    bool mayBreakBetween(uint32_t before, uint32_t after) const;
};

// Breaks one paragraph (no '\n'; well-formed UTF-8) into lines no wider than maxWidth
// (0 or less: one line) as `measure` measures them. A space where a line breaks is dropped.
// A line with no allowed break (one long word) is cut where it overflows, or a character
// earlier when the cut would put a closing mark first or an opening one last.
std::vector<std::string> breakParagraph(const std::string& paragraph, float maxWidth,
                                        const std::function<float(const std::string&)>& measure,
                                        const LineBreakRules& rules);

}  // namespace qv
