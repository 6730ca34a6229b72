// The language the player reads: Chinese (the content's own) or English. Chinese needs no extra
// files; English content lives in an overlay tree "en/" under the asset root that mirrors the
// base paths: settings files with the same keys, layouts as widget name -> text, and pictures
// with text under their base name. Whatever is missing there falls back to the Chinese.
//
// A language only ever comes from this closed set: codes from the command line, the store or
// the host are mapped to it, and only the set's own prefix ever reaches a path.
#pragma once
#include <optional>
#include <string>

namespace qv {

enum class Language { Chinese, English };

// "zh", "en".
const char* languageCode(Language language);
// Exactly "zh" or "en" (the command line's and the store's form); anything else is nothing.
std::optional<Language> parseLanguageCode(const std::string& code);
// A host's locale or language code ("en_GB.UTF-8", "en", "zh_CN"): English when it starts with
// "en", Chinese for anything else, empty included.
Language languageOfLocale(const std::string& locale);
// The desktop's locale: the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set and not
// empty; "" when none is.
std::string localeFromEnvironment();
// The order of choice: the command line, else the stored choice, else the host's locale.
Language chooseLanguage(const std::string& commandLine, const std::string& stored,
                        const std::string& hostLocale);

Language currentLanguage();
// Loaders read the new language from their next file on (engine/scene/LanguageSwitch.h also
// reloads what the caches hold).
void setCurrentLanguage(Language language);

// The folder of the current language's overlay under the asset root, "" for Chinese.
std::string overlayFolder();
// The overlay file of an asset-relative name in the current language ("en/setting/talk.xml"), or
// "" for Chinese, an unsafe name or one that is already an overlay path.
std::string overlayAsset(const std::string& name);
// The file that holds `name` in the current language: its overlay when that exists, else
// `name` itself (pictures with text).
std::string localizedAsset(const std::string& name);

}  // namespace qv
