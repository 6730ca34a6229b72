// Switching the language the player reads, in one call: the loaders' overlay (base/Language.h),
// the line-breaking rules of labels, and the textures, so that pictures with text (whole sheets
// among them: an English sheet has the base sheet's rectangles) are the new language's.
// Screens built from then on are in the new language.
#pragma once
#include "base/Language.h"

namespace qv {

void switchLanguage(Language language);

}  // namespace qv
