// The layers' include rules, checked over the source tree: the engine never reaches up into the
// game or the hosts, its core never names a platform library (those live in the backends), and
// game code includes engine headers only, never SDL, curl, pugixml, JNI or an engine backend.
// Inside the fight, only the scene's own files include its header.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "SourceTree.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string file;  // relative to the tree's root
    int line;
    std::string target;  // as written between the quotes or angle brackets
    bool angled;
};

std::vector<Include> includesBelow(const fs::path& root, const std::string& layer) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const hygiene::SourceFile& f : hygiene::sourceFiles(root, layer, {".cpp", ".h", ".hpp"})) {
        const std::vector<std::string> lines = hygiene::linesOf(f.path);
        for (size_t n = 0; n < lines.size(); ++n) {
            std::smatch m;
            if (std::regex_search(lines[n], m, directive))
                out.push_back({f.name, int(n + 1), m[2].str(), m[1].str() == "<"});
        }
    }
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Headers of the platform libraries the game must never see.
bool isPlatformHeader(const std::string& target) {
    static const std::regex platform(R"(^(SDL2?/|SDL[_.A-Za-z0-9]*\.h$|curl/|pugixml\.hpp$|jni\.h$))");
    return std::regex_search(target, platform);
}

// The engine's backend folders: the only engine code that may include SDL or curl.
bool inEngineBackend(const std::string& file) {
    static const std::regex backend(
        R"(^engine/(render/sdl|render/sdl_image|audio/sdl|scene/ttf|net/curl|platform)/)");
    return std::regex_search(file, backend);
}
bool isEngineBackendHeader(const std::string& target) {
    static const std::regex backend(
        R"(^(render/sdl|render/sdl_image|audio/sdl|scene/ttf|net/curl|platform)/)");
    return std::regex_search(target, backend);
}

bool isFightSceneOwnFile(const std::string& file) {
    static const std::regex own(R"(^game/fight/(FightScene[A-Za-z]*\.(cpp|h)|FightDump\.(cpp|h))$)");
    return std::regex_search(file, own);
}

// Every include of the tree at `root` that breaks a layer rule, one line each.
std::vector<std::string> violations(const fs::path& root) {
    std::vector<std::string> out;
    auto report = [&](const Include& i, const std::string& rule) {
        out.push_back(i.file + ":" + std::to_string(i.line) + " includes " + i.target + " (" + rule + ")");
    };
    auto exists = [&](const std::string& layer, const std::string& target) {
        std::error_code ec;
        return fs::exists(root / layer / target, ec);
    };
    for (const Include& i : includesBelow(root, "engine")) {
        if (!i.angled && !exists("engine", i.target) &&
            (exists("game", i.target) || exists("host", i.target)))
            report(i, "the engine never includes the game or a host");
        else if (isPlatformHeader(i.target) && !inEngineBackend(i.file) && !startsWith(i.target, "pugixml"))
            report(i, "platform libraries live in the engine's backends");
    }
    for (const Include& i : includesBelow(root, "game")) {
        if (isPlatformHeader(i.target))
            report(i, "game code includes no SDL, curl, pugixml or JNI");
        else if (!i.angled && isEngineBackendHeader(i.target))
            report(i, "game code includes the engine's interfaces, not its backends");
        else if (!i.angled && !exists("game", i.target) && !exists("engine", i.target) &&
                 exists("host", i.target))
            report(i, "the game never includes a host");
        else if (i.target == "fight/FightScene.h" && startsWith(i.file, "game/fight/") &&
                 !isFightSceneOwnFile(i.file))
            report(i, "only the fight scene's own files include its header");
    }
    return out;
}

}  // namespace

TEST(IncludeRules, TheTreeKeepsItsLayers) {
    const fs::path root = QUORVEX_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    const std::vector<std::string> found = violations(root);
    EXPECT_TRUE(found.empty()) << hygiene::joined(found);
}

// A small tree with one file breaking each rule, beside files that keep them.
TEST(IncludeRules, EachRuleCatchesItsViolation) {
    testsupport::TempDir tree;
    struct Case {
        const char* file;
        const char* content;
        const char* rule;  // part of the expected report; "" when the file keeps the rules
    };
    const Case cases[] = {
        {"engine/scene/Node.h", "#pragma once\n", ""},
        {"engine/render/sdl/Back.cpp", "#include <SDL.h>\n#include \"scene/Node.h\"\n", ""},
        {"engine/storage/Reader.cpp", "#include <pugixml.hpp>\n", ""},
        {"engine/scene/Bad.cpp", "#include \"fight/Hero.h\"\n", "never includes the game"},
        {"engine/scene/Up.cpp", "#include \"common/HostApp.h\"\n", "never includes the game or a host"},
        {"engine/net/Raw.cpp", "  #  include <curl/curl.h>\n", "live in the engine's backends"},
        {"game/fight/Hero.h", "#include \"scene/Node.h\"\n", ""},
        {"game/fight/FightScene.h", "#pragma once\n", ""},
        {"game/fight/FightSceneHud.cpp", "#include \"fight/FightScene.h\"\n", ""},
        {"game/hub/MapLayer.cpp", "#include \"fight/FightScene.h\"\n", ""},
        {"game/fight/Enemy.cpp", "#include \"fight/FightScene.h\"\n", "only the fight scene's own files"},
        {"game/app/A.cpp", "#include <SDL2/SDL.h>\n", "no SDL, curl, pugixml or JNI"},
        {"game/app/B.cpp", "#include \"SDL_mixer.h\"\n", "no SDL, curl, pugixml or JNI"},
        {"game/app/C.cpp", "#include <pugixml.hpp>\n", "no SDL, curl, pugixml or JNI"},
        {"game/app/D.cpp", "#include <jni.h>\n", "no SDL, curl, pugixml or JNI"},
        {"game/app/E.cpp", "#include \"render/sdl/Back.h\"\n", "not its backends"},
        {"game/app/F.cpp", "#include \"common/HostApp.h\"\n", "never includes a host"},
        {"host/common/HostApp.h", "#include <SDL.h>\n", ""},
    };
    for (const Case& c : cases) tree.write(c.file, c.content);
    const std::vector<std::string> found = violations(tree.path());
    for (const Case& c : cases) {
        int hits = 0;
        for (const std::string& v : found)
            if (startsWith(v, std::string(c.file) + ":")) {
                ++hits;
                if (*c.rule) {
                    EXPECT_NE(v.find(c.rule), std::string::npos) << v;
                }
            }
        EXPECT_EQ(hits, *c.rule ? 1 : 0) << c.file << hygiene::joined(found);
    }
}
