/*
 * Checks the conversions between Variants, numbers and text, and with them dates, the keyed
 * Collection and the error record. Expected texts follow German conventions, so the tests count on
 * the German locale being the current one, and a test that changes it has to put it back. Failures
 * are compared by their run-time error number, which errorOf turns into a plain value. The locale
 * and Err are shared by the tests, which is why they are reset where they matter.
 */
#include "platform/core/Convert.h"
#include "platform/core/Collection.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

using namespace platform::core;

namespace {

// Gives the number of the VbError that f raises, or 0 if it raises none. Other exceptions pass
// through and fail the test.
int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(Convert, WholeNumbersRoundHalvesToEven)
{
    struct Case {
        const char* name;
        Variant in;
        int32_t expected;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and "1,5" gives 2. Four
    // hexadecimal digits are read as a signed 16-bit number, which makes &HFFFF -1 and not 65535.
    const Case cases[] = {
        { "2.5 goes down to even", 2.5, 2 },
        { "3.5 goes up to even", 3.5, 4 },
        { "-2.5 goes to -2", -2.5, -2 },
        { "German decimal comma", "1,5", 2 },
        { "German thousands dot is ignored", "1.000", 1000 },
        { "blanks around a number", "  42 ", 42 },
        { "hexadecimal literal", "&H10", 16 },
        { "16-bit hexadecimal is signed", "&HFFFF", -1 },
        { "True is -1", true, -1 },
        { "Empty is 0", Variant(), 0 },
        { "exponent", "1,5E2", 150 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLng(c.in), c.expected) << c.name;
    EXPECT_EQ(CInt(Variant(int32_t(32767))), 32767);
}

TEST(Convert, FailuresRaiseTheRunTimeNumbers)
{
    EXPECT_EQ(errorOf([] { CInt(Variant(int32_t(32768))); }), vbErrOverflow);
    EXPECT_EQ(errorOf([] { CLng(Variant(3e9)); }), vbErrOverflow);
    EXPECT_EQ(errorOf([] { CInt(Variant("abc")); }), vbErrTypeMismatch);
    // Empty text is a type mismatch, unlike an Empty Variant, which converts to 0.
    EXPECT_EQ(errorOf([] { CInt(Variant("")); }), vbErrTypeMismatch);
    EXPECT_EQ(errorOf([] { CDbl(Variant(ByteArray { 1 })); }), vbErrTypeMismatch);
    EXPECT_EQ(errorOf([] { CByte(Variant(int32_t(256))); }), vbErrOverflow);
}

TEST(Convert, TextOfNumbersFollowsTheLocale)
{
    EXPECT_EQ(CStr(1.5), "1,5");
    EXPECT_EQ(CStr(int16_t(-7)), "-7");
    EXPECT_EQ(CStr(true), "Wahr");
    // The sum is slightly more than 0.3 as a double, so the text has to be rounded to fewer digits
    // than the double holds.
    EXPECT_EQ(CStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(CStr(1e20), "1E+20");
    EXPECT_DOUBLE_EQ(CDbl("1,25"), 1.25);
    EXPECT_TRUE(IsNumeric("3,5"));
    EXPECT_FALSE(IsNumeric("3x"));
    setUserLocale(Locale::english());
    EXPECT_DOUBLE_EQ(CDbl("1.25"), 1.25);
    EXPECT_EQ(CStr(1.5), "1.5");
    // Later tests expect German text again.
    setUserLocale(Locale::german());
}

TEST(Convert, ValReadsTheLeadingNumberWithAPoint)
{
    // Val ignores the locale: it takes a point as the decimal sign and stops at a comma, so "1,5"
    // is 1. Blanks are skipped even between digits, which makes " 1 2 3" 123.
    EXPECT_DOUBLE_EQ(Val("12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(Val(" 1 2 3"), 123);
    EXPECT_DOUBLE_EQ(Val("1,5"), 1);
    EXPECT_DOUBLE_EQ(Val("&HFF"), 255);
    EXPECT_DOUBLE_EQ(Val("-3e2x"), -300);
    EXPECT_DOUBLE_EQ(Val("x12"), 0);
    EXPECT_DOUBLE_EQ(Val(""), 0);
}

TEST(Convert, FormatDigitPatterns)
{
    EXPECT_EQ(Format(7, "000"), "007");
    EXPECT_EQ(Format(12345, "000"), "12345");
    EXPECT_EQ(Format(5, "000000000"), "000000005");
    EXPECT_EQ(Format(0, "#"), "");
    // The pattern is written with a comma for groups and a point for decimals; the result uses the
    // locale's own signs.
    EXPECT_EQ(Format(1234567.891, "#,##0.00"), "1.234.567,89");
    // Format rounds a half away from zero, so -2.5 becomes -3 where CLng gives -2.
    EXPECT_EQ(Format(-2.5, "0"), "-3");
}

TEST(DateTime, OleDatesRoundTrip)
{
    const DateTime dt { 2026, 12, 16, 15, 4, 5 };
    // A time such as 15:04:05 is no exact fraction of a day, so the way back must round to the
    // second to find the same fields.
    EXPECT_EQ(DateTime::fromDate(dt.toDate()), dt);
    // Day 0 is 30 December 1899. That makes 1 January 1900 day 2, and noon adds the half.
    EXPECT_DOUBLE_EQ((DateTime { 1899, 12, 30, 0, 0, 0 }).toDate().value, 0);
    EXPECT_DOUBLE_EQ((DateTime { 1900, 1, 1, 12, 0, 0 }).toDate().value, 2.5);
    EXPECT_EQ(shortDate(dt), "16.12.2026");
    EXPECT_EQ(shortTime(dt), "15:04:05");
    EXPECT_FALSE((DateTime { 2026, 2, 29 }).valid());
    EXPECT_TRUE((DateTime { 2024, 2, 29 }).valid());
}

TEST(Collection, IsOneBasedWithCaseInsensitiveKeys)
{
    Collection<std::string> c;
    c.Add("a", "First");
    c.Add("b");
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1), "a");
    EXPECT_EQ(c.Item("FIRST"), "a");
    EXPECT_EQ(errorOf([&] { c.Item(0); }), vbErrSubscript);
    EXPECT_EQ(errorOf([&] { c.Item(3); }), vbErrSubscript);
    EXPECT_EQ(errorOf([&] { c.Item("none"); }), vbErrInvalidCall);
    // Keys that differ only in case are duplicates, and adding one raises 457.
    EXPECT_EQ(errorOf([&] { c.Add("c", "first"); }), 457);
    // Removing an item moves the later ones down, so "b" is now item 1.
    c.Remove(1);
    EXPECT_EQ(c.Item(1), "b");
    std::string joined;
    for (const auto& s : c)
        joined += s;
    EXPECT_EQ(joined, "b");
}

TEST(VbError, ResumeNextSkipsAndRecords)
{
    Err().Clear();
    bool ran = false;
    EXPECT_FALSE(resumeNext([] { raise(13, "Here"); }));
    EXPECT_EQ(Err().Number, 13);
    EXPECT_EQ(Err().Description, "Type mismatch");
    EXPECT_EQ(Err().Source, "Here");
    EXPECT_TRUE(resumeNext([&] { ran = true; }));
    EXPECT_TRUE(ran);
}
