#pragma once
// The transmitter's two compact number formats.
//
// Float_24: a 16-bit word W (bit 15 sign, bits 14..0 fraction F) and an exponent
// byte E with bias 127; value = (-1)^sign * (1 + F/32768) * 2^(E-127). Sign and
// magnitude, an implicit leading 1, no special values, no code for zero.
// Stored as W low, W high, E.
//
// Range code: both ends of the input range in four bytes (maximum high, maximum
// low, minimum high, minimum low), each end a 13-bit magnitude with a sign bit,
// sharing one 4-bit scale k: value = +-M * 2^(1-k).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace codec {

struct Float24 {
    std::uint16_t word = 0;    // sign in bit 15, fraction in bits 14..0
    std::uint8_t exponent = 0; // bias 127

    std::uint8_t low() const { return static_cast<std::uint8_t>(word & 0xFF); }
    std::uint8_t high() const { return static_cast<std::uint8_t>(word >> 8); }
    // In memory order: a = low, a+1 = high, a+2 = exponent.
    std::array<std::uint8_t, 3> bytes() const { return {low(), high(), exponent}; }

    friend bool operator==(const Float24 &, const Float24 &) = default;
};

// Encodes x (a float widens exactly). Zero is stored as 1e-8. The fraction is
// truncated to 15 bits, never rounded, so the stored magnitude never exceeds |x|.
// Empty when x is not finite or its exponent byte would leave 0..255
// (|x| below 2^-127 or at least 2^129): such a value cannot be sent.
std::optional<Float24> Codifica_Float(double x);

// Value of the three bytes, given as W high (address a+1), W low (a), E (a+2).
// Exact for every byte triple.
double Decodifica_Float(std::uint8_t high, std::uint8_t low, std::uint8_t exponent);

// The middle of the values that Codifica_Float stores as these bytes: half a step of the
// fraction beyond the stored magnitude. A value taken from there survives small rounding on
// its way back to the same bytes.
double Float_Middle(std::uint8_t high, std::uint8_t low, std::uint8_t exponent);
// The same for a value already read as a number: a positive value that a Float_24 holds (one
// read with its bytes, as the output table's end points are). Other values come back as they
// are: their bytes are not read as Float_24 gives them.
double Float_Middle(double stored);

// Whether the run's encoding stores both values as the same bytes (false where it stores
// neither). For a value read with its bytes, whether a value lands on those very bytes.
bool Stored_As_Same_Bytes(double a, double b);

// Two upper-case hexadecimal digits of b ("0A", "FF").
std::string Byte_Hex(std::uint8_t b);

// (maximum high, maximum low, minimum high, minimum low): EERAM 15, 14, 9, 8.
using RangeCode = std::array<std::uint8_t, 4>;

// Ends at or above this magnitude have no scale.
inline constexpr double kRangeLimit = 16384.0;

// Encodes the range as the programming run holds it (32-bit floats). The end of
// larger magnitude fixes the scale; both magnitudes are truncated onto the step
// grid 2^(1-k). Empty when an end is not finite or has magnitude 16384 or more.
std::optional<RangeCode> Codifica_Range(float maximum, float minimum);

// Decodes the bytes of EERAM 15, 14, 9, 8 into (maximum, minimum).
std::array<double, 2> Decodifica_Range(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

// The shared scale k (0..15) of a range code.
int Range_Scale(const RangeCode &code);

} // namespace codec
