// The campaign's shape has one source: the scenes "setting/task.xml" holds, six tasks each
// (config/ConfigData.h). No line of the game, the host, the player bot or the scripts spells a
// 6 or 36 of that shape again (a scene count, a task total, a last index, `scene * 6 + task`).
// A literal counts as the campaign's when a line joins it to a campaign word (scene, task,
// level, passed, flash, card flip, bonus, stage, campaign) by arithmetic, a comparison or an
// index, or a loop bound of 5 or 6 sits beside such a word; comments are left out. The few sixes
// that only look like it are named below, with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "SourceTree.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kWord = "(scene|task|level|passed|flash|fanpai|bonus|guanka|campaign)";
const std::string kOp = R"((\*|/|%|<=|>=|<|>|==|!=|=|\[))";

struct Rule {
    const char* name;
    std::regex pattern;
};

const std::vector<Rule>& rules() {
    const auto icase = std::regex::ECMAScript | std::regex::icase;
    static const std::vector<Rule> r = {
        {"a task total", std::regex(kWord + R"(.*(^|[^\w.])3[56](?![\w.]))", icase)},
        {"a task total", std::regex(R"((^|[^\w.])3[56](?![\w.]).*)" + kWord, icase)},
        {"a count beside a campaign word",
         std::regex(kWord + R"(\w*[\s\w"'().,\-]{0,16}?)" + kOp + R"(\s*[56](?![\w.]))", icase)},
        {"a count beside a campaign word",
         std::regex(R"((^|[^\w.])[56]\s*(\*|/|%)\s*[\w(]*)" + kWord, icase)},
        {"a range of the campaign", std::regex(kWord + R"(.*(^|[^\w.])0\s*(to|-)\s*5(?![\w.]))", icase)},
        {"a campaign total given to the bot", std::regex(R"(--(of|tasks)\s+"?3[56]\b)")},
    };
    return r;
}

// Lines that match only in looks: (file, part of the line, why).
struct Allowed {
    const char* file;
    const char* part;
};
const Allowed kAllowed[] = {
    {"game/config/ConfigData.h", "kTasksPerScene = 6"},          // the one source
    {"game/hub/stage/MapLayer.h", "kTaskTags[kTasksPerScene]"},  // the layout's tags of the task buttons
    {"game/progress/DataManager.cpp", "35 * D"},                 // the price of ten upgrade levels
    {"game/fight/BonusLayer.cpp", "combo < 6"},                  // the stars of a combo
    {"tools/bot/curve.py", "SCENES, PER_SCENE = 6, 6"},          // the curve of the shipped campaign
};

std::string withoutComment(const std::string& line, bool cpp) {
    if (cpp) {
        const size_t at = line.find("//");
        return at == std::string::npos ? line : line.substr(0, at);
    }
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

bool allowed(const std::string& file, const std::string& line) {
    for (const Allowed& a : kAllowed)
        if (file == a.file && line.find(a.part) != std::string::npos) return true;
    return false;
}

// Every line under `root` (game/, host/, tools/bot/, scripts/) that spells the shape.
std::vector<std::string> violations(const fs::path& root) {
    static const std::regex word(kWord, std::regex::ECMAScript | std::regex::icase);
    static const std::regex bound(R"((<=?|>=?)\s*[56](?![\w.]))");
    std::vector<std::string> out;
    for (const char* top : {"game", "host", "tools/bot", "scripts"}) {
        for (const hygiene::SourceFile& f : hygiene::sourceFiles(root, top, {".cpp", ".h", ".py", ".sh"})) {
            const std::string ext = f.path.extension().string();
            const bool cpp = ext == ".cpp" || ext == ".h";
            const std::string& file = f.name;
            std::vector<std::string> lines = hygiene::linesOf(f.path);
            for (std::string& l : lines) l = withoutComment(l, cpp);
            for (size_t n = 0; n < lines.size(); ++n) {
                const std::string& line = lines[n];
                if (allowed(file, line)) continue;
                const char* found = nullptr;
                for (const Rule& r : rules())
                    if (std::regex_search(line, r.pattern)) {
                        found = r.name;
                        break;
                    }
                const bool besideWord = (n > 0 && std::regex_search(lines[n - 1], word)) ||
                                        (n + 1 < lines.size() && std::regex_search(lines[n + 1], word));
                if (!found && besideWord && std::regex_search(line, bound))
                    found = "a loop bound of the campaign";
                if (found)
                    out.push_back(file + ":" + std::to_string(n + 1) + " spells " + found + ": " + line);
            }
        }
    }
    return out;
}

}  // namespace

TEST(CampaignShape, OnlyTheTaskFileSaysHowManyScenesThereAre) {
    const fs::path root = QUORVEX_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    const std::vector<std::string> found = violations(root);
    EXPECT_TRUE(found.empty()) << hygiene::joined(found);
}

// The ways the shape used to be spelled, each caught; lines that only look alike, not.
TEST(CampaignShape, EachWayOfSpellingTheShapeIsCaught) {
    testsupport::TempDir tree;
    const struct {
        const char* file;
        const char* content;
        bool caught;
    } cases[] = {
        {"game/hub/A.h", "static constexpr int maxScene = 6;\n", true},
        {"game/fight/B.cpp", "const int i = sceneid * 6 + taskid;\n", true},
        {"game/fight/C.cpp", "if (passedLevel + 1 <= 36) {\n", true},
        {"game/fight/D.cpp", "if (bonusType >= 0 && bonusType <= 5) {\n", true},
        {"game/config/E.cpp", "extern BonusRecord bonusData[6];\n", true},
        {"game/config/F.cpp", "for (int i = 1; i <= 6; ++i)\n    read(bonusData[i - 1]);\n", true},
        {"game/hub/G.cpp", "const int opened = std::min(passedLevel, 36) / 6;\n", true},
        {"game/progress/H.cpp", "store(key + IntToStr(scene * 6 + task));\n", true},
        {"host/common/I.cpp", "if (s < 0 || s > 5) {\n    error = \"--start-fight: scene must be 0 to 5\";\n",
         true},
        {"tools/bot/J.py", "self.press(RIGHT if (scene - sel.get(\"scene\", 0)) % 6 <= 3 else LEFT)\n", true},
        {"scripts/K.sh", "python3 tools/bot/report.py out.jsonl --of 36\n", true},
        {"game/fight/Fine.cpp", "// six tasks a scene: scene * 6 + task\nint n = taskNumber(scene, task);\n",
         false},
        {"game/fight/Offsets.cpp", "static const qv::Vec2 offsets[4] = {{0, 5}, {5, -35}};\n", false},
        {"game/hub/Tabs.cpp", "for (int i = 0; i < 6; ++i) tabs[i]->show();\n", false},
        {"tools/bot/Comment.py", "x = 1  # tasks 1-36\n", false},
    };
    for (const auto& c : cases) tree.write(c.file, c.content);
    const std::vector<std::string> found = violations(tree.path());
    for (const auto& c : cases) {
        bool hit = false;
        for (const std::string& v : found) hit = hit || v.rfind(std::string(c.file) + ":", 0) == 0;
        EXPECT_EQ(hit, c.caught) << c.file << hygiene::joined(found);
    }
}
