#include "platform/numtext.h"

#include "platform/vberror.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {

namespace {

// The first `sig` significant decimal digits of a positive finite value, correctly rounded,
// and the decimal exponent of the first digit (value ~ d0.d1d2... x 10^exponent).
// std::to_chars, unlike printf, ignores the C locale the application may have set.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits significantDigits(double absValue, int sig)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, sig - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    Digits d;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

void requireFinite(double value)
{
    if (!std::isfinite(value))
        throw VbError(errOverflow);
}

// round(|value| x 10^decimals) as a decimal digit string without leading zeros ("" for 0).
// The value is taken as it is shown to 15 significant digits and rounded from there, halves
// away from zero: 2.675 is held as 2.67499999..., shows as 2.675 and prints as 2.68.
std::string scaledRounded(double absValue, int decimals)
{
    if (absValue == 0)
        return {};
    const Digits d = significantDigits(absValue, 15);
    const int keep = d.exponent + 1 + decimals; // leading digits that form the whole result
    if (keep < 0)
        return {};
    std::string n;
    if (keep >= int(d.digits.size())) {
        n = d.digits + std::string(keep - d.digits.size(), '0');
    } else {
        n = d.digits.substr(0, keep);
        if (d.digits[keep] >= '5') {
            int i = int(n.size()) - 1;
            while (i >= 0 && n[i] == '9')
                n[i--] = '0';
            if (i < 0)
                n.insert(n.begin(), '1');
            else
                ++n[i];
        }
    }
    const auto first = n.find_first_not_of('0');
    return first == std::string::npos ? std::string() : n.substr(first);
}

// Number text without a pattern: `sig` significant digits, no trailing zeros, exponent form
// from 10^expFrom up and below 1E-04 ("1E+15", "1.5E-05").
QString plainText(double value, int sig, int expFrom, bool leadingBlank, bool leadingZero,
                  const QString &point)
{
    requireFinite(value);
    const QString sign = value < 0 ? QStringLiteral("-") : leadingBlank ? QStringLiteral(" ") : QString();
    if (value == 0)
        return (leadingBlank ? QStringLiteral(" ") : QString()) + QLatin1Char('0');

    Digits d = significantDigits(std::fabs(value), sig);
    const auto last = d.digits.find_last_not_of('0');
    d.digits.erase(last + 1);
    const int e = d.exponent;

    QString text;
    if (e >= expFrom || e < -4) {
        text = QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            text += point + QString::fromLatin1(d.digits.substr(1));
        const int ae = std::abs(e);
        text += QStringLiteral("E") + (e < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                + (ae < 10 ? QStringLiteral("0") : QString()) + QString::number(ae);
    } else if (e >= 0) {
        std::string whole = d.digits.substr(0, std::min<std::size_t>(e + 1, d.digits.size()));
        whole += std::string(e + 1 - whole.size(), '0');
        text = QString::fromLatin1(whole);
        if (d.digits.size() > std::size_t(e + 1))
            text += point + QString::fromLatin1(d.digits.substr(e + 1));
    } else {
        text = (leadingZero ? QStringLiteral("0") : QString()) + point
               + QString(-e - 1, QLatin1Char('0')) + QString::fromLatin1(d.digits);
    }
    return sign + text;
}

enum class Tok { Literal, Whole, Point, Decimal };
struct Token {
    Tok kind;
    QChar ch; // the literal, or '0' / '#' for a digit position
};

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

template <typename T>
T wholeNumber(double value)
{
    if (std::isnan(value))
        throw VbError(errOverflow);
    const double r = roundHalfEven(value);
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        throw VbError(errOverflow);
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
    return std::isinf(d) ? Parse::Overflow : Parse::NotANumber;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    requireFinite(value);

    std::vector<Token> tokens;
    bool seenPoint = false, percent = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            tokens.push_back({seenPoint ? Tok::Decimal : Tok::Whole, c});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            tokens.push_back({Tok::Point, c});
        } else {
            percent = percent || c == QLatin1Char('%');
            tokens.push_back({Tok::Literal, c});
        }
    }
    const auto count = [&](Tok kind) {
        int n = 0;
        for (const Token &t : tokens)
            n += t.kind == kind;
        return n;
    };
    // A pattern without whole-number positions still shows the whole part: before the point,
    // or, with no digit position at all, at the start.
    if (count(Tok::Whole) == 0) {
        if (seenPoint) {
            std::size_t at = 0;
            while (tokens[at].kind != Tok::Point)
                ++at;
            tokens.insert(tokens.begin() + at, Token{Tok::Whole, QLatin1Char('#')});
        } else if (count(Tok::Decimal) == 0) {
            tokens.insert(tokens.begin(), Token{Tok::Whole, QLatin1Char('0')});
        }
    }

    if (percent) {
        value *= 100;
        requireFinite(value);
    }

    const int wholeCount = count(Tok::Whole);
    const int decimals = count(Tok::Decimal);
    const std::string n = scaledRounded(std::fabs(value), decimals);
    std::string wholeDigits = n.size() > std::size_t(decimals) ? n.substr(0, n.size() - decimals) : std::string();
    std::string decimalDigits = std::string(std::max<int>(0, decimals - int(n.size())), '0')
                                + n.substr(n.size() > std::size_t(decimals) ? n.size() - decimals : 0);

    // "0" positions set the least count of digits; "#" positions only carry digits there are.
    int firstZero = wholeCount;
    int k = 0;
    for (const Token &t : tokens)
        if (t.kind == Tok::Whole) {
            if (t.ch == QLatin1Char('0') && firstZero == wholeCount)
                firstZero = k;
            ++k;
        }
    const int minWhole = wholeCount - firstZero;
    if (int(wholeDigits.size()) < minWhole)
        wholeDigits.insert(0, minWhole - wholeDigits.size(), '0');

    int shownDecimals = 0;
    k = 0;
    for (const Token &t : tokens)
        if (t.kind == Tok::Decimal) {
            ++k;
            if (t.ch == QLatin1Char('0'))
                shownDecimals = k;
        }
    const auto lastNonZero = decimalDigits.find_last_not_of('0');
    if (lastNonZero != std::string::npos)
        shownDecimals = std::max(shownDecimals, int(lastNonZero) + 1);

    // Every negative value keeps its sign, also one that rounds to zero ("-0.00").
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString point = QLocale().decimalPoint();
    const int len = int(wholeDigits.size());
    int w = 0, dpos = 0;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Tok::Literal:
            out += t.ch;
            break;
        case Tok::Point:
            out += point;
            break;
        case Tok::Whole:
            if (len > wholeCount) {
                // Digits beyond the positions go to the first one.
                if (w == 0)
                    out += QString::fromLatin1(wholeDigits.substr(0, len - wholeCount + 1));
                else
                    out += QLatin1Char(wholeDigits[len - wholeCount + w]);
            } else if (w >= wholeCount - len) {
                out += QLatin1Char(wholeDigits[w - (wholeCount - len)]);
            }
            ++w;
            break;
        case Tok::Decimal:
            if (dpos < shownDecimals)
                out += QLatin1Char(decimalDigits[dpos]);
            ++dpos;
            break;
        }
    }
    return out;
}

QString FormatText(const QString &text, const QString &pattern)
{
    double value = 0;
    return tryCDbl(text, value) ? Format(value, pattern) : text;
}

QString Str(double value)
{
    return plainText(value, 15, 15, true, false, QStringLiteral("."));
}

QString StrSingle(float value)
{
    return plainText(value, 7, 7, true, false, QStringLiteral("."));
}

QString CStr(double value)
{
    return plainText(value, 15, 15, false, true, QLocale().decimalPoint());
}

QString CStrSingle(float value)
{
    return plainText(value, 7, 7, false, true, QLocale().decimalPoint());
}

double CDbl(const QString &text)
{
    double value = 0;
    switch (parseLocale(text, value)) {
    case Parse::Ok:
        return value;
    case Parse::Overflow:
        throw VbError(errOverflow);
    case Parse::NotANumber:
        break;
    }
    throw VbError(errTypeMismatch);
}

float CSng(const QString &text)
{
    const double value = CDbl(text);
    // Halfway between the largest float and the next power of two: from here on the value
    // would round to infinity.
    constexpr double limit = 0x1.ffffffp127;
    if (std::fabs(value) >= limit)
        throw VbError(errOverflow);
    return static_cast<float>(value);
}

bool tryCDbl(const QString &text, double &value)
{
    double parsed = 0;
    if (parseLocale(text, parsed) != Parse::Ok)
        return false;
    value = parsed;
    return true;
}

double Val(const QString &text)
{
    // Blanks, tabs and line feeds are skipped anywhere, as the old runtime did: " 1 2.5" is 12.5.
    std::string s;
    for (const QChar qc : text) {
        if (qc == QLatin1Char(' ') || qc == QLatin1Char('\t') || qc == QLatin1Char('\n'))
            continue;
        s += qc.unicode() < 128 ? char(qc.unicode()) : '\x01';
    }
    const auto isDigit = [&](std::size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; };
    const auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };

    std::size_t pos = 0;
    std::string number;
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
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        std::size_t p = pos + 1;
        const bool negative = at(p) == '-';
        if (at(p) == '-' || at(p) == '+')
            ++p;
        if (isDigit(p)) {
            number += negative ? "e-" : "e";
            for (; isDigit(p); ++p) {
                number += s[p];
                exponent = std::min<long long>(exponent * 10 + (s[p] - '0'), 1000000);
            }
            if (negative)
                exponent = -exponent;
        }
    }

    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        if (wholeDigits + exponent > 0)
            throw VbError(errOverflow);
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
