/*
 * Flips the game between English and Chinese, saving the choice and reloading the configured
 * texts, and picks the switch's pictures from the language in force.
 */
#include "screenkit/LanguageSwitch.h"

#include "base/Language.h"
#include "base/Log.h"
#include "config/ConfigLoader.h"
#include "progress/ProgressStore.h"
#include "scene/LanguageSwitch.h"

namespace languageswitch {
namespace {
qv::Language other() {
    // Any current language but English leads to English.
    return qv::currentLanguage() == qv::Language::English ? qv::Language::Chinese : qv::Language::English;
}
}  // namespace

void toOther() {
    // Taken once before the switch: other() reads the current language, so asking again afterwards
    // would name the old one.
    const qv::Language next = other();
    qv::log("language: %s", qv::languageCode(next));
    ProgressStore::saveLanguage(qv::languageCode(next));
    qv::switchLanguage(next);
    // Runs last, when the new language is already in force.
    ConfigLoader::reloadTexts();
}

const char* rowIcon(bool focused) {
    if (qv::currentLanguage() == qv::Language::English)
        return focused ? "publish/ui/ui_lang_en_select.png" : "publish/ui/ui_lang_en.png";
    return focused ? "publish/ui/ui_lang_zh_select.png" : "publish/ui/ui_lang_zh.png";
}

const char* titleIcon() {
    return qv::currentLanguage() == qv::Language::English ? "publish/ui/ui_start_lang_en.png"
                                                          : "publish/ui/ui_start_lang_zh.png";
}

}  // namespace languageswitch
