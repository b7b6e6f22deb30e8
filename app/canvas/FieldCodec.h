#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The field encodings shared by the undo snapshot and the project text: records
// of fields joined by NUL, each record after an ObjectSeparator. Readers take
// outside text: every read gives nothing for a field it cannot take, and the
// caller decides what that means.
namespace FieldCodec {

// Five times 254, five times 255, five times 254.
inline constexpr std::string_view ObjectSeparator
    = "\xFE\xFE\xFE\xFE\xFE\xFF\xFF\xFF\xFF\xFF\xFE\xFE\xFE\xFE\xFE";
// Five times 255, five times 254, five times 255: a record ends there.
inline constexpr std::string_view RecordEndMark
    = "\xFF\xFF\xFF\xFF\xFF\xFE\xFE\xFE\xFE\xFE\xFF\xFF\xFF\xFF\xFF";

// Appends the fields of one record, a NUL between neighbours, after the
// ObjectSeparator that begin() writes.
class RecordWriter {
public:
    explicit RecordWriter(std::string& out)
        : out_(out)
    {
    }

    void begin();
    // "5", "-1".
    void dec(int32_t value);
    // Upper-case hexadecimal of the 32-bit two's complement: "FFFFFFFB" for -5.
    void hex(int32_t value);
    // A Single rounded to a whole number, halves to even, then as hex; a
    // value beyond a Long raises the run-time's overflow (6).
    void hex(float value);
    // "0" or "FFFF".
    void hex16(bool value);
    // "0" or "-1".
    void boolean(bool value);
    // Up to seven significant digits, no trailing zeros, with the user's
    // decimal separator ("10,5" under the German locale).
    void real(float value);
    // The text as it stands.
    void text(std::string_view value);
    // UTF-8 text as Windows-1252 bytes, "?" for a character it lacks.
    void ansiText(std::string_view utf8);

private:
    void field(std::string_view value);

    std::string& out_;
    bool first_ = true;
};

// The pieces after each ObjectSeparator, each cut at its first RecordEndMark;
// what stands before the first separator is not among them.
std::vector<std::string_view> splitRecords(std::string_view text);
// The fields of one record, split at every NUL.
std::vector<std::string_view> splitFields(std::string_view record);

// A decimal whole number with an optional sign, within a Long.
std::optional<int32_t> readDec(std::string_view field);
// One to eight hexadecimal digits (either case), read as a 32-bit two's
// complement: "FFFF" is 65535, "FFFFFFFF" is -1.
std::optional<int32_t> readHex(std::string_view field);
// One to four hexadecimal digits as a 16-bit two's complement; True when not 0.
std::optional<bool> readHex16(std::string_view field);
// A decimal whole number; True when not 0.
std::optional<bool> readBool(std::string_view field);
// A decimal number with a comma or a point as decimal separator (either, as
// a project may come from another regional setting) and an optional
// exponent, within a Single.
std::optional<float> readReal(std::string_view field);
// Windows-1252 bytes as UTF-8.
std::string readAnsiText(std::string_view field);

} // namespace FieldCodec
