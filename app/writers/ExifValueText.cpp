#include "app/writers/ExifValueText.h"

#include "platform/core/Convert.h"
#include "platform/core/Cp1252.h"

#include <array>
#include <cmath>

namespace {

using platform::core::Format;
using platform::core::formatDouble;

enum ExifType : int32_t {
    BYTE = 1,
    ASCII = 2,
    SHORT = 3,
    LONG = 4,
    RATIONAL = 5,
    SBYTE = 6,
    UNDEFINED = 7,
    SSHORT = 8,
    SLONG = 9,
    SRATIONAL = 10,
};

constexpr std::array<uint32_t, 13> kTypeSizes { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8 };

// The photographic units of single rationals.
enum class UnitForm {
    Quotient, // q
    Reciprocal, // 1 / q: an exposure time of 1/125 s shows 125
    SqrtTwoPower, // an APEX aperture: the f-number
    TwoPower, // an APEX shutter speed: the reciprocal of the time
};

struct UnitRow {
    int32_t type;
    int32_t tag;
    UnitForm form;
    const char* pattern;
};

constexpr UnitRow kUnitRows[] = {
    { RATIONAL, 282, UnitForm::Quotient, "0.0" },
    { RATIONAL, 283, UnitForm::Quotient, "0.0" },
    { RATIONAL, 33437, UnitForm::Quotient, "0.0" },
    { RATIONAL, 37382, UnitForm::Quotient, "0.0" },
    { RATIONAL, 37386, UnitForm::Quotient, "0.0" },
    { RATIONAL, 41486, UnitForm::Quotient, "0.0" },
    { RATIONAL, 41487, UnitForm::Quotient, "0.0" },
    { RATIONAL, 33434, UnitForm::Reciprocal, "0" },
    { RATIONAL, 37378, UnitForm::SqrtTwoPower, "0.0" },
    { RATIONAL, 37381, UnitForm::SqrtTwoPower, "0.0" },
    { SRATIONAL, 37377, UnitForm::TwoPower, "0" },
    { SRATIONAL, 37380, UnitForm::Quotient, "0.0" },
};

bool isSignedType(int32_t type)
{
    return type == SBYTE || type == SSHORT || type == SLONG;
}

bool isWholeNumberType(int32_t type)
{
    return type == BYTE || type == SHORT || type == LONG || isSignedType(type);
}

const UnitRow* unitRow(const ExifEntry& entry)
{
    for (const UnitRow& row : kUnitRows)
        if (row.type == entry.type && row.tag == entry.tag)
            return &row;
    return nullptr;
}

struct Rational {
    double numerator;
    double denominator;
};

Rational readRational(const ExifBytes& tiff, uint64_t pos, bool isSigned)
{
    if (isSigned)
        return { static_cast<double>(tiff.signedNumber(pos, 4)),
            static_cast<double>(tiff.signedNumber(pos + 4, 4)) };
    return { static_cast<double>(tiff.number(pos, 4)), static_cast<double>(tiff.number(pos + 4, 4)) };
}

std::string fraction(const Rational& r)
{
    return formatDouble(r.numerator) + "/" + formatDouble(r.denominator);
}

double unitValue(UnitForm form, double q)
{
    switch (form) {
    case UnitForm::Reciprocal:
        return 1 / q;
    case UnitForm::SqrtTwoPower:
        return std::pow(std::sqrt(2.0), q);
    case UnitForm::TwoPower:
        return std::pow(2.0, q);
    case UnitForm::Quotient:
        break;
    }
    return q;
}

// A rational without a unit form of its own shows as a fraction, or for two
// and more values as their quotients. A unit that cannot be computed (a zero
// denominator, an exposure time of 0, a power beyond the double range) falls
// back to the fraction, so that one odd value does not lose the whole block.
std::string rationalText(const ExifBytes& tiff, uint64_t pos, ExifEntry& entry)
{
    const bool isSigned = entry.type == SRATIONAL;
    const UnitRow* unit = unitRow(entry);
    if (!unit && entry.count >= 2) {
        std::string text;
        for (int32_t i = 0; i < entry.count; ++i) {
            const Rational r = readRational(tiff, pos + 8 * static_cast<uint64_t>(i), isSigned);
            if (i)
                text += '/';
            text += r.denominator != 0 ? Format(r.numerator / r.denominator, "0.000") : fraction(r);
        }
        return text;
    }
    const Rational r = readRational(tiff, pos, isSigned);
    if (r.denominator == 0)
        return fraction(r);
    const double q = r.numerator / r.denominator;
    entry.value = q;
    if (!unit)
        return fraction(r);
    const double shown = unitValue(unit->form, q);
    return std::isfinite(shown) ? Format(shown, unit->pattern) : fraction(r);
}

std::string undefinedText(int32_t tag, std::string_view raw)
{
    switch (tag) {
    case 36864: // Exif version, "0220" shows 2.20
    case 40960: // FlashPix version
        return formatDouble(platform::core::Val(raw.substr(0, 2))) + "."
            + std::string(raw.substr(raw.size() - 2));
    case 37121: { // components configuration
        static constexpr const char* kComponents[] = { "", "Y", "Cb", "Cr", "R", "G", "B" };
        std::string text;
        for (size_t i = 0; i < 4; ++i) {
            const auto code = static_cast<unsigned char>(raw[i]);
            if (code >= std::size(kComponents))
                throw ExifBroken {};
            text += kComponents[code];
        }
        return text;
    }
    case 37500: { // maker note: its printable characters
        std::string text;
        for (const char c : raw)
            if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127)
                text += c;
        return text;
    }
    case 41728: // file source
    case 41729: // scene type
        return formatDouble(static_cast<unsigned char>(raw[0]));
    default:
        return std::string(raw);
    }
}

} // namespace

uint32_t ExifTypeSize(int32_t type)
{
    if (type < 0 || static_cast<size_t>(type) >= kTypeSizes.size())
        throw ExifBroken {};
    return kTypeSizes[static_cast<size_t>(type)];
}

std::string ExifValueText(const ExifBytes& tiff, uint64_t entryPos, ExifEntry& entry)
{
    const uint32_t size = ExifTypeSize(entry.type);
    const uint64_t length = uint64_t { size } * static_cast<uint32_t>(entry.count);
    const bool inField = length <= 4;
    const uint64_t at = inField ? entryPos + 8 : tiff.header() + tiff.number(entryPos + 8, 4);
    // Every value of the entry lies within the bytes read, before any is decoded.
    const std::string_view raw = tiff.bytes(at, inField ? 4 : length);

    // A whole number in the field is its first value at its own size, in either
    // byte order and with its sign: a Motorola-ordered SHORT 400 is 400, not the
    // field's 26214400, and an SLONG -1 is -1, not 4294967295.
    if (inField && isWholeNumberType(entry.type))
        entry.value = isSignedType(entry.type) ? static_cast<double>(tiff.signedNumber(at, size))
                                               : static_cast<double>(tiff.number(at, size));

    std::string text;
    switch (entry.type) {
    case ASCII:
        text = raw;
        break;
    case RATIONAL:
    case SRATIONAL:
        text = rationalText(tiff, at, entry);
        break;
    case SBYTE:
    case SSHORT:
    case SLONG:
        text = formatDouble(static_cast<double>(tiff.signedNumber(at, size)));
        break;
    case UNDEFINED:
        text = undefinedText(entry.tag, raw);
        break;
    default:
        text = formatDouble(static_cast<double>(tiff.number(at, size)));
        break;
    }
    std::erase(text, '\0');
    return platform::core::fromAnsi(text);
}
