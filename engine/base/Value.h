// Value: the property-list value tree (null, bool, int, real, text, array, dictionary).
// Conversions never fail: a value that cannot be converted reads as 0, 0.0, false or "".
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    explicit Value(bool v) : type_(Type::Bool), i_(v ? 1 : 0) {}
    explicit Value(int v) : type_(Type::Integer), i_(v) {}
    explicit Value(long long v) : type_(Type::Integer), i_(v) {}
    explicit Value(double v) : type_(Type::Real), d_(v) {}
    explicit Value(const char* v) : type_(Type::String), s_(v ? v : "") {}
    explicit Value(std::string v) : type_(Type::String), s_(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Integer conversion: integers unchanged (clamped to 32 bits), reals truncated toward zero,
    // text parsed as a leading decimal integer, anything else 0.
    int asInt() const;
    long long asInt64() const;
    // Real conversion: numbers as they are, text parsed as a leading decimal real.
    double asDouble() const;
    float asFloat() const { return (float)asDouble(); }
    bool asBool() const;
    // Text conversion: text as stored; integers in decimal; reals in shortest round-trip form.
    std::string asString() const;

    // Empty containers for anything that is not one.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Dictionary member, or a null value when absent or when this is no dictionary.
    const Value& operator[](const std::string& key) const;

private:
    Type type_ = Type::Null;
    long long i_ = 0;
    double d_ = 0;
    std::string s_;
    std::shared_ptr<ValueVector> vec_;
    std::shared_ptr<ValueMap> map_;
};

}  // namespace qv
