// Progress has one owner: outside game/progress/, no file of the game spells a stored game key
// (in code or in a comment: a key written there is a key someone will use there) or reaches the
// preference store; it calls progress instead. The keys come from progress's own table, so a new
// stored key is covered the day it is added.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "progress/ProgressKeys.h"
#include "SourceTree.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Key {
    std::string name;
    bool family;  // the key followed by an entry number ("FANPAI" and 7)
};

std::vector<Key> storedKeyNames() {
    std::vector<Key> out;
    int n = 0;
    const progress::StoredKey* rows = progress::storedKeys(n);
    for (int i = 0; i < n; ++i) out.push_back({rows[i].key, progress::isFamily(rows[i])});
    return out;
}

bool spells(const std::string& line, const Key& key) {
    const std::string quoted = "\"" + key.name;
    for (size_t at = line.find(quoted); at != std::string::npos; at = line.find(quoted, at + 1)) {
        const size_t after = at + quoted.size();
        if (after < line.size() && line[after] == '"') return true;
        if (key.family && after < line.size() && line[after] >= '0' && line[after] <= '9') return true;
    }
    return false;
}

// Every line of game/ outside progress/ that spells a key or names the preference store.
std::vector<std::string> violations(const fs::path& root, const std::vector<Key>& keys) {
    static const std::regex store(R"(\bUserDefault|storage/UserDefault\.h)");
    std::vector<std::string> out;
    for (const hygiene::SourceFile& f : hygiene::sourceFiles(root, "game", {".cpp", ".h"})) {
        if (f.name.rfind("game/progress/", 0) == 0) continue;
        const std::vector<std::string> lines = hygiene::linesOf(f.path);
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::string where = f.name + ":" + std::to_string(n + 1);
            if (std::regex_search(lines[n], store)) out.push_back(where + " reaches the preference store");
            for (const Key& k : keys)
                if (spells(lines[n], k)) out.push_back(where + " spells the stored key " + k.name);
        }
    }
    return out;
}

}  // namespace

TEST(ProgressOwner, OnlyProgressSpellsStoredKeysOrReachesTheStore) {
    const fs::path root = QUORVEX_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    const std::vector<Key> keys = storedKeyNames();
    ASSERT_GT(keys.size(), 30u);
    const std::vector<std::string> found = violations(root, keys);
    EXPECT_TRUE(found.empty()) << hygiene::joined(found);
}

// A small tree with files that break the rule beside files that keep it.
TEST(ProgressOwner, EachWayOfBreakingItIsCaught) {
    testsupport::TempDir tree;
    struct Case {
        const char* file;
        const char* content;
        const char* report;  // part of the expected report; "" when the file keeps the rule
    };
    const Case cases[] = {
        {"game/progress/DataManager.cpp", "store(\"HEROLV\", heroLv);\n#include \"storage/UserDefault.h\"\n",
         ""},
        {"game/hub/Good.cpp", "DataManager::setHeroJinbi(v);  // HEROLV-like words unquoted\n", ""},
        {"game/hub/Near.cpp", "log(\"HEROLVX\"); log(\"FANPAI_\"); log(\"FANPAIX\");\n", ""},
        {"game/hub/Key.cpp", "get(\"HEROLV\", 1);\n", "spells the stored key HEROLV"},
        {"game/fight/Comment.h", "// writes \"PASSED_LEVEL\" at once\n",
         "spells the stored key PASSED_LEVEL"},
        {"game/hub/Family.cpp", "std::string k = \"FANPAI\" + n;\n", "spells the stored key FANPAI"},
        {"game/hub/Entry.cpp", "get(\"FANPAI12\");\n", "spells the stored key FANPAI"},
        {"game/hub/Local.cpp", "get(\"CLOUD_AGREED\");\n", "spells the stored key CLOUD_AGREED"},
        {"game/app/Store.cpp", "qv::UserDefault::getInstance();\n", "reaches the preference store"},
        {"game/app/Batch.cpp", "qv::UserDefaultBatch batch;\n", "reaches the preference store"},
        {"game/app/Include.cpp", "#include \"storage/UserDefault.h\"\n", "reaches the preference store"},
    };
    for (const Case& c : cases) tree.write(c.file, c.content);
    const std::vector<std::string> found = violations(tree.path(), storedKeyNames());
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
}
