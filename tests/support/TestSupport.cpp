/*
 * Gives tests a neutral locale, temporary directories and game assets to run on. The locale is set
 * during static initialisation, so programs started later inherit it. The seven-scene assets are a
 * copy of the asset pack in a TempDir, edited as plain text, so the edits depend on the exact
 * spelling and indentation of the setting files.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/FileUtils.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"

namespace testsupport {
namespace {
// The game takes its language from the locale variables: the programs a test starts run in a
// neutral locale on any machine, so they play in Chinese unless the test asks otherwise.
const bool kNeutralLocale = [] {
    // These three outrank LANG, so they have to go or the value set next could be overridden.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    return true;
}();
}  // namespace

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    // mkdtemp fills in the X's inside tmpl and creates the directory, so each object gets its own.
    char* p = mkdtemp(tmpl.data());
    path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream f(full, std::ios::binary | std::ios::trunc);
    f << contents;
    return full.string();
}

std::string assetPack() { return QUORVEX_ASSET_DIR; }

namespace {
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream out;
    out << f.rdbuf();
    return out.str();
}

// The entry `key` of a flat property list (its <key> line through the </dict> that closes it).
std::string entryText(const std::string& plist, const std::string& key) {
    const size_t at = plist.find("<key>" + key + "</key>");
    if (at == std::string::npos) return "";
    const size_t end = plist.find("</dict>", at);
    // 7 is the length of the closing dict tag, which belongs to the entry.
    return end == std::string::npos ? "" : plist.substr(at, end + 7 - at);
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again; `from` must not be empty.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Scene 6's entries `prefix` + "6" + task once more as scene 7, before the root's end.
void addSeventhScene(const std::filesystem::path& file, const std::string& prefix) {
    std::string text = slurp(file);
    std::string added;
    for (int t = 1; t <= 6; ++t) {
        std::string e = entryText(text, prefix + "6" + std::to_string(t));
        if (e.empty()) continue;
        // With prefix TALK0 and t = 3, the key TALK063 becomes TALK073; matching the whole prefix
        // leaves the task digit alone.
        replaceAll(e, "<key>" + prefix + "6", "<key>" + prefix + "7");
        replaceAll(e, "<key>SCENE</key>\n\t\t<integer>6</integer>",
                   "<key>SCENE</key>\n\t\t<integer>7</integer>");
        added += "\t" + e + "\n";
    }
    // The last closing dict tag is the root's, so the new entries land beside the old ones.
    const size_t end = text.rfind("</dict>");
    text.insert(end, added);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace

std::string sevenSceneAssets() {
    // Built on the first call and shared by later ones; the static's destructor deletes the
    // directory at exit.
    static const std::unique_ptr<TempDir> dir = [] {
        auto d = std::make_unique<TempDir>();
        const std::filesystem::path root = std::filesystem::path(d->path()) / "assets";
        std::filesystem::copy(assetPack(), root, std::filesystem::copy_options::recursive);
        addSeventhScene(root / "setting/task.xml", "TASK");
        addSeventhScene(root / "setting/talk.xml", "TALK0");
        std::string misc = slurp(root / "setting/misc.xml");
        const std::string bonus = "<key>BONUS</key>\n\t<dict>";
        misc.insert(misc.find(bonus) + bonus.size(),
                    "\n\t\t<key>EXP7</key><integer>0</integer><key>JINBI7</key><integer>" +
                        std::to_string(kSeventhBonusGold) + "</integer>");
        std::ofstream(root / "setting/misc.xml", std::ios::binary | std::ios::trunc) << misc;
        return d;
    }();
    return dir->path() + "/assets";
}

void useShippedCampaignShape() {
    // The asset root is shared state, so the caller's root is put back once the scenes have been
    // read from the shipped pack.
    const std::string previous = qv::FileUtils::getAssetRoot();
    qv::FileUtils::setAssetRoot(assetPack());
    setCampaignScenes(ConfigLoader::scenesInTaskFile());
    qv::FileUtils::setAssetRoot(previous);
}

}  // namespace testsupport
