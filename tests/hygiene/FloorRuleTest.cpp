// The game's floors, checked over the source tree: every folder of game/ (a sub-folder is a
// folder of its own) stands on a declared floor and includes only folders on lower floors. So
// the include graph between folders runs one way down and has no cycle; files of one folder
// include each other freely.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "SourceTree.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Floor {
    const char* folder;  // below game/
    int floor;           // 0 is the ground
};

// From the ground up; docs/architecture.md draws the same floors.
const Floor kFloors[] = {
    {"config", 0}, {"hostcall", 0},   {"progress", 1},  {"screenkit", 2},   {"fight", 3},
    {"title", 3},  {"hub/common", 3}, {"hub/stage", 4}, {"hub/upgrade", 4}, {"hub/reward", 5},
    {"hub", 6},    {"guide", 7},      {"app", 8},
};

using FloorTable = std::map<std::string, int>;

FloorTable declaredFloors() {
    FloorTable t;
    for (const Floor& f : kFloors) t[f.folder] = f.floor;
    return t;
}

struct Arrow {
    std::string where;  // file:line of the include
    std::string from, to;
    std::string target;
};

// Every include between two different folders of game/ in the tree at `root`, and every folder
// that holds a source file.
void includeGraph(const fs::path& root, std::vector<Arrow>& arrows, std::set<std::string>& folders) {
    static const std::regex directive(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const fs::path game = root / "game";
    std::error_code ec;
    for (const hygiene::SourceFile& f : hygiene::sourceFiles(root, "game", {".cpp", ".h"})) {
        const std::string from = fs::relative(f.path.parent_path(), game).generic_string();
        folders.insert(from);
        const std::vector<std::string> lines = hygiene::linesOf(f.path);
        for (size_t n = 0; n < lines.size(); ++n) {
            std::smatch m;
            if (!std::regex_search(lines[n], m, directive)) continue;
            const std::string target = m[1].str();
            if (!fs::is_regular_file(game / target, ec)) continue;  // an engine or library header
            const std::string to = fs::path(target).parent_path().generic_string();
            if (to == from) continue;
            arrows.push_back({f.name + ":" + std::to_string(n + 1), from, to, target});
        }
    }
}

// The folders of one cycle of the graph, first folder repeated at the end; empty when none.
std::vector<std::string> findCycle(const std::map<std::string, std::set<std::string>>& next) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    auto visit = [&](auto&& self, const std::string& node) -> bool {
        state[node] = 1;
        path.push_back(node);
        auto it = next.find(node);
        if (it != next.end())
            for (const std::string& to : it->second) {
                if (state[to] == 1) {
                    cycle.assign(std::find(path.begin(), path.end(), to), path.end());
                    cycle.push_back(to);
                    return true;
                }
                if (state[to] == 0 && self(self, to)) return true;
            }
        path.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : next)
        if (state[node] == 0 && visit(visit, node)) return cycle;
    return {};
}

// Every break of the floors in the tree at `root`, one line each.
std::vector<std::string> violations(const fs::path& root, const FloorTable& floors) {
    std::vector<Arrow> arrows;
    std::set<std::string> folders;
    includeGraph(root, arrows, folders);
    std::vector<std::string> out;
    for (const std::string& f : folders)
        if (!floors.count(f)) out.push_back("game/" + f + " stands on no floor (declare it in kFloors)");
    std::map<std::string, std::set<std::string>> next;
    for (const Arrow& a : arrows) {
        next[a.from].insert(a.to);
        auto from = floors.find(a.from), to = floors.find(a.to);
        if (from == floors.end() || to == floors.end()) continue;
        if (from->second < to->second)
            out.push_back(a.where + " includes " + a.target + " (" + a.from + " is on floor " +
                          std::to_string(from->second) + ", " + a.to + " on " + std::to_string(to->second) +
                          ": an arrow runs up)");
        else if (from->second == to->second)
            out.push_back(a.where + " includes " + a.target + " (" + a.from + " and " + a.to +
                          " share floor " + std::to_string(from->second) +
                          ": neighbours never include each other)");
    }
    const std::vector<std::string> cycle = findCycle(next);
    if (!cycle.empty()) {
        std::string s = "folders include each other in a cycle:";
        for (const std::string& f : cycle) s += " " + f;
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(FloorRules, TheGameIncludesOneWayDown) {
    const fs::path root = QUORVEX_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    const std::vector<std::string> found = violations(root, declaredFloors());
    EXPECT_TRUE(found.empty()) << hygiene::joined(found);
}

// The architecture notes draw every floor: a folder the drawing misses is one a newcomer will
// not find.
TEST(FloorRules, TheArchitectureNotesNameEveryFolder) {
    std::ifstream in(fs::path(QUORVEX_SOURCE_DIR) / "docs" / "architecture.md");
    ASSERT_TRUE(in) << "docs/architecture.md";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Floor& f : kFloors)
        EXPECT_NE(text.find("game/" + std::string(f.folder) + "/"), std::string::npos) << f.folder;
}

// A small tree with one break of each kind beside includes that keep the floors.
TEST(FloorRules, EachBreakIsCaught) {
    testsupport::TempDir tree;
    struct Case {
        const char* file;
        const char* content;
        const char* report;  // part of the expected report; "" when the file keeps the floors
    };
    const Case cases[] = {
        {"game/config/ConfigData.h", "#pragma once\n#include <vector>\n", ""},
        {"game/progress/Store.h", "#include \"config/ConfigData.h\"\n#include \"scene/Node.h\"\n", ""},
        {"game/progress/StoreMore.cpp", "#include \"progress/Store.h\"\n", ""},
        {"game/screenkit/Kit.h", "#include \"progress/Store.h\"\n", ""},
        {"game/hub/stage/Stage.cpp", "#include \"hub/common/Base.h\"\n#include \"screenkit/Kit.h\"\n", ""},
        {"game/hub/common/Base.h", "#pragma once\n", ""},
        {"game/config/Up.cpp", "#include \"progress/Store.h\"\n", "an arrow runs up"},
        {"game/fight/Side.cpp", "#include \"title/Title.h\"\n", "neighbours never include each other"},
        {"game/title/Title.h", "#pragma once\n", ""},
        {"game/hub/common/Sub.cpp", "#include \"hub/stage/Stage.h\"\n", "an arrow runs up"},
        {"game/hub/stage/Stage.h", "#pragma once\n", ""},
        {"game/extra/Loose.cpp", "#pragma once\n", ""},
    };
    for (const Case& c : cases) tree.write(c.file, c.content);
    const std::vector<std::string> found = violations(tree.path(), declaredFloors());
    for (const Case& c : cases) {
        int hits = 0;
        for (const std::string& v : found)
            if (v.rfind(std::string(c.file) + ":", 0) == 0) {
                ++hits;
                if (*c.report) {
                    EXPECT_NE(v.find(c.report), std::string::npos) << v;
                }
            }
        EXPECT_EQ(hits, *c.report ? 1 : 0) << c.file << hygiene::joined(found);
    }
    auto reported = [&](const std::string& part) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& v) { return v.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(reported("game/extra stands on no floor")) << hygiene::joined(found);
    // config -> progress -> config, and hub/common -> hub/stage -> hub/common.
    EXPECT_TRUE(reported("in a cycle")) << hygiene::joined(found);
}

// A cycle is found even between folders the table has not placed yet.
TEST(FloorRules, ACycleOfUndeclaredFoldersIsCaught) {
    testsupport::TempDir tree;
    tree.write("game/a/A.h", "#include \"b/B.h\"\n");
    tree.write("game/b/B.h", "#include \"c/C.h\"\n");
    tree.write("game/c/C.h", "#include \"a/A.h\"\n");
    const std::vector<std::string> found = violations(tree.path(), FloorTable{});
    const auto cycle = std::find_if(found.begin(), found.end(), [](const std::string& v) {
        return v.find("in a cycle") != std::string::npos;
    });
    ASSERT_NE(cycle, found.end()) << hygiene::joined(found);
    EXPECT_NE(cycle->find("a b c a"), std::string::npos) << *cycle;
}
