#include "scene/LanguageSwitch.h"

#include "scene/Label.h"
#include "scene/LineBreak.h"
#include "scene/TextureCache.h"

namespace qv {

void switchLanguage(Language language) {
    Label::setLineBreakRules(language == Language::English ? LineBreakRules::english()
                                                           : LineBreakRules::chinese());
    if (language == currentLanguage()) return;
    setCurrentLanguage(language);
    // Pictures with text, sheets among them, are looked up again in the new language.
    TextureCache::purge();
}

}  // namespace qv
