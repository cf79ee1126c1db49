#pragma once
// Number <-> text conversions, in one place: every number the program shows or reads goes
// through here. Patterns and plain texts are printed by codec/number_text.h, so the window
// and the decoder's summary print every number alike.
#include <QString>
#include <cstdint>

namespace platform {

// Digit patterns such as "####0.###", "##0.000", "#.0", "0%": "0" always printed, "#" only when
// needed; decimals rounded to the pattern's places, halves away from zero; the locale's
// decimal separator, printed even when no decimal digit follows; "%" also multiplies by 100;
// every other character printed unchanged.
QString Format(double value, const QString &pattern);
// Format applied to the text of a box: a text that reads as a number (as CDbl reads it) is
// formatted, any other text comes back unchanged.
QString FormatText(const QString &text, const QString &pattern);

// Str: leading blank for values >= 0 (minus sign otherwise), point as separator whatever the
// locale; 15 significant digits for a double, 7 for a single.
QString Str(double value);
QString StrSingle(float value);

// Text of a number without a pattern: no leading blank, the locale's separator, at most 15
// (double) or 7 (single) significant digits, no trailing zeros.
QString CStr(double value);
QString CStrSingle(float value);

// Text typed by the user, read with the locale's decimal separator. Throws RunTimeError
// errTypeMismatch when the text is not a number, errOverflow when it is out of range.
double CDbl(const QString &text);
float CSng(const QString &text);
// Same as CDbl, without throwing: false when the text is not a number (or out of range).
bool tryCDbl(const QString &text, double &value);

// Val: point-only, blanks skipped (also between digits), reads as far as the text is a number
// (sign, digits, point, exponent E or D); 0 if none.
double Val(const QString &text);

// Whole numbers: nearest with halves to even; RunTimeError errOverflow past the type's range.
int16_t CInt(double value);
int32_t CLng(double value);
uint8_t CByte(double value);

// Int rounds down (floor), Fix toward zero; neither returns a negative zero.
double Int(double value);
double Fix(double value);

// 16-bit booleans (True = -1) as stored in files.
inline int16_t toFileBool(bool value)
{
    return value ? int16_t(-1) : int16_t(0);
}
inline bool fromFileBool(int16_t value)
{
    return value != 0;
}

} // namespace platform
