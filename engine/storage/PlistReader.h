// Property-list XML reader (the settings files and particle/sprite-sheet descriptions).
// A missing or malformed document is logged once with its path and the reason and reads as an
// empty dictionary; it never throws.
#pragma once
#include <string>

#include "base/Value.h"

namespace qv {

class PlistReader {
public:
    // Root dictionary of an asset-relative file ("setting/hero.xml"); empty when unusable.
    static ValueMap readDictionary(const std::string& assetName);
    // Same for text already in memory; `origin` names it in the log.
    static ValueMap parseDictionary(const std::string& xml, const std::string& origin);
    // Any root value (dictionary or array) of a document in memory; null when unusable.
    static Value parse(const std::string& xml, const std::string& origin);
    // A settings file with the current language's texts laid over it (base/Language.h): each
    // text of the base (a string with a non-ASCII character) is replaced by the overlay file's
    // string at the same key path, key by key; nothing else of the base changes. A text the
    // overlay lacks keeps its Chinese and is logged once, with its key path.
    static ValueMap readLocalizedDictionary(const std::string& assetName);
    // True when an asset-relative file is there and reads as a dictionary; else false with the
    // reason ("missing", "cannot be parsed (…)"). Logs nothing.
    static bool checkDictionary(const std::string& assetName, std::string& error);
};

}  // namespace qv
