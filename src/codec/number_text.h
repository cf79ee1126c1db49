#pragma once
// Number text, standard library only. The window's number texts (platform/numtext.h) are
// built on these functions, so what the decoder prints and reads back matches what the window
// shows: there is one copy of the rules.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace codec {

// A value that no text can show (not finite). The decoder turns it into a decode failure.
struct NumberTextError : std::domain_error {
    using std::domain_error::domain_error;
};

// Digit pattern such as "####0.###" or "#0.#": "0" is a digit always printed, "#" one printed
// only when needed; decimals are rounded to the pattern's places, halves away from zero (from
// the value as it shows to 15 significant digits); `separator` is printed for the pattern's
// point even when no decimal digit follows; "%" multiplies by 100; every other character is
// printed unchanged. A negative value keeps its "-", also one that rounds to zero.
// Throws NumberTextError for a value that is not finite.
std::string Format_Pattern(double value, std::string_view pattern, std::string_view separator);

// How a number without a pattern is printed: at most `digits` significant digits, no
// trailing zeros, exponent form ("1E+15", "1.5E-05") from 10^exponentFrom up and below 1E-04;
// `leadingBlank` puts a blank before a value >= 0, `leadingZero` a "0" before the point below 1.
struct PlainStyle {
    int digits = 15;
    int exponentFrom = 15;
    bool leadingBlank = true;
    bool leadingZero = false;
    std::string_view point = ".";
};

// A number printed in `style`. Throws NumberTextError for a value that is not finite.
std::string Plain_Text(double value, const PlainStyle &style);

// Plain text with a leading blank for values >= 0 ("-" otherwise), a point as separator, no
// zero before the point below 1, at most 15 significant digits, no trailing zeros; exponent
// form ("1E+15", "1.5E-05") from 1E+15 up and below 1E-04. 20 * 0.05 gives " 1", 3 * 0.05
// gives " .15". Throws NumberTextError for a value that is not finite.
std::string Str_Plain(double value);

// A number printed by Format_Pattern (or typed the same way) read back with the same
// separator; blanks around it are skipped. Empty when the text is not a number.
std::optional<double> Parse_Number(std::string_view text, std::string_view separator);

// The value as it comes back after printing it with `pattern` and reading the text again:
// the rounding the decoder applies to values that the window holds as text.
double Round_Through(double value, std::string_view pattern);

// The range boxes' texts: three decimals at most, as the read-back prints the ends and the
// user types them.
inline constexpr int kRangeTextDecimals = 3;
inline constexpr const char *kRangeTextPattern = "####0.###";
// A value rounded to those decimals, halves away from zero: an end typed in a box was written
// from that value.
double Round_To_Range_Decimals(double value);

} // namespace codec
