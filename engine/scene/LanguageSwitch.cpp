#include "scene/LanguageSwitch.h"

#include "scene/Label.h"
#include "scene/LineBreak.h"
#include "scene/SpriteFrameCache.h"

namespace qv {

void switchLanguage(Language language) {
    Label::setLineBreakRules(language == Language::English ? LineBreakRules::english()
                                                           : LineBreakRules::chinese());
    if (language == currentLanguage()) return;
    setCurrentLanguage(language);
    SpriteFrameCache::getInstance()->reloadSheets();
}

}  // namespace qv
