/*
 * Prints numbers as decimal text and reads that text back, with no locale involved. Format_Pattern
 * lays a value's rounded digits over a pattern of "0" and "#" positions, Plain_Text prints
 * significant digits and switches to exponent form at the edges, and Parse_Number reads
 * pattern-style text back with a given separator. Both printers take their digits from
 * Significant_Digits. Format_Pattern rounds by hand in Scaled_Rounded. Round_Through chains
 * printing and reading with "." so a value ends where the window's text would leave it.
 */
#include "codec/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace codec {

namespace {

void Require_Finite(double value)
{
    if (!std::isfinite(value))
        throw NumberTextError("number cannot be shown");
}

// The first `sig` significant digits of a positive finite value, correctly rounded, and the
// decimal exponent of the first digit. to_chars ignores the C locale.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits Significant_Digits(double absValue, int sig)
{
    char buf[64];
    // Scientific form with sig - 1 decimals gives one digit, a point and sig - 1 more, then "e±x".
    // For 2.675 with sig 15 this is "2.67500000000000e+00", so digits is "267500000000000" and
    // exponent is 0.
    const auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, sig - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    Digits d;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    d.exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// round(|value| * 10^decimals) as digits without leading zeros ("" for 0), rounded halves away
// from zero from the value's 15-digit form, so 2.675 prints as 2.68 with two decimals.
std::string Scaled_Rounded(double absValue, int decimals)
{
    if (absValue == 0)
        return {};
    const Digits d = Significant_Digits(absValue, 15);
    // Kept digits are the exponent + 1 whole digits plus the decimals. For 2.675 with 2 decimals,
    // keep is 3 and n is "267"; the next digit is '5', so n becomes "268".
    const int keep = d.exponent + 1 + decimals;
    // Here the first significant digit lies at least two places below the last kept one, so the
    // value rounds to zero. At keep == 0 the branch below still rounds: 0.006 with 2 decimals
    // gives n "" and then "1", which reads as 0.01.
    if (keep < 0)
        return {};
    std::string n;
    if (keep >= static_cast<int>(d.digits.size())) {
        n = d.digits + std::string(keep - d.digits.size(), '0');
    } else {
        n = d.digits.substr(0, keep);
        if (d.digits[keep] >= '5') {
            int i = static_cast<int>(n.size()) - 1;
            // The carry runs through trailing nines: "999" becomes "000" and then "1000".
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

enum class Tok { Literal, Whole, Point, Decimal };
struct Token {
    Tok kind;
    char ch;
};

} // namespace

std::string Format_Pattern(double value, std::string_view pattern, std::string_view separator)
{
    Require_Finite(value);

    std::vector<Token> tokens;
    bool seenPoint = false, percent = false;
    // Only the first '.' is the point; a later '.' is printed as a literal.
    for (const char c : pattern) {
        if (c == '0' || c == '#') {
            tokens.push_back({seenPoint ? Tok::Decimal : Tok::Whole, c});
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            tokens.push_back({Tok::Point, c});
        } else {
            percent = percent || c == '%';
            tokens.push_back({Tok::Literal, c});
        }
    }
    auto count = [&](Tok kind) {
        int n = 0;
        for (const Token &t : tokens)
            n += t.kind == kind;
        return n;
    };
    // Without whole-number positions the whole part still shows: before the point, or at the
    // start when the pattern has no digit position at all.
    if (count(Tok::Whole) == 0) {
        if (seenPoint) {
            std::size_t at = 0;
            while (tokens[at].kind != Tok::Point)
                ++at;
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), Token{Tok::Whole, '#'});
        } else if (count(Tok::Decimal) == 0) {
            tokens.insert(tokens.begin(), Token{Tok::Whole, '0'});
        }
    }
    if (percent) {
        value *= 100;
        // Multiplying by 100 can overflow a large finite value to infinity, so it is checked
        // again.
        Require_Finite(value);
    }

    const int wholeCount = count(Tok::Whole);
    const int decimals = count(Tok::Decimal);
    const std::string n = Scaled_Rounded(std::fabs(value), decimals);
    const std::size_t dec = static_cast<std::size_t>(decimals);
    // For 0.05 with "0.###", n is "50" with 3 decimals, so wholeDigits is "" and decimalDigits is
    // "050".
    std::string wholeDigits = n.size() > dec ? n.substr(0, n.size() - dec) : std::string();
    std::string decimalDigits =
        std::string(static_cast<std::size_t>(std::max(0, decimals - static_cast<int>(n.size()))), '0')
        + n.substr(n.size() > dec ? n.size() - dec : 0);

    // "0" positions fix the least number of whole digits.
    int firstZero = wholeCount;
    int k = 0;
    for (const Token &t : tokens)
        if (t.kind == Tok::Whole) {
            if (t.ch == '0' && firstZero == wholeCount)
                firstZero = k;
            ++k;
        }
    // Every Whole position from the first '0' on is forced. For "##0" that is 1 digit, so 0.05
    // shows "0" before the point.
    const int minWhole = wholeCount - firstZero;
    if (static_cast<int>(wholeDigits.size()) < minWhole)
        wholeDigits.insert(0, static_cast<std::size_t>(minWhole) - wholeDigits.size(), '0');

    int shownDecimals = 0;
    k = 0;
    for (const Token &t : tokens)
        if (t.kind == Tok::Decimal) {
            ++k;
            if (t.ch == '0')
                shownDecimals = k;
        }
    const auto lastNonZero = decimalDigits.find_last_not_of('0');
    if (lastNonZero != std::string::npos)
        shownDecimals = std::max(shownDecimals, static_cast<int>(lastNonZero) + 1);

    std::string out = value < 0 ? "-" : "";
    const int len = static_cast<int>(wholeDigits.size());
    int w = 0, dpos = 0;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Tok::Literal: out += t.ch; break;
        case Tok::Point: out += separator; break;
        case Tok::Whole:
            // For 12345 with "#0", the first position prints "1234" and the second prints "5".
            if (len > wholeCount) {
                // Digits beyond the positions go to the first one.
                if (w == 0)
                    out += wholeDigits.substr(0, static_cast<std::size_t>(len - wholeCount + 1));
                else
                    out += wholeDigits[static_cast<std::size_t>(len - wholeCount + w)];
            } else if (w >= wholeCount - len) {
                out += wholeDigits[static_cast<std::size_t>(w - (wholeCount - len))];
            }
            ++w;
            break;
        case Tok::Decimal:
            if (dpos < shownDecimals)
                out += decimalDigits[static_cast<std::size_t>(dpos)];
            ++dpos;
            break;
        }
    }
    return out;
}

std::string Plain_Text(double value, const PlainStyle &style)
{
    Require_Finite(value);
    // A zero is returned here and never reaches Significant_Digits.
    if (value == 0)
        return style.leadingBlank ? " 0" : "0";
    const std::string sign = value < 0 ? "-" : style.leadingBlank ? " " : "";
    Digits d = Significant_Digits(std::fabs(value), style.digits);
    // The first digit is never '0', so the trim always keeps at least one digit.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    const int e = d.exponent;
    const std::string point(style.point);

    std::string text;
    if (e >= style.exponentFrom || e < -4) {
        text = d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            text += point + d.digits.substr(1);
        const int ae = std::abs(e);
        text += std::string("E") + (e < 0 ? '-' : '+') + (ae < 10 ? "0" : "") + std::to_string(ae);
    } else if (e >= 0) {
        const std::size_t wholeLen = static_cast<std::size_t>(e + 1);
        std::string whole = d.digits.substr(0, std::min(wholeLen, d.digits.size()));
        whole += std::string(wholeLen - whole.size(), '0');
        text = whole;
        if (d.digits.size() > wholeLen)
            text += point + d.digits.substr(wholeLen);
    } else {
        // Zeros between the point and the digits number -e - 1: 0.0015 has e = -3 and prints
        // ".0015".
        text = (style.leadingZero ? "0" : "") + point + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
    }
    return sign + text;
}

std::string Str_Plain(double value)
{
    return Plain_Text(value, PlainStyle{});
}

std::optional<double> Parse_Number(std::string_view text, std::string_view separator)
{
    // Only blanks are skipped; a tab makes the text no number.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string plain;
    bool digit = false, point = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Only the first separator is turned into '.'. A second one, an 'E' or a '+' is no digit,
        // so the text reads as no number, and Plain_Text's exponent form is not accepted either.
        if (!separator.empty() && !point && text.substr(i, separator.size()) == separator) {
            plain += '.';
            point = true;
            i += separator.size();
            continue;
        }
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (!(c == '-' && i == 0)) {
            return std::nullopt;
        }
        plain += c;
        ++i;
    }
    // A text of only "-" or the separator holds no digit.
    if (!digit)
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The converted text must be used up completely and give a finite value.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double Round_Through(double value, std::string_view pattern)
{
    // "." is used both ways, so the result does not depend on the window's separator. A pattern
    // with a literal such as "%" prints a character that Parse_Number rejects, so it ends in the
    // throw below.
    const auto back = Parse_Number(Format_Pattern(value, pattern, "."), ".");
    if (!back)
        throw NumberTextError("number cannot be read back");
    return *back;
}

double Round_To_Range_Decimals(double value)
{
    double scale = 1;
    for (int i = 0; i < kRangeTextDecimals; ++i)
        scale *= 10;
    // std::round takes halves away from zero on the binary product: 0.0625 gives 62.5, then 63,
    // then 0.063.
    return std::round(value * scale) / scale;
}

} // namespace codec
