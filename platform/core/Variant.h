#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform::core {

// Variant type codes as VarType() reports them.
enum VbVarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbBoolean = 11,
    vbByte = 17,
    vbArray = 8192,
};

struct Empty {
    bool operator==(const Empty&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};
// A date-time as days since 1899-12-30, the fraction being the time of day.
struct Date {
    double value = 0;
    bool operator==(const Date&) const = default;
};
// A reference to any object; typeName is what TypeName() reports for it.
struct Object {
    std::shared_ptr<void> ptr;
    std::string typeName = "Object";
    bool operator==(const Object& o) const { return ptr == o.ptr; }
};

using ByteArray = std::vector<uint8_t>;
using StringArray = std::vector<std::string>;

// The run-time's variant: the kinds of value the program's settings and
// dispatch calls carry. Integer literals of C++ (int) are 32-bit Longs; pass
// int16_t for a 16-bit Integer.
class Variant {
public:
    using Value = std::variant<Empty, Null, int16_t, int32_t, float, double, Date, std::string, Object, bool,
        uint8_t, ByteArray, StringArray>;

    Variant() = default;
    Variant(int16_t v)
        : value_(v)
    {
    }
    Variant(int32_t v)
        : value_(v)
    {
    }
    Variant(uint8_t v)
        : value_(v)
    {
    }
    Variant(float v)
        : value_(v)
    {
    }
    Variant(double v)
        : value_(v)
    {
    }
    Variant(bool v)
        : value_(v)
    {
    }
    Variant(Date v)
        : value_(v)
    {
    }
    Variant(Null v)
        : value_(v)
    {
    }
    Variant(std::string v)
        : value_(std::move(v))
    {
    }
    Variant(const char* v)
        : value_(std::string(v))
    {
    }
    Variant(ByteArray v)
        : value_(std::move(v))
    {
    }
    Variant(StringArray v)
        : value_(std::move(v))
    {
    }
    Variant(Object v)
        : value_(std::move(v))
    {
    }

    // VarType(): the type code, with vbArray added for arrays.
    int varType() const;
    // TypeName(): "Integer", "String", "Byte()" ...
    std::string typeName() const;

    bool isEmpty() const { return std::holds_alternative<Empty>(value_); }
    bool isNull() const { return std::holds_alternative<Null>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isObject() const { return std::holds_alternative<Object>(value_); }

    template <class T> bool holds() const { return std::holds_alternative<T>(value_); }
    template <class T> const T& get() const { return std::get<T>(value_); }
    template <class T> T& get() { return std::get<T>(value_); }

    const Value& value() const { return value_; }

    bool operator==(const Variant&) const = default;

private:
    Value value_;
};

} // namespace platform::core
