/*
 * Turns property-list XML into Value trees with pugixml and lays a language's texts over them. The
 * text is parsed, then converted by recursion from the root value; a failure travels as a reason
 * string beside a null value, and the public methods either log it once per document or hand it
 * back. The localized reader runs the plain dictionary reader on the base and on the overlay, then
 * merges the two trees in place. The records of what was already logged last as long as the
 * process.
 */
#include "storage/PlistReader.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>

#include <pugixml.hpp>

#include "base/FileUtils.h"
#include "base/Language.h"
#include "base/Log.h"

namespace qv {
namespace {

// Content nests a few levels at most; a hostile file must not drive the conversion into a deep recursion.
constexpr int kMaxDepth = 64;

// Each unusable document is reported the first time only, so a file read every frame cannot flood the log.
void logFailureOnce(const std::string& origin, const std::string& reason) {
    // Guards the set only; the log call below runs after the lock is released. The origin alone is
    // the key, so a second, different failure of the same document stays unlogged.
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(origin).second) return;
    }
    log("property list %s unusable: %s", origin.c_str(), reason.c_str());
}

struct Converter {
    // Once set it is not cleared: it ends the loops at each level on the way out, so a converter
    // serves one document.
    bool tooDeep = false;

    // The root value has depth 1, so an element at depth 64 is still converted and one at depth 65
    // sets the flag.
    Value convert(const pugi::xml_node& node, int depth) {
        if (depth > kMaxDepth) {
            tooDeep = true;
            return Value();
        }
        const std::string name = node.name();
        if (name == "dict") return Value(convertDict(node, depth));
        if (name == "array") {
            ValueVector items;
            for (pugi::xml_node child = node.first_child(); child && !tooDeep; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                items.push_back(convert(child, depth + 1));
            }
            return Value(std::move(items));
        }
        // Dates and data keep their raw text; data is not decoded.
        if (name == "string" || name == "date" || name == "data")
            return Value(std::string(node.child_value()));
        if (name == "integer") {
            // Leading decimal integer, saturated; small numbers stay plain ints.
            long long v = Value(std::string(node.child_value())).asInt64();
            // 2147483647 is stored as an int, 2147483648 as a 64-bit value.
            if (v >= INT32_MIN && v <= INT32_MAX) return Value((int)v);
            return Value(v);
        }
        // strtod takes the leading number and gives 0 when there is none.
        if (name == "real") return Value(std::strtod(node.child_value(), nullptr));
        if (name == "true") return Value(true);
        if (name == "false") return Value(false);
        return Value();  // unknown element: reads as null
    }

    // Pairs each key with the next value element. Of two keys in a row the second wins and the
    // first gets no entry.
    ValueMap convertDict(const pugi::xml_node& node, int depth) {
        ValueMap map;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child && !tooDeep; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) == "key") {
                key = child.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;  // a value without its key cannot be addressed
            // A repeated key keeps its last value, and an unknown element still uses up its key,
            // as null.
            map[key] = convert(child, depth + 1);
            haveKey = false;
        }
        return map;
    }
};

}  // namespace

namespace {

// The root value of a document, or null with the reason.
Value parseDocument(const std::string& xml, std::string& error) {
    // The error is written on failure only, so callers pass it in empty and test it afterwards; a
    // null result alone proves nothing, since an unknown root element also reads as null.
    pugi::xml_document doc;
    // No entity or DOCTYPE expansion happens in this parser; the default flags are enough.
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error = std::string("malformed XML: ") + result.description() + " at offset " +
                std::to_string(result.offset);
        return Value();
    }
    pugi::xml_node top = doc.document_element();
    if (!top) {
        error = "no root element";
        return Value();
    }
    pugi::xml_node rootValue = top;
    // A document may also start directly with its value, such as a bare dict. Inside a plist the
    // first element counts and later ones are ignored.
    if (std::string(top.name()) == "plist") {
        rootValue = pugi::xml_node();
        for (pugi::xml_node c = top.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) {
                rootValue = c;
                break;
            }
        }
        if (!rootValue) {
            error = "empty property list";
            return Value();
        }
    }
    Converter converter;
    Value v = converter.convert(rootValue, 1);
    // The tree is incomplete at this point, so it is dropped rather than returned in part.
    if (converter.tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return Value();
    }
    return v;
}

// In UTF-8 each byte of a non-ASCII character is 0x80 or above. The loop variable is unsigned
// because a plain char may be signed and would then never pass the test.
bool isText(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// Entries join the overlay file and the key path, so reading the same file again does not repeat
// its messages.
std::set<std::string>& missingTextsLogged() {
    static std::set<std::string> s;
    return s;
}

// Lays `over` on `base` where both hold strings at the same key path; logs the base texts
// `over` does not give.
void overlayTexts(Value& base, const Value* over, const std::string& file, const std::string& path) {
    switch (base.getType()) {
        case Value::Type::Map:
            // Walks the base's keys, so a key found only in the overlay is never added. Where the
            // overlay has no match the walk goes on with null, to log each missing text below.
            for (auto& [key, v] : base.asValueMap()) {
                const Value* o = nullptr;
                if (over && over->getType() == Value::Type::Map) {
                    auto it = over->asValueMap().find(key);
                    if (it != over->asValueMap().end()) o = &it->second;
                }
                // Paths grow like "hero", "hero/0", "hero/0/name", with list positions as plain
                // numbers.
                overlayTexts(v, o, file, path.empty() ? key : path + "/" + key);
            }
            break;
        case Value::Type::Vector: {
            ValueVector& list = base.asValueVector();
            for (size_t i = 0; i < list.size(); ++i) {
                const Value* o = nullptr;
                // List items are matched by position, so an overlay list must keep the base's
                // order; items past its end count as missing.
                if (over && over->getType() == Value::Type::Vector && i < over->asValueVector().size())
                    o = &over->asValueVector()[i];
                overlayTexts(list[i], o, file, path + "/" + std::to_string(i));
            }
            break;
        }
        case Value::Type::String:
            // Only texts are translated: codes and names the game reads (enemy lists, animation
            // names) stay the base's whatever an overlay says.
            if (!isText(base.asString())) break;
            // Any overlay string is taken here, even an empty or pure ASCII one.
            if (over && over->getType() == Value::Type::String) {
                base = *over;
            } else if (missingTextsLogged().insert(file + " " + path).second) {
                log("texts: %s has no %s text for %s; the Chinese is shown", file.c_str(),
                    languageCode(currentLanguage()), path.c_str());
            }
            break;
        default:
            break;
    }
}

}  // namespace

ValueMap PlistReader::readLocalizedDictionary(const std::string& assetName) {
    ValueMap base = readDictionary(assetName);
    const std::string overlay = overlayAsset(assetName);
    if (overlay.empty() || base.empty()) return base;
    Value over;
    // Checking first keeps an absent overlay from being logged as an unusable document. The value
    // then stays null and the base texts are logged as missing one by one.
    if (FileUtils::exists(overlay)) over = Value(readDictionary(overlay));
    Value merged(std::move(base));
    overlayTexts(merged, &over, overlay, "");
    // The overlay pass replaces strings only, so the root is still a map.
    return merged.asValueMap();
}

Value PlistReader::parse(const std::string& xml, const std::string& origin) {
    std::string error;
    Value v = parseDocument(xml, error);
    if (!error.empty()) logFailureOnce(origin, error);
    return v;
}

bool PlistReader::checkDictionary(const std::string& assetName, std::string& error) {
    const std::string path = FileUtils::fullPath(assetName);
    // The comma operator sets the reason and then returns false; the returns below use the same
    // form.
    if (path.empty() || !FileUtils::exists(assetName)) return error = "missing", false;
    std::string why;
    const std::optional<std::string> text = FileUtils::readAsset(assetName, why);
    if (!text) return error = "unreadable: " + why, false;
    // The caller's string may hold an older reason, which the test after parsing would take for a
    // failure.
    error.clear();
    const Value v = parseDocument(*text, error);
    if (!error.empty()) return error = "cannot be parsed (" + error + ")", false;
    if (v.getType() != Value::Type::Map)
        return error = "cannot be parsed (the root is not a dictionary)", false;
    return true;
}

ValueMap PlistReader::parseDictionary(const std::string& xml, const std::string& origin) {
    Value v = parse(xml, origin);
    if (v.getType() == Value::Type::Map) return v.asValueMap();
    // After a failed parse the value is null and the reason is already logged, so only a non-null
    // root of another kind is reported here.
    if (!v.isNull()) logFailureOnce(origin, "root is not a dictionary");
    return {};
}

ValueMap PlistReader::readDictionary(const std::string& assetName) {
    // An empty path means the name was refused, so the log gets the name as given; later failures
    // are logged under the full path.
    std::string path = FileUtils::fullPath(assetName);
    if (path.empty()) {
        logFailureOnce(assetName, "name outside the asset folder");
        return {};
    }
    std::optional<std::string> text = FileUtils::readAsset(assetName);
    if (!text) {
        logFailureOnce(path, "missing or unreadable");
        return {};
    }
    return parseDictionary(*text, path);
}

}  // namespace qv
