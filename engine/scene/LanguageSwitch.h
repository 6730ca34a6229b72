// Switching the language the player reads, in one call: the loaders' overlay (base/Language.h),
// the line-breaking rules of labels, and the sheets the frame cache holds. Screens built from
// then on are in the new language; what is on screen stays as it is.
#pragma once
#include "base/Language.h"

namespace qv {

void switchLanguage(Language language);

}  // namespace qv
