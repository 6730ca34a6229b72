/*
 * Both lookups go through one static table, refilled before use whenever the language differs from
 * the one it was filled for.
 */
#include "config/GameTexts.h"

#include <map>
#include <set>

#include "base/Language.h"
#include "base/Log.h"
#include "storage/PlistReader.h"

namespace gametext {
namespace {
constexpr const char* kFile = "setting/texts.xml";

struct Table {
    bool loaded = false;
    qv::Language language = qv::Language::Chinese;
    std::map<std::string, std::string> texts;
    std::set<std::string> missing;
};

Table& table() {
    static Table t;
    if (!t.loaded || t.language != qv::currentLanguage()) {
        t.texts.clear();
        for (const auto& [key, v] : qv::PlistReader::readLocalizedDictionary(kFile))
            if (v.getType() == qv::Value::Type::String) t.texts[key] = v.asString();
        t.language = qv::currentLanguage();
        t.loaded = true;
    }
    return t;
}
}  // namespace

// The reference may point into the table, where a reload after a language change destroys it, so
// copy the text to keep it.
const std::string& get(const std::string& key) {
    static const std::string none;
    Table& t = table();
    auto it = t.texts.find(key);
    if (it != t.texts.end()) return it->second;
    // A reload leaves `missing` alone, so a key is logged once per run, not once per language.
    if (t.missing.insert(key).second) qv::log("texts: %s has no text %s", kFile, key.c_str());
    return none;
}

std::string format(const std::string& key, const std::string& value) {
    std::string text = get(key);
    const size_t at = text.find("{}");
    // Only the first "{}" is replaced; a text without one comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace gametext
