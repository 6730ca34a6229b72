// LayoutJson: typed look-ups in the JSON of a layout file that never throw. A missing key gives
// the default silently; a key holding the wrong kind of value gives the default and notes a
// problem naming the key.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "base/Types.h"
#include "ui/LayoutProblems.h"

namespace qv::ui {

class LayoutJson {
public:
    LayoutJson(const nlohmann::json& object, LayoutProblems& problems) : j_(object), p_(problems) {}

    bool has(const char* key) const;
    bool isNumber(const char* key) const {
        const nlohmann::json* v = find(key);
        return v && v->is_number();
    }
    float number(const char* key, float def) const;
    int integer(const char* key, int def) const;
    bool boolean(const char* key, bool def) const;
    std::string text(const char* key, const std::string& def = "") const;
    // [x, y]
    Vec2 vec2(const char* key, const Vec2& def) const;
    // [width, height], not negative
    Size size(const char* key, const Size& def) const;
    // [x, y, width, height]
    Rect rect(const char* key, const Rect& def) const;
    // [r, g, b] (0..255) or "#RRGGBB"
    Color3B color(const char* key, const Color3B& def) const;
    // The array under key, or null when absent or not an array (the latter noted).
    const nlohmann::json* array(const char* key) const;
    void problem(const std::string& what) const { p_.note(what); }

private:
    const nlohmann::json* find(const char* key) const;
    void wrong(const char* key, const char* expected) const;

    const nlohmann::json& j_;
    LayoutProblems& p_;
};

}  // namespace qv::ui
