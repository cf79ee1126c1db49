/*
 * Wraps the codec's number printing with the locale's decimal point and turns its errors into
 * errOverflow. User text is read through QLocale (CDbl, CSng, tryCDbl), while Val scans by hand
 * and hands the extracted text to std::from_chars. Whole-number conversions round halves to even
 * and check the rounded value against the target type's range before casting.
 */
#include "platform/numtext.h"

#include "codec/number_text.h"
#include "platform/run_time_error.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

// The codec holds the one copy of the text rules; here they get the locale's decimal point and
// the run-time error that the callers expect for a number that no text can show.
std::string localePoint()
{
    return QLocale().decimalPoint().toStdString();
}

template <typename F> QString numberText(F &&print)
{
    try {
        return QString::fromStdString(print());
    } catch (const codec::NumberTextError &) {
        throw RunTimeError(errOverflow);
    }
}

QString plainText(double value, int sig, bool leadingBlank, bool leadingZero, const std::string &point)
{
    const codec::PlainStyle style{sig, sig, leadingBlank, leadingZero, point};
    return numberText([&] { return codec::Plain_Text(value, style); });
}

// Only an exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2
// (floor -3, diff 0.5, fmod(-3, 2) is -1, so f + 1).
double roundHalfEven(double value)
{
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

template <typename T> T wholeNumber(double value)
{
    if (std::isnan(value))
        throw RunTimeError(errOverflow);
    const double r = roundHalfEven(value);
    // The range is checked after rounding: CInt(32767.4) gives 32767, CInt(32767.5) rounds to
    // 32768 and overflows, and CInt(-32768.5) rounds to even -32768 and passes.
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        throw RunTimeError(errOverflow);
    return static_cast<T>(r);
}

enum class Parse { Ok, NotANumber, Overflow };

Parse parseLocale(const QString &text, double &value)
{
    const QString t = text.trimmed();
    // QLocale also reads "inf" and "nan"; typed text with no digit is never a number here.
    bool hasDigit = false;
    for (const QChar c : t)
        hasDigit = hasDigit || c.isDigit();
    if (!hasDigit)
        return Parse::NotANumber;
    bool ok = false;
    const double d = QLocale().toDouble(t, &ok);
    if (ok && std::isfinite(d)) {
        value = d;
        return Parse::Ok;
    }
    // Whenever QLocale yields infinity the text counts as overflow; any other failure is not a
    // number.
    return std::isinf(d) ? Parse::Overflow : Parse::NotANumber;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    const std::string point = localePoint();
    return numberText([&] { return codec::Format_Pattern(value, pattern.toStdString(), point); });
}

QString FormatText(const QString &text, const QString &pattern)
{
    double value = 0;
    return tryCDbl(text, value) ? Format(value, pattern) : text;
}

QString Str(double value)
{
    return plainText(value, 15, true, false, ".");
}

QString StrSingle(float value)
{
    return plainText(value, 7, true, false, ".");
}

QString CStr(double value)
{
    return plainText(value, 15, false, true, localePoint());
}

QString CStrSingle(float value)
{
    return plainText(value, 7, false, true, localePoint());
}

double CDbl(const QString &text)
{
    double value = 0;
    switch (parseLocale(text, value)) {
    case Parse::Ok: return value;
    case Parse::Overflow: throw RunTimeError(errOverflow);
    case Parse::NotANumber: break;
    }
    throw RunTimeError(errTypeMismatch);
}

float CSng(const QString &text)
{
    const double value = CDbl(text);
    // Halfway between the largest float and the next power of two: from here on the value
    // would round to infinity.
    constexpr double limit = 0x1.ffffffp127;
    // E.g. 3.4028235e38 passes and becomes the largest float, while 3.5e38 throws; tiny values are
    // not checked and become zero or a subnormal in the cast.
    if (std::fabs(value) >= limit)
        throw RunTimeError(errOverflow);
    return static_cast<float>(value);
}

bool tryCDbl(const QString &text, double &value)
{
    double parsed = 0;
    // On failure the caller's value is left as it was, since the parse goes into a local first.
    if (parseLocale(text, parsed) != Parse::Ok)
        return false;
    value = parsed;
    return true;
}

double Val(const QString &text)
{
    // Blanks, tabs and line feeds are skipped anywhere, also between digits: " 1 2.5" is 12.5,
    // and Str's leading blank reads back.
    std::string s;
    for (const QChar qc : text) {
        if (qc == QLatin1Char(' ') || qc == QLatin1Char('\t') || qc == QLatin1Char('\n'))
            continue;
        // A non-ASCII character becomes a byte that is no digit, sign, point or exponent letter,
        // so the scan stops there.
        s += qc.unicode() < 128 ? char(qc.unicode()) : '\x01';
    }
    const auto isDigit = [&](std::size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; };
    const auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };

    std::size_t pos = 0;
    std::string number;
    // Only a minus is copied; a leading plus is dropped, as std::from_chars does not accept one.
    if (at(pos) == '-' || at(pos) == '+') {
        if (at(pos) == '-')
            number += '-';
        ++pos;
    }
    bool anyDigit = false;
    long long wholeDigits = 0; // significant digits before the point: tells overflow from underflow
    for (; isDigit(pos); ++pos) {
        if (wholeDigits > 0 || s[pos] != '0')
            ++wholeDigits;
        number += s[pos];
        anyDigit = true;
    }
    if (at(pos) == '.') {
        number += '.';
        for (++pos; isDigit(pos); ++pos) {
            number += s[pos];
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;

    long long exponent = 0;
    const char e = at(pos);
    // The exponent is taken only when a digit follows: in "12e" or "12e+" the scan stops before
    // the letter and 12 results.
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        std::size_t p = pos + 1;
        const bool negative = at(p) == '-';
        if (at(p) == '-' || at(p) == '+')
            ++p;
        if (isDigit(p)) {
            number += negative ? "e-" : "e";
            for (; isDigit(p); ++p) {
                number += s[p];
                // Capped at a million so a long digit run cannot overflow the count, while the
                // text keeps every digit for from_chars.
                exponent = std::min<long long>(exponent * 10 + (s[p] - '0'), 1000000);
            }
            if (negative)
                exponent = -exponent;
        }
    }

    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range is sorted by wholeDigits + exponent: "9e999" gives 1 + 999 > 0 and overflows,
    // while "0.1e-999" gives 0 - 999 and reads as 0.
    if (res.ec == std::errc::result_out_of_range) {
        if (wholeDigits + exponent > 0)
            throw RunTimeError(errOverflow);
        return 0;
    }
    return res.ec == std::errc() ? value : 0;
}

int16_t CInt(double value)
{
    return wholeNumber<int16_t>(value);
}

int32_t CLng(double value)
{
    return wholeNumber<int32_t>(value);
}

uint8_t CByte(double value)
{
    return wholeNumber<uint8_t>(value);
}

double Int(double value)
{
    return std::floor(value) + 0.0; // + 0.0: no negative zero
}

double Fix(double value)
{
    return std::trunc(value) + 0.0;
}

} // namespace platform
