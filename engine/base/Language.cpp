/*
 * Holds the current language and maps asset names to their overlay files. chooseLanguage picks a
 * language from codes and locales, setCurrentLanguage installs it, and localizedAsset then decides
 * per name between overlay and base file. The existence answers are cached until the language
 * changes.
 */
#include "base/Language.h"

#include <cstdlib>
#include <unordered_map>

#include "base/FileUtils.h"

namespace qv {
namespace {
Language g_language = Language::Chinese;

// Whether each asked name has an overlay, remembered per language: pictures are asked for on
// every texture look-up.
std::unordered_map<std::string, bool>& overlayKnown() {
    static std::unordered_map<std::string, bool> known;
    return known;
}
}  // namespace

const char* languageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> parseLanguageCode(const std::string& code) {
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

Language languageOfLocale(const std::string& locale) {
    return locale.rfind("en", 0) == 0 ? Language::English : Language::Chinese;
}

std::string localeFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "";
}

Language chooseLanguage(const std::string& commandLine, const std::string& stored,
                        const std::string& hostLocale) {
    // An unknown or empty code parses to nothing and falls through to the next source.
    if (auto l = parseLanguageCode(commandLine)) return *l;
    if (auto l = parseLanguageCode(stored)) return *l;
    return languageOfLocale(hostLocale);
}

Language currentLanguage() { return g_language; }

void setCurrentLanguage(Language language) {
    if (language == g_language) return;
    g_language = language;
    // Emptying the cache also makes a later switch back check the files afresh.
    overlayKnown().clear();
}

std::string overlayFolder() { return g_language == Language::English ? "en" : ""; }

std::string overlayAsset(const std::string& name) {
    const std::string folder = overlayFolder();
    // Refusing names already under the folder keeps "en/a.png" from becoming "en/en/a.png".
    if (folder.empty() || FileUtils::fullPath(name).empty() || name.rfind(folder + "/", 0) == 0) return "";
    return folder + "/" + name;
}

std::string localizedAsset(const std::string& name) {
    const std::string overlay = overlayAsset(name);
    if (overlay.empty()) return name;
    // The key includes the asset root, so another root gets its own answers. The file check runs
    // only for a newly added key; a missing overlay is remembered too.
    auto [it, added] = overlayKnown().try_emplace(FileUtils::fullPath(overlay), false);
    if (added) it->second = FileUtils::exists(overlay);
    return it->second ? overlay : name;
}

}  // namespace qv
