/*
 * Reads typed values out of one JSON object, turning absent or unusable entries into the caller's
 * default. Each reader first calls find, which treats a missing key, a null value and a non-object
 * source alike, so those cases stay silent. A value that is present but fails its type or range
 * check goes through wrong, which adds a message to the shared problem list. Numeric readers rely
 * on toFloat, so what they accept is finite.
 */
#include "ui/LayoutJson.h"

#include <cmath>
#include <limits>

namespace qv::ui {
namespace {
// Finite numbers only, clamped into float range (JSON can hold 1e999 after all).
bool toFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    constexpr double m = std::numeric_limits<float>::max();
    // The clamp comes before the cast, since converting a double beyond float range is undefined;
    // 1e300 becomes the largest float.
    out = (float)(d > m ? m : d < -m ? -m : d);
    return true;
}

// Rounds to nearest after limiting to 0..255: 127.5 gives 128, -3 gives 0 and 300 gives 255.
uint8_t channel(float v) { return (uint8_t)(v <= 0 ? 0 : v >= 255 ? 255 : v + 0.5f); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// The result points into the JSON document, so it is valid only while that document lives
// unchanged.
const nlohmann::json* LayoutJson::find(const char* key) const {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() || it->is_null() ? nullptr : &*it;
}

void LayoutJson::wrong(const char* key, const char* expected) const {
    p_.note(std::string("\"") + key + "\" should be " + expected);
}

bool LayoutJson::has(const char* key) const { return find(key) != nullptr; }

float LayoutJson::number(const char* key, float def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    float f;
    if (toFloat(*v, f)) return f;
    wrong(key, "a number");
    return def;
}

int LayoutJson::integer(const char* key, int def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    float f;
    // The bound is the largest float below 2^31, which keeps the cast to int defined. Fractions
    // are cut toward zero, so 2.9 reads as 2 and -2.9 as -2.
    if (toFloat(*v, f) && std::fabs(f) <= 2147483520.0f) return (int)f;
    wrong(key, "an integer");
    return def;
}

bool LayoutJson::boolean(const char* key, bool def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    // Whole numbers also count as flags: 0 is false and any other integer is true. A real such as
    // 1.0 is refused.
    if (v->is_number_integer()) return v->get<long long>() != 0;
    wrong(key, "true or false");
    return def;
}

std::string LayoutJson::text(const char* key, const std::string& def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    // A name or label written as a bare integer is accepted, so 12 reads as "12".
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    wrong(key, "a text");
    return def;
}

Vec2 LayoutJson::vec2(const char* key, const Vec2& def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    float x, y;
    if (v->is_array() && v->size() == 2 && toFloat((*v)[0], x) && toFloat((*v)[1], y)) return {x, y};
    wrong(key, "[x, y]");
    return def;
}

Size LayoutJson::size(const char* key, const Size& def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    float w, h;
    // The size check runs before the indexing, and w and h are compared only once both conversions
    // have filled them.
    if (v->is_array() && v->size() == 2 && toFloat((*v)[0], w) && toFloat((*v)[1], h) && w >= 0 && h >= 0)
        return {w, h};
    wrong(key, "[width, height], not negative");
    return def;
}

Rect LayoutJson::rect(const char* key, const Rect& def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    float f[4];
    if (v->is_array() && v->size() == 4) {
        bool ok = true;
        // After the first bad element the && skips the remaining conversions, leaving their slots
        // unset; f is therefore read only when ok held throughout.
        for (int i = 0; i < 4; ++i) ok = ok && toFloat((*v)[(size_t)i], f[i]);
        if (ok) return {f[0], f[1], f[2], f[3]};
    }
    wrong(key, "[x, y, width, height]");
    return def;
}

Color3B LayoutJson::color(const char* key, const Color3B& def) const {
    const nlohmann::json* v = find(key);
    if (!v) return def;
    float c[3];
    if (v->is_array() && v->size() == 3 && toFloat((*v)[0], c[0]) && toFloat((*v)[1], c[1]) &&
        toFloat((*v)[2], c[2]))
        return {channel(c[0]), channel(c[1]), channel(c[2])};
    // A list that failed the test above falls past this branch to the shared message, as does a
    // malformed string.
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        if (s.size() == 7 && s[0] == '#') {
            int d[6];
            bool ok = true;
            // Digits start after the '#', and either letter case works. "#FF8000" gives 15 * 16 +
            // 15 = 255, 8 * 16 + 0 = 128 and 0.
            for (int i = 0; i < 6; ++i) ok = ok && (d[i] = hexDigit(s[(size_t)i + 1])) >= 0;
            if (ok)
                return {(uint8_t)(d[0] * 16 + d[1]), (uint8_t)(d[2] * 16 + d[3]),
                        (uint8_t)(d[4] * 16 + d[5])};
        }
    }
    wrong(key, "[r, g, b] or \"#RRGGBB\"");
    return def;
}

const nlohmann::json* LayoutJson::array(const char* key) const {
    const nlohmann::json* v = find(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    wrong(key, "a list");
    return nullptr;
}

}  // namespace qv::ui
