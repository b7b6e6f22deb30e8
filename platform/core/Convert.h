#pragma once

#include "platform/core/Variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// The run-time's conversions. Whole numbers come from floating-point values by
// rounding halves to the even number (CInt(2.5) = 2, CInt(3.5) = 4). Text is read
// under the user's locale: its decimal separator, its thousands separator
// (ignored), a sign, an exponent, and &H / &O prefixes. Failures raise
// VbError 13 (not a number) or 6 (out of range).

double roundHalfEven(double value);

// The number a text stands for under the user's locale, or nothing.
std::optional<double> parseLocaleNumber(std::string_view text);

int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
uint8_t CByte(const Variant& v);
double CDbl(const Variant& v);
bool CBool(const Variant& v);
std::string CStr(const Variant& v);

// IsNumeric(): a number, a Boolean, Empty, or a text that reads as a number.
bool IsNumeric(const Variant& v);

// Val(): the number at the start of a text, always with "." as decimal point;
// blanks are skipped, reading stops at the first other character; 0 when none.
double Val(std::string_view text);

// The shortest text of a double as the run-time writes it (up to 15 digits),
// with the locale's decimal separator.
std::string formatDouble(double value);

// Format() for numeric patterns made of '0' (digit, padded), '#' (digit if
// needed), one '.' (decimal separator) and ',' (grouping); the output uses the
// locale's separators. An empty pattern gives the plain text of the number.
std::string Format(double value, std::string_view pattern);

} // namespace platform::core
