#include "codec/device_numbers.h"

#include <cmath>

namespace codec {

namespace {
constexpr int kExponentBias = 127;
constexpr double kZeroStandIn = 1e-8; // zero has no code
} // namespace

std::optional<Float24> Codifica_Float(double x)
{
    // An infinity would never leave the halving loop, and NaN has no bytes at all.
    if (!std::isfinite(x))
        return std::nullopt;

    if (x == 0)
        x = kZeroStandIn;
    int s = 0;
    if (x < 0) {
        s = 1;
        x = std::fabs(x);
    }
    // Halving and doubling are exact in binary floating point.
    int e = 0;
    while (x >= 2) {
        x /= 2;
        ++e;
    }
    while (x < 1) {
        x *= 2;
        --e;
    }
    const int E = e + kExponentBias;
    if (E < 0 || E > 255)
        return std::nullopt;

    // Truncate the fraction to 15 bits: the stored magnitude never exceeds |x|.
    const auto fraction = static_cast<std::uint32_t>(std::floor((x - 1) * 65536 / 2));
    Float24 f;
    f.word = static_cast<std::uint16_t>(fraction + 32768u * static_cast<std::uint32_t>(s));
    f.exponent = static_cast<std::uint8_t>(E);
    return f;
}

double Decodifica_Float(std::uint8_t high, std::uint8_t low, std::uint8_t exponent)
{
    // The six-digit hex text high|low|"00" read as a number; integer arithmetic
    // gives the same value without building the text.
    std::int32_t n = static_cast<std::int32_t>(high) * 65536 + static_cast<std::int32_t>(low) * 256;
    const bool negative = high >= 128;
    if (negative)
        n -= 1 << 23;
    double mantissa = static_cast<double>(n) / static_cast<double>(1 << 23) + 1;
    if (negative)
        mantissa = -mantissa;
    return std::ldexp(mantissa, static_cast<int>(exponent) - kExponentBias);
}

double Float_Middle(std::uint8_t high, std::uint8_t low, std::uint8_t exponent)
{
    const double stored = Decodifica_Float(high, low, exponent);
    const double halfStep = std::ldexp(1.0, static_cast<int>(exponent) - kExponentBias - 16);
    return stored < 0 ? stored - halfStep : stored + halfStep;
}

double Float_Middle(double stored)
{
    if (!(stored > 0) || !std::isfinite(stored))
        return stored;
    int e = 0;
    std::frexp(stored, &e); // stored = m * 2^e, 0.5 <= m < 1: the fraction's step is 2^(e - 16)
    return stored + std::ldexp(1.0, e - 17);
}

std::string Byte_Hex(std::uint8_t b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[b >> 4], kDigits[b & 0x0F]};
}

namespace {

struct RangeEnd {
    bool negative;
    std::uint32_t magnitude; // 13 bits
};

std::array<std::uint8_t, 2> End_Bytes(const RangeEnd &end)
{
    auto high = static_cast<std::uint8_t>(end.magnitude / 256);
    const auto low = static_cast<std::uint8_t>(end.magnitude - 256u * high);
    if (end.negative)
        high = static_cast<std::uint8_t>(high + 32);
    return {high, low};
}

} // namespace

std::optional<RangeCode> Codifica_Range(float maximum, float minimum)
{
    const double a = maximum;
    const double b = minimum;
    // At 16384 the scale would turn negative and the bytes would be wrong.
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    if (std::fabs(a) >= kRangeLimit || std::fabs(b) >= kRangeLimit)
        return std::nullopt;

    const bool maximum_leads = std::fabs(a) >= std::fabs(b);
    const double leading = maximum_leads ? a : b;
    const double trailing = maximum_leads ? b : a;

    // Every step before the floor halves or scales by a power of two and is exact.
    double y = leading / 2;
    RangeEnd lead{y < 0, 0};
    y = std::fabs(y);
    double v = y * 32768;
    int e = -15;
    while (v >= 8192) {
        v /= 2;
        ++e;
    }
    lead.magnitude = static_cast<std::uint32_t>(std::floor(v));

    y = trailing / 2;
    RangeEnd trail{y < 0, 0};
    y = std::fabs(y);
    trail.magnitude = static_cast<std::uint32_t>(std::floor(std::ldexp(y, -e)));

    const RangeEnd &max_end = maximum_leads ? lead : trail;
    const RangeEnd &min_end = maximum_leads ? trail : lead;
    auto max_bytes = End_Bytes(max_end);
    auto min_bytes = End_Bytes(min_end);

    const int k = -e; // 0..15 within the limit checked above
    if (k & 8)
        max_bytes[0] = static_cast<std::uint8_t>(max_bytes[0] + 128);
    if (k & 4)
        max_bytes[0] = static_cast<std::uint8_t>(max_bytes[0] + 64);
    if (k & 2)
        min_bytes[0] = static_cast<std::uint8_t>(min_bytes[0] + 128);
    if (k & 1)
        min_bytes[0] = static_cast<std::uint8_t>(min_bytes[0] + 64);

    return RangeCode{max_bytes[0], max_bytes[1], min_bytes[0], min_bytes[1]};
}

int Range_Scale(const RangeCode &code)
{
    return 8 * ((code[0] >> 7) & 1) + 4 * ((code[0] >> 6) & 1) + 2 * ((code[2] >> 7) & 1) + ((code[2] >> 6) & 1);
}

namespace {

double End_Value(int high, int low, int k)
{
    high %= 64;
    const bool negative = high >= 32;
    if (negative)
        high -= 32;
    const double m = high * 256 + low;
    return (negative ? -m : m) * std::ldexp(1.0, -k) * 2;
}

} // namespace

std::array<double, 2> Decodifica_Range(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    const int k = Range_Scale(RangeCode{b0, b1, b2, b3});
    return {End_Value(b0, b1, k), End_Value(b2, b3, k)};
}

bool Stored_As_Same_Bytes(double a, double b)
{
    const std::optional<Float24> stored = Codifica_Float(a);
    return stored && stored == Codifica_Float(b);
}

} // namespace codec
