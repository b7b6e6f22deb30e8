/*
 * Converts Variants to numbers and text by the rules of VB, and reads and formats numbers as text.
 * CInt, CLng and CByte share one path: fromVariantNumber gives a double, roundHalfEven rounds it,
 * checkedWhole tests the range. Text inside a Variant goes through parseLocaleNumber, which
 * accepts the whole text or nothing, while Val takes the part it can read. Both parsers rebuild
 * decimal text with a '.' for strtod, and the formatters search printf output for '.', so the
 * process's C numeric locale must use a point.
 */
#include "platform/core/Convert.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"
#include "platform/core/VbError.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace platform::core {

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. nearbyint follows the current
// rounding mode, so another mode is replaced for the call and put back.
double roundHalfEven(double value)
{
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return r;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::optional<double> parseRadix(std::string_view digits, int radix)
{
    // 16 hex digits fill exactly 64 bits, so v can't overflow in the loop.
    if (digits.empty() || digits.size() > 16)
        return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        if (d >= radix)
            return std::nullopt;
        v = v * radix + d;
    }
    // 16-bit and 32-bit literals are signed: &HFFFF is -1.
    if (v <= 0xFFFF && digits.size() <= (radix == 16 ? 4u : 6u))
        return static_cast<double>(static_cast<int16_t>(v));
    // Leading zeros count toward the width: 8000 in hex gives -32768, but 08000 gives 32768.
    // FFFFFFFF gives -1, and larger values have no result.
    if (v <= 0xFFFFFFFF)
        return static_cast<double>(static_cast<int32_t>(v));
    return std::nullopt;
}

double fromVariantNumber(const Variant& v)
{
    struct Visitor {
        double operator()(const Empty&) const { return 0; }
        double operator()(const Null&) const { raise(94); }
        double operator()(int16_t x) const { return x; }
        double operator()(int32_t x) const { return x; }
        double operator()(float x) const { return x; }
        double operator()(double x) const { return x; }
        double operator()(const Date& d) const { return d.value; }
        double operator()(const std::string& s) const
        {
            if (auto n = parseLocaleNumber(s))
                return *n;
            raise(vbErrTypeMismatch);
        }
        double operator()(const Object&) const { raise(vbErrTypeMismatch); }
        double operator()(bool b) const { return b ? -1 : 0; }
        double operator()(uint8_t x) const { return x; }
        double operator()(const ByteArray&) const { raise(vbErrTypeMismatch); }
        double operator()(const StringArray&) const { raise(vbErrTypeMismatch); }
    };
    return std::visit(Visitor {}, v.value());
}

template <class T> T toWhole(const Variant& v)
{
    // Rounding comes before the range test: as an Integer, 32767.4 becomes 32767, while 32767.5
    // rounds to 32768 and overflows.
    return checkedWhole<T>(roundHalfEven(fromVariantNumber(v)));
}

} // namespace

// Gives no value for empty, malformed or too large text, and leaves it to the caller to raise. A
// sign is allowed before decimal text, with blanks after it, but not before &H or &O.
std::optional<double> parseLocaleNumber(std::string_view text)
{
    const Locale& loc = userLocale();
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    std::string_view s = text.substr(b, e - b);
    if (s.empty())
        return std::nullopt;
    if (s.size() > 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return parseRadix(s.substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o')
            return parseRadix(s.substr(2), 8);
        return std::nullopt;
    }
    std::string normal;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-')
            normal += '-';
        ++i;
        while (i < s.size() && isBlank(s[i]))
            ++i;
    }
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            normal += c;
            digits = true;
        } else if (c == loc.decimalSeparator && !point) {
            normal += '.';
            point = true;
        } else if (c == loc.thousandsSeparator && !point && digits) {
            // Group sizes aren't checked: with ',' as separator, 1,2,3 reads as 123. A separator
            // before the first digit or after the decimal point ends the loop, and the text is
            // then rejected.
            continue;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    // VB also writes exponents with D, which strtod doesn't know, so 1D3 becomes 1e3.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        const size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            exponent += s[j++];
        if (j == start)
            return std::nullopt;
        normal += exponent;
        i = j;
    }
    // Anything left over, such as a unit or a second decimal separator, rejects the whole text.
    if (i != s.size())
        return std::nullopt;
    const double value = std::strtod(normal.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

int16_t CInt(const Variant& v)
{
    return toWhole<int16_t>(v);
}
int32_t CLng(const Variant& v)
{
    return toWhole<int32_t>(v);
}
uint8_t CByte(const Variant& v)
{
    return toWhole<uint8_t>(v);
}
double CDbl(const Variant& v)
{
    return fromVariantNumber(v);
}

// Text is compared without case to the English names first, then to the locale's. Other text must
// be a number, or a type mismatch is raised. A value such as 0.5 counts as true, since nothing is
// rounded.
bool CBool(const Variant& v)
{
    if (v.isString()) {
        const std::string& s = v.get<std::string>();
        const Locale& loc = userLocale();
        for (const auto& [name, value] : { std::pair { std::string("True"), true },
                 { std::string("False"), false }, { loc.trueName, true }, { loc.falseName, false } })
            if (s.size() == name.size() && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a))
                        == std::tolower(static_cast<unsigned char>(b));
                }))
                return value;
    }
    return fromVariantNumber(v) != 0;
}

std::string formatDouble(double value)
{
    // Also keeps negative zero from printing as -0.
    if (value == 0)
        return "0";
    char buffer[64];
    // 15 significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string s = buffer;
    // Drop trailing zeros of the fraction.
    const size_t ePos = s.find('E');
    std::string mantissa = s.substr(0, ePos);
    std::string exponent = ePos == std::string::npos ? "" : s.substr(ePos);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (!exponent.empty()) {
        // E+05 -> E+5, as the run-time writes exponents.
        const char sign = exponent[1];
        std::string digits = exponent.substr(2);
        while (digits.size() > 1 && digits[0] == '0')
            digits.erase(0, 1);
        exponent = std::string("E") + sign + digits;
    }
    // The locale's separator goes in last, because the trimming above looks for '.'.
    for (char& c : mantissa)
        if (c == '.')
            c = userLocale().decimalSeparator;
    return mantissa + exponent;
}

std::string CStr(const Variant& v)
{
    // std::visit needs a callable overload for every alternative, so a type added to Variant has
    // to be settled here and in fromVariantNumber.
    struct Visitor {
        std::string operator()(const Empty&) const { return {}; }
        std::string operator()(const Null&) const { raise(94); }
        std::string operator()(int16_t x) const { return std::to_string(x); }
        std::string operator()(int32_t x) const { return std::to_string(x); }
        std::string operator()(float x) const { return formatDouble(x); }
        std::string operator()(double x) const { return formatDouble(x); }
        std::string operator()(const Date& d) const
        {
            const DateTime dt = DateTime::fromDate(d);
            std::string s = shortDate(dt);
            if (dt.hour || dt.minute || dt.second)
                s += " " + shortTime(dt);
            return s;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Object&) const { raise(vbErrTypeMismatch); }
        std::string operator()(bool b) const { return b ? userLocale().trueName : userLocale().falseName; }
        std::string operator()(uint8_t x) const { return std::to_string(x); }
        std::string operator()(const ByteArray&) const { raise(vbErrTypeMismatch); }
        std::string operator()(const StringArray&) const { raise(vbErrTypeMismatch); }
    };
    return std::visit(Visitor {}, v.value());
}

bool IsNumeric(const Variant& v)
{
    // The same parser serves the conversions, so text that passes here converts with CDbl without
    // raising.
    if (v.isString())
        return parseLocaleNumber(v.get<std::string>()).has_value();
    switch (v.varType()) {
    case vbEmpty:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbBoolean:
    case vbByte:
        return true;
    // Dates land here: CDbl converts them, yet they don't count as numeric.
    default:
        return false;
    }
}

// Raises no error: it reads the longest number at the start, so 12abc gives 12, and gives 0 when
// there is none. The locale plays no part; the point is '.' and a comma ends the number.
double Val(std::string_view text)
{
    std::string normal;
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (isBlank(text[i]) || text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    skipBlanks();
    if (i + 1 < text.size() && text[i] == '&'
        && (text[i + 1] == 'H' || text[i + 1] == 'h' || text[i + 1] == 'O' || text[i + 1] == 'o')) {
        const int radix = (text[i + 1] == 'H' || text[i + 1] == 'h') ? 16 : 8;
        std::string digits;
        for (i += 2; i < text.size(); ++i) {
            const char c = text[i];
            if (std::isxdigit(static_cast<unsigned char>(c)) && (radix == 16 || (c >= '0' && c <= '7')))
                digits += c;
            else
                break;
        }
        return parseRadix(digits, radix).value_or(0);
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normal += '-';
        ++i;
    }
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Blanks between digits are dropped, so 1 2 3 reads as 123.
        if (isBlank(c))
            continue;
        if (c >= '0' && c <= '9') {
            normal += c;
            any = true;
        } else if (c == '.' && !point) {
            normal += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        const size_t start = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            exponent += text[j++];
        // An exponent letter without digits is ignored, so 5e gives 5; parseLocaleNumber rejects
        // that text.
        if (j > start)
            normal += exponent;
    }
    const double v = std::strtod(normal.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// Counts the pattern's places, rounds the size of the value to them, then builds the text from its
// digits. 1234.5 with #,##0.00 has one required whole place and two fraction places, giving
// 1234.50 and then 1,234.50 with ',' and '.' as separators.
std::string Format(double value, std::string_view pattern)
{
    if (pattern.empty())
        return formatDouble(value);
    const Locale& loc = userLocale();
    const size_t point = pattern.find('.');
    const std::string_view intPart = pattern.substr(0, point);
    const std::string_view fracPart = point == std::string_view::npos ? "" : pattern.substr(point + 1);
    size_t minInt = 0;
    bool grouping = false;
    for (char c : intPart) {
        if (c == '0')
            ++minInt;
        else if (c == ',')
            grouping = true;
    }
    size_t minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        }
    }
    const double scale = std::pow(10.0, static_cast<double>(maxFrac));
    // The sign is left out here and added at the end. 2.5 with pattern 0 gives 3, where
    // roundHalfEven would give 2.
    const double rounded
        = std::round(std::fabs(value) * scale) / scale; // Format rounds halves away from zero
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(maxFrac), rounded);
    std::string digits = buffer;
    std::string whole = digits.substr(0, digits.find('.'));
    std::string fraction = maxFrac ? digits.substr(digits.find('.') + 1) : "";
    // # places give up trailing zeros, 0 places keep them: 1.5 with 0.0## stays 1.5.
    while (fraction.size() > minFrac && fraction.back() == '0')
        fraction.pop_back();
    // With no 0 before the point, 0.5 and #.## give .5.
    if (whole == "0" && minInt == 0)
        whole.clear();
    if (whole.size() < minInt)
        whole.insert(0, minInt - whole.size(), '0');
    // Separators go in from the right, so positions further left stay valid: 1234567 is cut at 4,
    // then at 1. The test before subtracting keeps the unsigned pos from wrapping below 0.
    if (grouping && whole.size() > 3)
        for (size_t pos = whole.size() - 3; pos > 0; pos = pos > 3 ? pos - 3 : 0)
            whole.insert(pos, 1, loc.thousandsSeparator);
    std::string out = whole;
    if (!fraction.empty() || (point != std::string_view::npos && minFrac > 0))
        out += loc.decimalSeparator + fraction;
    // A value rounded to zero loses its sign: -0.001 with 0.00 gives 0.00.
    if (value < 0 && rounded != 0)
        out.insert(0, 1, '-');
    return out;
}

} // namespace platform::core
