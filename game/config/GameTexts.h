// The texts the code itself shows (toasts, the captions and notices it sets), by key, from the
// table setting/texts.xml in the player's language (its English in en/setting/texts.xml, key by
// key, as every settings file). Read on first use and again after the language changes; a key
// the table lacks reads as "" (logged once).
#pragma once
#include <string>

namespace gametext {

const std::string& get(const std::string& key);
// The text of `key` with its "{}" replaced by `value` ("花费 {}" -> "花费 2000").
std::string format(const std::string& key, const std::string& value);

}  // namespace gametext
