// The display text of one entry by its type and tag, in both byte orders and
// under the German and the English locale, without an exif.ini.
#include "tests/app/writers/exif/ExifBlock.h"
#include "tests/app/writers/exif/ExifFixture.h"

#include <optional>

namespace exiftest {
namespace {

using platform::core::Locale;
using platform::core::setUserLocale;

// One entry with the text it must show. The field's own tag is also the one asked for, so a tag
// that changes the display, such as 33437, needs no second column.
struct ValueCase {
    const char* name;
    Field field;
    std::string german;
    std::string english; // "" when the same as the German text
    // Without a value the result goes unchecked, but the call still must not raise, as nothing in
    // the loop catches it.
    std::optional<int32_t> value; // what MetaInfo returns, where the row shows it
};

// The returned numbers are rounded, not cut off: 28/10 gives 3, 1/125 gives 0 and -5/2 gives -2.
// Aperture and shutter tags hold exponents, so the text is computed while the result is the stored
// value: 3 shows the root of 2 cubed, 2.83, as 2,8, and 7 shows 128. With a zero denominator, or 2
// to the power 2000000000, there is no usable result and the text falls back to the fraction. The
// float bits 0x3F800000, which stand for 1.0, come out as 1065353216.
const ValueCase kValueCases[] = {
    { "exposure time 1/125 shows its reciprocal", rationals(33434, 5, { { 1, 125 } }), "125", "", 0 },
    { "f-number 28/10 shows one decimal", rationals(33437, 5, { { 28, 10 } }), "2,8", "2.8", 3 },
    { "aperture value 3 shows the f-number root 2 cubed", rationals(37378, 5, { { 3, 1 } }), "2,8", "2.8",
        3 },
    { "max aperture value 2 shows f-number 2", rationals(37381, 5, { { 2, 1 } }), "2,0", "2.0", 2 },
    { "shutter speed value 7 shows 2 to the 7th", rationals(37377, 10, { { 7, 1 } }), "128", "", 7 },
    { "exposure bias -1/3 is signed", rationals(37380, 10, { { -1, 3 } }), "-0,3", "-0.3", 0 },
    { "resolution 72/1 shows one decimal", rationals(282, 5, { { 72, 1 } }), "72,0", "72.0", 72 },
    { "focal length 50/1 shows one decimal", rationals(37386, 5, { { 50, 1 } }), "50,0", "50.0", 50 },
    { "a unit tag with two values shows the first", rationals(33437, 5, { { 28, 10 }, { 56, 10 } }), "2,8",
        "2.8", 3 },
    { "a rational without unit shows its fraction", rationals(37122, 5, { { 4, 1 } }), "4/1", "", 4 },
    { "a signed rational without unit keeps its signs", rationals(37379, 10, { { -5, 2 } }), "-5/2", "", -2 },
    { "a white point shows both quotients", rationals(318, 5, { { 313, 1000 }, { 329, 1000 } }),
        "0,313/0,329", "0.313/0.329", std::nullopt },
    { "a zero denominator shows the fraction", rationals(33437, 5, { { 28, 0 } }), "28/0", "", std::nullopt },
    { "an exposure time of 0 shows the fraction", rationals(33434, 5, { { 0, 1 } }), "0/1", "", 0 },
    { "a power beyond the double range shows the fraction", rationals(37377, 10, { { 2000000000, 1 } }),
        "2000000000/1", "", std::nullopt },
    { "a list element with a zero denominator shows its fraction", rationals(318, 5, { { 1, 2 }, { 3, 0 } }),
        "0,500/3/0", "0.500/3/0", std::nullopt },
    { "exif version 0220 shows 2.20", undefined(36864, "0220"), "2.20", "", std::nullopt },
    { "flashpix version 0100 shows 1.00", undefined(40960, "0100"), "1.00", "", std::nullopt },
    { "components 1 2 3 0 show YCbCr", undefined(37121, std::string("\x01\x02\x03\x00", 4)), "YCbCr", "",
        std::nullopt },
    { "components 4 5 6 0 show RGB", undefined(37121, std::string("\x04\x05\x06\x00", 4)), "RGB", "",
        std::nullopt },
    { "a maker note keeps its printable characters",
        undefined(37500, std::string("Nik\x01on\0\x02\x80MM\x7F", 12)), "NikonMM\x7F", "", std::nullopt },
    { "file source shows its byte", undefined(41728, "\x03"), "3", "", std::nullopt },
    { "scene type shows its byte", undefined(41729, "\x01"), "1", "", std::nullopt },
    { "other undefined bytes stay, zeros removed", undefined(37510, std::string("ASCII\0\0\0Hallo", 13)),
        "ASCIIHallo", "", std::nullopt },
    { "ascii inside the field", ascii(271, "abc"), "abc", "", std::nullopt },
    { "ascii is Windows-1252", ascii(271, "M\xFCller & S\xF6hne \x80"), "Müller & Söhne €", "",
        std::nullopt },
    { "a short of a big-endian field keeps its value", numbers(34855, 3, { 400 }), "400", "", 400 },
    { "two shorts show the first", numbers(1000, 3, { 5, 7 }), "5", "", 5 },
    { "a byte", numbers(1000, 1, { 200 }), "200", "", 200 },
    { "a long", numbers(40962, 4, { 3000000 }), "3000000", "", 3000000 },
    { "a signed byte", numbers(1000, 6, { -1 }), "-1", "", -1 },
    { "a signed short", numbers(1000, 8, { -2 }), "-2", "", -2 },
    { "a signed long", numbers(1000, 9, { -70000 }), "-70000", "", -70000 },
    { "a float is read as an unsigned integer", numbers(1000, 11, { 0x3F800000 }), "1065353216", "",
        std::nullopt },
    { "a double is read as an 8-byte unsigned integer", numbers(1000, 12, { 0x100000000 }), "4294967296", "",
        std::nullopt },
};

class ExifValueTest : public ExifFixture { };

TEST_F(ExifValueTest, DecodesEachTypeInBothByteOrdersAndLocales)
{
    for (const ValueCase& c : kValueCases) {
        // Byte order shows most in values shorter than the field: a big-endian short 400 is stored
        // as 01 90 00 00, and read as four bytes it would be 26214400.
        for (const bool intel : { true, false }) {
            for (const bool german : { true, false }) {
                SCOPED_TRACE(
                    std::string(c.name) + (intel ? ", II" : ", MM") + (german ? ", German" : ", English"));
                // Set before parsing, so that it holds both for the parse and for the call that
                // returns the text. The last round leaves English behind, which TearDown turns
                // back to German.
                setUserLocale(german ? Locale::german() : Locale::english());
                // The entry is the only one and sits in IFD0, even for tags that cameras put in
                // the Exif directory.
                const auto exif = parse(ExifBlock({ c.field }, {}, intel).jpeg());
                // Stops the test at a row that does not parse, since MetaInfo would raise for it
                // below.
                ASSERT_EQ(parseState(*exif), 0);
                std::string text;
                const int32_t value = exif->MetaInfo(c.field.tag, text);
                EXPECT_EQ(text, german || c.english.empty() ? c.german : c.english);
                if (c.value) {
                    EXPECT_EQ(value, *c.value);
                }
                EXPECT_EQ(exif->IntelByteAlignment(), intel);
            }
        }
    }
}

// 4000000000 fits the unsigned long of the file but not the signed 32-bit result, whose largest
// value is 2147483647. The parse accepts it; the error comes with the call for the tag.
TEST_F(ExifValueTest, ValueBeyondTheLongRangeRaisesOverflow)
{
    const auto exif = parse(ExifBlock({ numbers(1000, 4, { 4000000000 }) }).jpeg());
    std::string text;
    try {
        exif->MetaInfo(1000, text);
        FAIL() << "no overflow";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
    }
    // The text has to be filled in before the error is raised, so a caller that catches the error
    // still has it.
    EXPECT_EQ(text, "4000000000");
}

} // namespace
} // namespace exiftest
