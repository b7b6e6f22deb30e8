// The field encodings that the undo snapshot and the project text share.
#include "app/canvas/FieldCodec.h"

#include "platform/core/Locale.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using FieldCodec::RecordWriter;

// Runs `write` against a fresh writer and returns the bytes it appended, so no case sees fields
// left by another.
std::string written(const std::function<void(RecordWriter&)>& write)
{
    std::string out;
    RecordWriter writer(out);
    write(writer);
    return out;
}

// Switches the user locale for one scope. The initialiser of `saved` runs before the constructor's
// body, so it holds the locale from before the switch.
struct LocaleScope {
    explicit LocaleScope(const platform::core::Locale& locale)
        : saved(platform::core::userLocale())
    {
        platform::core::setUserLocale(locale);
    }
    ~LocaleScope() { platform::core::setUserLocale(saved); }
    platform::core::Locale saved;
};

} // namespace

TEST(FieldCodec, WritesEachEncoding)
{
    // The table runs under German, which the `real` cases need for their comma.
    LocaleScope german(platform::core::Locale::german());
    struct Case {
        const char* name;
        std::function<void(RecordWriter&)> write;
        std::string want;
    };
    // Hex fields are the 32-bit two's complement: -5.6f first rounds to -6 and so becomes
    // FFFFFFFA. True is FFFF through hex16 but -1 through boolean, so the two are not
    // interchangeable.
    const Case cases[] = {
        { "dec keeps the sign", [](RecordWriter& w) { w.dec(-1); }, "-1" },
        { "hex of yellow has no leading zeros", [](RecordWriter& w) { w.hex(int32_t { 65535 }); }, "FFFF" },
        { "hex of a negative Long is its 32-bit complement", [](RecordWriter& w) { w.hex(int32_t { -5 }); },
            "FFFFFFFB" },
        { "hex of a system colour", [](RecordWriter& w) { w.hex(int32_t(0x8000000F)); }, "8000000F" },
        { "hex of zero", [](RecordWriter& w) { w.hex(0.0f); }, "0" },
        { "a Single rounds to the nearer whole number", [](RecordWriter& w) { w.hex(-5.6f); }, "FFFFFFFA" },
        { "a half rounds down to even", [](RecordWriter& w) { w.hex(2.5f); }, "2" },
        { "a half rounds up to even", [](RecordWriter& w) { w.hex(3.5f); }, "4" },
        { "hex16 of True", [](RecordWriter& w) { w.hex16(true); }, "FFFF" },
        { "hex16 of False", [](RecordWriter& w) { w.hex16(false); }, "0" },
        { "bool of True", [](RecordWriter& w) { w.boolean(true); }, "-1" },
        { "bool of False", [](RecordWriter& w) { w.boolean(false); }, "0" },
        { "real takes the German comma", [](RecordWriter& w) { w.real(10.5f); }, "10,5" },
        { "real without trailing zeros", [](RecordWriter& w) { w.real(8.0f); }, "8" },
        { "real keeps seven digits", [](RecordWriter& w) { w.real(0.1f); }, "0,1" },
        { "real of a large Single", [](RecordWriter& w) { w.real(1e8f); }, "1E+08" },
        { "ansi text in Windows-1252",
            [](RecordWriter& w) { w.ansiText("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC"); },
            "Gr\xFC\xDF"
            "e \x80" },
        { "a character outside the code page becomes ?",
            [](RecordWriter& w) { w.ansiText("a\xE2\x86\x92z"); }, "a?z" },
        { "fields are joined by one NUL each",
            [](RecordWriter& w) {
                // The empty middle field leaves two NULs side by side. The expected string carries
                // its length of 4 because a bare literal would end at the first NUL.
                w.dec(1);
                w.text("");
                w.text("x");
            },
            std::string("1\0\0x", 4) },
        { "begin writes the separator and starts a record",
            [](RecordWriter& w) {
                // The second begin follows a field directly, yet no NUL stands on either side of
                // the separator.
                w.begin();
                w.dec(1);
                w.begin();
                w.dec(2);
            },
            std::string(FieldCodec::ObjectSeparator) + "1" + std::string(FieldCodec::ObjectSeparator) + "2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.write), c.want) << c.name;

    // Nested in the German scope: at the end of the test this one puts German back first, then the
    // outer one restores the initial locale.
    LocaleScope english(platform::core::Locale::english());
    EXPECT_EQ(written([](RecordWriter& w) { w.real(10.5f); }), "10.5") << "real takes the English point";
}

TEST(FieldCodec, HexOfASingleBeyondALongIsAnOverflow)
{
    // A Long ends at -2147483648 and 2147483647, so both numbers lie outside it, and NaN has no
    // whole number at all.
    for (float value : { 3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ(capsilo::test::raised([&] { written([&](RecordWriter& w) { w.hex(value); }); }), 6)
            << value;
}

TEST(FieldCodec, ReadsEachEncodingAndRefusesWhatItCannotTake)
{
    using FieldCodec::readBool;
    using FieldCodec::readDec;
    using FieldCodec::readHex;
    using FieldCodec::readHex16;
    using FieldCodec::readReal;
    // The readers return an optional, and an empty one equals no value, so each of these checks
    // also proves that the text was accepted.
    EXPECT_EQ(readHex("FFFF"), 65535);
    EXPECT_EQ(readHex("FFFFFFFF"), -1);
    EXPECT_EQ(readHex("fffffffa"), -6);
    EXPECT_EQ(readHex("0"), 0);
    for (const char* bad : { "", "123456789", "-1", "G", "1 ", " 1", "0x1" })
        EXPECT_EQ(readHex(bad), std::nullopt) << "hex \"" << bad << '"';

    // Values other than FFFF can be true as well, as 1 shows; 10000 is 65536 and no longer fits 16
    // bits.
    EXPECT_EQ(readHex16("FFFF"), true);
    EXPECT_EQ(readHex16("0"), false);
    EXPECT_EQ(readHex16("1"), true);
    EXPECT_EQ(readHex16("10000"), std::nullopt);

    EXPECT_EQ(readDec("-1"), -1);
    EXPECT_EQ(readDec("+5"), 5);
    for (const char* bad : { "", "2147483648", "1.5", "-", "5x" })
        EXPECT_EQ(readDec(bad), std::nullopt) << "dec \"" << bad << '"';

    // The digits are decimal here, so FFFF, which readHex16 takes for True, is refused.
    EXPECT_EQ(readBool("-1"), true);
    EXPECT_EQ(readBool("7"), true);
    EXPECT_EQ(readBool("0"), false);
    EXPECT_EQ(readBool("FFFF"), std::nullopt);

    // Unlike the writer, the reader takes comma and point under either locale, so a text written
    // under one can be read under the other.
    for (const auto& locale : { platform::core::Locale::german(), platform::core::Locale::english() }) {
        LocaleScope scope(locale);
        EXPECT_EQ(readReal("10,5"), 10.5f) << locale.name;
        EXPECT_EQ(readReal("10.5"), 10.5f) << locale.name;
        EXPECT_EQ(readReal("1E+08"), 1e8f) << locale.name;
        EXPECT_EQ(readReal("-8"), -8.0f) << locale.name;
    }
    // Mixing both marks is refused, and 1e39 exceeds the largest float, about 3.4e38.
    for (const char* bad : { "", "1,2.3", "nan", "inf", "1e39", "0x10", "10,5 " })
        EXPECT_EQ(readReal(bad), std::nullopt) << "real \"" << bad << '"';

    // The literal is in two pieces because e is a hex digit that \xDF would otherwise swallow.
    EXPECT_EQ(FieldCodec::readAnsiText("Gr\xFC\xDF"
                                       "e \x80"),
        "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");
}

TEST(FieldCodec, SplitsRecordsAtTheSeparatorAndCutsThemAtTheEndMark)
{
    const std::string sep(FieldCodec::ObjectSeparator), end(FieldCodec::RecordEndMark);
    // Text before the first separator is no record, bytes from an end mark to the next separator
    // are dropped, and the trailing separator opens an empty third record.
    const std::string text = "capsilo" + sep + std::string("a\0b", 3) + end + "ignored" + sep + "c" + sep;
    auto records = FieldCodec::splitRecords(text);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], std::string_view("a\0b", 3));
    EXPECT_EQ(records[1], "c");
    EXPECT_EQ(records[2], "");
    EXPECT_TRUE(FieldCodec::splitRecords("capsilo").empty());

    // Three NULs make four fields, the last one empty. The fields are views into the input, here a
    // literal that outlives them.
    auto fields = FieldCodec::splitFields(std::string_view("a\0\0b\0", 5));
    EXPECT_EQ(fields, (std::vector<std::string_view> { "a", "", "b", "" }));
}
