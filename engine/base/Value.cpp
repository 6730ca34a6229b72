/*
 * Implements the conversions and container access of the value tree. Scalar conversions switch on
 * type_, while container access tests the shared pointers, which are set only for arrays and
 * dictionaries. Copying a Value copies the pointer, so copies share one container and a change
 * made through one is seen through the others.
 */
#include "base/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace qv {

Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_shared<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_shared<ValueMap>(std::move(v))) {}

namespace {
// Reads blanks, one optional sign and then digits up to the first other character: " -12px" gives
// -12, "3.7" gives 3 and "abc" gives 0.
long long parseLeadingInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v > (LLONG_MAX - 9) / 10) break;  // saturate instead of overflowing
        v = v * 10 + (s[i] - '0');
    }
    return neg ? -v : v;
}
int clamp32(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v; }
}  // namespace

long long Value::asInt64() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return i_;
        case Type::Real:
            if (std::isnan(d_)) return 0;
            // Casting a real outside the 64-bit range is undefined, so the limits sit just below
            // 2^63, about 9.223e18.
            if (d_ >= 9.2e18) return LLONG_MAX;
            if (d_ <= -9.2e18) return LLONG_MIN;
            return (long long)d_;
        case Type::String:
            return parseLeadingInt(s_);
        default:
            return 0;
    }
}

// Going through 64 bits lets large values clamp instead of wrapping: 3000000000 reads as
// 2147483647.
int Value::asInt() const { return clamp32(asInt64()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return (double)i_;
        case Type::Real:
            return d_;
        case Type::String:
            return std::strtod(s_.c_str(), nullptr);
        default:
            return 0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return i_ != 0;
        case Type::Real:
            return d_ != 0;
        case Type::String:
            // Only these three texts are false; "no" and "0.0" are true.
            return !(s_.empty() || s_ == "0" || s_ == "false");
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return i_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(i_);
        case Type::Real: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, d_);
            // to_chars writes no terminating zero, so the end pointer marks the length. A whole
            // real such as 2.0 comes out as "2".
            return std::string(buf, r.ptr);
        }
        case Type::String:
            return s_;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // A static object, so the returned reference stays valid after the call.
    static const ValueVector empty;
    return vec_ ? *vec_ : empty;
}
const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return map_ ? *map_ : empty;
}
// Unlike the const form, this turns any other value into an empty array, dropping what it held, so
// that the caller can fill it.
ValueVector& Value::asValueVector() {
    if (!vec_) {
        *this = Value(ValueVector{});
    }
    return *vec_;
}
ValueMap& Value::asValueMap() {
    if (!map_) {
        *this = Value(ValueMap{});
    }
    return *map_;
}

const Value& Value::operator[](const std::string& key) const {
    // Returning a shared null instead of failing lets lookups be chained: v["a"]["b"] is null when
    // "a" is absent.
    static const Value null;
    if (!map_) return null;
    auto it = map_->find(key);
    return it == map_->end() ? null : it->second;
}

}  // namespace qv
