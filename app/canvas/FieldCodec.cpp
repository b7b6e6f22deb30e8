/*
 * Turns values into the text fields of object records and back. RecordWriter appends to a string
 * its caller owns: begin() opens a record, and each value written after it becomes one field
 * through field(). For reading, splitRecords cuts a text into records, splitFields cuts a record
 * into fields, and the number and flag readers parse one whole field or give nothing. Both split
 * functions return views into the text they were given, which must outlive them.
 */
#include "app/canvas/FieldCodec.h"

#include "app/canvas/Rounding.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Locale.h"
#include "platform/core/VbError.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace FieldCodec {

void RecordWriter::begin()
{
    out_ += ObjectSeparator;
    first_ = true;
}

void RecordWriter::field(std::string_view value)
{
    // The NUL goes before each field but the first, so none ends the record; splitFields would
    // read a trailing one as an extra empty field.
    if (!first_)
        out_ += '\0';
    first_ = false;
    out_ += value;
}

void RecordWriter::dec(int32_t value)
{
    field(std::to_string(value));
}

void RecordWriter::hex(int32_t value)
{
    // 32 bits need at most eight hexadecimal digits, so to_chars has room enough. It writes lower
    // case, which the loop raises.
    char digits[9];
    auto end = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16).ptr;
    for (char* c = digits; c != end; ++c)
        if (*c >= 'a' && *c <= 'f')
            *c = static_cast<char>(*c - 'a' + 'A');
    field(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void RecordWriter::hex(float value)
{
    double whole = platform::core::roundHalfEven(value);
    // Written as a negated range so that a NaN, which fails both comparisons, raises too.
    if (!(whole >= INT32_MIN && whole <= INT32_MAX))
        platform::core::raise(platform::core::vbErrOverflow);
    hex(static_cast<int32_t>(whole));
}

void RecordWriter::hex16(bool value)
{
    field(value ? "FFFF" : "0");
}

void RecordWriter::boolean(bool value)
{
    field(value ? "-1" : "0");
}

void RecordWriter::real(float value)
{
    char digits[32];
    // Values too large or small for seven digits get an exponent, which readReal takes back: 10.5
    // stays 10.5, 12345678 becomes 1.234568E+07.
    int n = std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(value));
    std::string text(digits, static_cast<size_t>(n));
    for (char& c : text)
        if (c == '.')
            c = platform::core::userLocale().decimalSeparator;
    field(text);
}

void RecordWriter::text(std::string_view value)
{
    field(value);
}

void RecordWriter::ansiText(std::string_view utf8)
{
    field(platform::core::toAnsi(utf8));
}

std::vector<std::string_view> splitRecords(std::string_view text)
{
    std::vector<std::string_view> records;
    size_t at = text.find(ObjectSeparator);
    while (at != std::string_view::npos) {
        size_t start = at + ObjectSeparator.size();
        at = text.find(ObjectSeparator, start);
        std::string_view record
            = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // Without an end mark, find gives npos and the whole piece is kept.
        records.push_back(record.substr(0, record.find(RecordEndMark)));
    }
    return records;
}

std::vector<std::string_view> splitFields(std::string_view record)
{
    std::vector<std::string_view> fields;
    // An empty record gives one empty field, not none.
    size_t start = 0;
    for (;;) {
        size_t nul = record.find('\0', start);
        fields.push_back(
            record.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
        if (nul == std::string_view::npos)
            return fields;
        start = nul + 1;
    }
}

namespace {

std::optional<uint32_t> readHexDigits(std::string_view field, size_t maxDigits)
{
    if (field.empty() || field.size() > maxDigits)
        return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    // from_chars stops at the first character it cannot take, so the end is checked to refuse a
    // field such as 12G.
    if (ec != std::errc {} || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int32_t> readDec(std::string_view field)
{
    // from_chars accepts a minus but not a plus.
    if (!field.empty() && field[0] == '+')
        field.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 10);
    if (field.empty() || ec != std::errc {} || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

std::optional<int32_t> readHex(std::string_view field)
{
    auto value = readHexDigits(field, 8);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<bool> readHex16(std::string_view field)
{
    auto value = readHexDigits(field, 4);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

std::optional<bool> readBool(std::string_view field)
{
    auto value = readDec(field);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

std::optional<float> readReal(std::string_view field)
{
    if (field.empty() || field.size() > 64)
        return std::nullopt;
    std::string text(field);
    if (text[0] == '+')
        text.erase(0, 1);
    size_t separators = 0;
    for (char& c : text) {
        if (c == ',' || c == '.') {
            c = '.';
            ++separators;
        }
    }
    // The letters keep out inf and nan, which from_chars would accept. As both separators now read
    // as points, 1.234,5 counts two and is refused.
    if (separators > 1 || text.empty() || text.find_first_of("nNiIxXpP") != std::string::npos)
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checked as a double against the largest Single, because casting a value beyond that range is
    // undefined.
    if (ec != std::errc {} || end != text.data() + text.size() || !std::isfinite(value)
        || std::fabs(value) > 3.4028234663852886e38)
        return std::nullopt;
    return static_cast<float>(value);
}

std::string readAnsiText(std::string_view field)
{
    return platform::core::fromAnsi(field);
}

} // namespace FieldCodec
