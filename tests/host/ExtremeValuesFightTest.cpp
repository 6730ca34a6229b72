// Settings and stored progress are outside input. A fight played on the real program with every
// number of the settings pushed to an extreme, and every stored value at the ends of the 32-bit
// range, must run without a crash; under the sanitizer build any signed overflow on the way
// aborts the program, so the exit status tells.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramOutput.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The text of a settings file with the value of every <integer> whose key is not in `kept`, and of
// every <real>, replaced.
std::string replaceNumbers(const std::string& text, const std::set<std::string>& kept,
                           const std::string& integer, const std::string& real) {
    std::string out;
    std::string lastKey;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('<', pos);
        if (open == std::string::npos) break;
        out.append(text, pos, open - pos);
        const size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        const std::string tag = text.substr(open, close - open + 1);
        out += tag;
        pos = close + 1;
        const bool isInteger = tag == "<integer>", isReal = tag == "<real>";
        if (tag == "<key>" || isInteger || isReal) {
            const size_t end = text.find('<', pos);
            if (end == std::string::npos) break;
            const std::string value = text.substr(pos, end - pos);
            if (tag == "<key>") lastKey = value;
            out += isReal ? real : isInteger && !kept.count(lastKey) ? integer : value;
            pos = end;
        }
    }
    out.append(text, std::min(pos, text.size()), std::string::npos);
    return out;
}

// An asset folder that shares the pack's files but holds its own copies of the settings, with
// every number except the entries' ids and kinds replaced (and, when asked, the enemies' health
// and defence kept, so that they die and their rewards are paid).
std::string extremeAssets(const std::string& root, const std::string& integer, const std::string& real,
                          bool mortalEnemies) {
    const fs::path pack = testsupport::assetPack();
    const fs::path out = fs::path(root) / "assets";
    fs::create_directories(out / "setting");
    for (const auto& e : fs::directory_iterator(pack))
        if (e.path().filename() != "setting")
            fs::create_directory_symlink(e.path(), out / e.path().filename());
    const std::set<std::string> kept =
        mortalEnemies
            ? std::set<std::string>{"ID", "TYPE", "HP", "HP_LV", "DEFENCE", "DEFENCE_LV", "MISSX", "MISSG"}
            : std::set<std::string>{"ID", "TYPE"};
    for (const auto& e : fs::directory_iterator(pack / "setting")) {
        std::string text = testsupport::readFile(e.path().string());
        const std::string name = e.path().filename().string();
        if (name == "hero.xml" || name == "weapon.xml" || name == "skill.xml" || name == "enemy.xml" ||
            name == "misc.xml") {
            text = replaceNumbers(text, kept, integer, real);
        }
        std::ofstream(out / "setting" / name, std::ios::binary) << text;
    }
    return out.string();
}

// A store with every progress key at one value.
void extremeStore(const std::string& data, long long v) {
    nlohmann::json prefs = nlohmann::json::object();
    for (const char* key :
         {"HEROLV",        "HEROEXP",       "HEROXUEPING",  "HEROJINBI",  "SKILL2_JIHUO", "SKILL3_JIHUO",
          "SKILL1_LV",     "SKILL2_LV",     "SKILL3_LV",    "WEAPON1_LV", "WEAPON2_LV",   "WEAPON3_LV",
          "WEAPON2_JIHUO", "WEAPON3_JIHUO", "MOTO1_LV",     "MOTO2_LV",   "MOTO3_LV",     "MOTO2_JIHUO",
          "MOTO3_JIHUO",   "MOTO_TYPE",     "CAN_PLAYSOUND"})
        prefs[key] = v;
    prefs["GUIDE_OR_NOT"] = 0;
    fs::create_directories(data);
    std::ofstream(data + "/prefs.json") << prefs.dump();
}

struct ExtremeCase {
    const char* name;
    const char* integer;  // every settings number
    const char* real;     // every settings real
    long long stored;     // every stored progress value
    bool mortalEnemies;
    bool expectKills;
};

}  // namespace

TEST(ExtremeValues, AFightWithExtremeSettingsAndStoreRunsWithoutOverflow) {
    const ExtremeCase cases[] = {
        {"largest", "2147483647", "1e30", 2147483647LL, false, false},
        {"largest, enemies that die", "2147483647", "1e30", 2147483647LL, true, true},
        {"smallest", "-2147483648", "-1e30", -2147483648LL, false, false},
        {"smallest, enemies that die", "-2147483648", "-1e30", -2147483648LL, true, false},
        {"minus one", "-1", "-1", -1, false, false},
        {"zero", "0", "0", 0, false, false},
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tmp;
        const std::string assets = extremeAssets(tmp.path(), c.integer, c.real, c.mortalEnemies);
        const std::string data = tmp.path() + "/data";
        extremeStore(data, c.stored);
        // OK through the task's talk (and on to the skill button), then steer up and down so that
        // moves, strikes, skills and shots all run.
        std::string script;
        for (int i = 0; i < 16; ++i)
            script +=
                std::to_string(12 + 4 * i) + " key-down 164\n" + std::to_string(13 + 4 * i) + " key-up 164\n";
        for (int f = 120; f < 1800; f += 60) {
            const int key = (f / 60) % 2 ? 28 : 29;
            script += std::to_string(f) + " key-down " + std::to_string(key) + "\n" + std::to_string(f + 25) +
                      " key-up " + std::to_string(key) + "\n";
        }
        const std::string input = tmp.write("input.txt", script);
        const std::string dump = tmp.path() + "/state.json";
        const programoutput::Result r =
            programoutput::run({"--headless", "--seed", "7", "--frames", "1800", "--assets", assets, "--data",
                                data, "--start-fight", "0", "0", "--input", input, "--dump-state", dump});
        ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
        const auto state = nlohmann::json::parse(testsupport::readFile(dump), nullptr, false);
        ASSERT_FALSE(state.is_discarded());
        EXPECT_EQ(state.value("scene", ""), "FightScene");
        if (c.expectKills) {
            EXPECT_GT(state["fight"].value("killCount", 0), 0) << "no reward was paid";
        }
        // The store keeps what it held, for a peer that may rely on it.
        const auto prefs = nlohmann::json::parse(testsupport::readFile(data + "/prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object());
        EXPECT_EQ(prefs.value("MOTO3_LV", 0LL), c.stored);
    }
}
