#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "codec/device_numbers.h"

namespace codec {
namespace {

using Bytes = std::array<std::uint8_t, 3>;

// ---- Float_24 ------------------------------------------------------------------

TEST(Float24, WorkedExamplesGiveExactBytesAndValues)
{
    struct Case {
        double x;
        Bytes stored; // low, high, exponent
        double decoded;
    };
    const Case cases[] = {
        {1370, {0x40, 0x2B, 0x89}, 1370},
        {-0.75, {0x00, 0xC0, 0x7E}, -0.75},
        {0, {0xCC, 0x2B, 0x64}, 9.999894245993346e-9}, // zero goes out as 1e-8
        {1, {0x00, 0x00, 0x7F}, 1},
        {2, {0x00, 0x00, 0x80}, 2},
        {-1, {0x00, 0x80, 0x7F}, -1},
        {1.99999, {0xFF, 0x7F, 0x7F}, 1.999969482421875}, // cut, not rounded up to 2
        {4095.9, {0xFE, 0x7F, 0x8A}, 4095.875},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x);
        const auto f = Codifica_Float(c.x);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->bytes(), c.stored);
        EXPECT_EQ(Decodifica_Float(c.stored[1], c.stored[0], c.stored[2]), c.decoded);
    }
    const auto pi = Codifica_Float(3.14159);
    ASSERT_TRUE(pi.has_value());
    EXPECT_EQ(Decodifica_Float(pi->high(), pi->low(), pi->exponent), 3.14154052734375);
}

TEST(Float24, DecodesTheExtremeByteTriples)
{
    EXPECT_EQ(Decodifica_Float(0x00, 0x00, 0x00), std::ldexp(1.0, -127));
    EXPECT_EQ(Decodifica_Float(0xFF, 0xFF, 0xFF), -(2 - std::ldexp(1.0, -15)) * std::ldexp(1.0, 128));
    EXPECT_EQ(Decodifica_Float(0x80, 0x00, 0x7F), -1); // sign and magnitude: 0x8000 is -1
    EXPECT_EQ(Decodifica_Float(0x7F, 0xFF, 0x80), 2 * (2 - std::ldexp(1.0, -15)));
}

// Decoding then encoding gives back the same bytes for every word, over the whole
// exponent range: the two are exact inverses on what the format holds.
TEST(Float24, EncodeInvertsDecodeOnEveryWord)
{
    for (int e : {0, 1, 64, 126, 127, 128, 200, 254, 255}) {
        for (int w = 0; w < 65536; ++w) {
            const auto high = static_cast<std::uint8_t>(w >> 8);
            const auto low = static_cast<std::uint8_t>(w & 0xFF);
            const auto f = Codifica_Float(Decodifica_Float(high, low, static_cast<std::uint8_t>(e)));
            ASSERT_TRUE(f.has_value()) << "w=" << w << " e=" << e;
            ASSERT_EQ(f->word, w) << "e=" << e;
            ASSERT_EQ(f->exponent, e) << "w=" << w;
        }
    }
}

// The middle of a value read as a number is the middle of its bytes' values: positive values
// only, every other one comes back as it is.
TEST(Float24, MiddleOfAReadValueIsTheMiddleOfItsBytes)
{
    for (int e : {100, 127, 136, 139, 140, 141, 150}) {
        for (int w : {0, 1, 0x1234, 0x4000, 0x7FFF}) {
            const auto high = static_cast<std::uint8_t>(w >> 8);
            const auto low = static_cast<std::uint8_t>(w & 0xFF);
            const auto exponent = static_cast<std::uint8_t>(e);
            EXPECT_DOUBLE_EQ(Float_Middle(Decodifica_Float(high, low, exponent)), Float_Middle(high, low, exponent))
                << "w=" << w << " e=" << e;
        }
    }
    // 4096 output counts and beyond: a step of 1/8, so the middle lies 1/16 above.
    EXPECT_DOUBLE_EQ(Float_Middle(4096.0), 4096.0625);
    EXPECT_DOUBLE_EQ(Float_Middle(4095.9375), 4095.96875);
    EXPECT_EQ(Float_Middle(0.0), 0.0);
    EXPECT_EQ(Float_Middle(-3.5), -3.5);
}

// A value taken from the middle of an entry comes back on the same bytes even after a single's
// rounding on either side, where the stored value itself, a hair below, loses a step. The
// words at both ends of the fraction and both signs included.
TEST(Float24, MiddleSurvivesSmallRoundingOnEitherSide)
{
    for (int e : {1, 100, 127, 140, 254}) {
        for (int w : {0, 1, 0x1234, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xC321, 0xFFFF}) {
            const auto high = static_cast<std::uint8_t>(w >> 8);
            const auto low = static_cast<std::uint8_t>(w & 0xFF);
            const auto exponent = static_cast<std::uint8_t>(e);
            const double stored = Decodifica_Float(high, low, exponent);
            const double middle = Float_Middle(high, low, exponent);
            SCOPED_TRACE(testing::Message() << "w=" << w << " e=" << e);
            EXPECT_GT(std::fabs(middle), std::fabs(stored));
            for (double nudge : {-1e-7, 0.0, 1e-7}) {
                const auto f = Codifica_Float(middle * (1 + nudge));
                ASSERT_TRUE(f.has_value());
                EXPECT_EQ(f->word, w) << "nudge " << nudge;
                EXPECT_EQ(f->exponent, e) << "nudge " << nudge;
            }
            const auto below = Codifica_Float(stored * (1 - 1e-7));
            ASSERT_TRUE(below.has_value());
            EXPECT_NE(std::pair(below->word, below->exponent), std::pair(std::uint16_t(w), exponent));
        }
    }
}

// The stored value lies at most one 15-bit step below the true magnitude and
// never above it, with the sign kept.
TEST(Float24, RoundTripTruncatesWithinOneStep)
{
    std::vector<double> values;
    std::mt19937_64 rng(20240517);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-120, 120);
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::ldexp(mantissa(rng), exponent(rng)));
    for (double p = 1e-30; p < 1e30; p *= 10)
        values.push_back(p);
    for (double v : {0.1, 0.3174, 4.987, 10.105, 1516.313, 2947.063, 1e-8, 123.45, 65535.0})
        values.push_back(v);
    for (float v : {0.1f, 0.3174f, 20.6f, 1370.5f, 1e-8f})
        values.push_back(v);

    for (double magnitude : values) {
        for (double x : {magnitude, -magnitude}) {
            const auto f = Codifica_Float(x);
            ASSERT_TRUE(f.has_value()) << x;
            const double d = Decodifica_Float(f->high(), f->low(), f->exponent);
            ASSERT_EQ(std::signbit(d), std::signbit(x)) << x;
            const double step = std::ldexp(1.0, f->exponent - 127 - 15);
            ASSERT_LE(std::fabs(d), std::fabs(x)) << x;
            ASSERT_LT(std::fabs(x) - std::fabs(d), step) << x;
            ASSERT_LE(std::fabs(x) - std::fabs(d), std::fabs(x) * std::ldexp(1.0, -15)) << x;
        }
    }
}

TEST(Float24, RefusesValuesItCannotHold)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double x :
         {inf, -inf, std::numeric_limits<double>::quiet_NaN(), std::ldexp(1.0, 129), -std::ldexp(1.0, 129), 1e300,
          std::ldexp(1.0, -128), -std::ldexp(1.9, -128), 1e-300, std::numeric_limits<double>::denorm_min()}) {
        EXPECT_FALSE(Codifica_Float(x).has_value()) << x;
    }
    // The limits themselves still fit.
    const auto smallest = Codifica_Float(std::ldexp(1.0, -127));
    ASSERT_TRUE(smallest.has_value());
    EXPECT_EQ(smallest->bytes(), (Bytes{0x00, 0x00, 0x00}));
    const auto negative_smallest = Codifica_Float(-std::ldexp(1.0, -127));
    ASSERT_TRUE(negative_smallest.has_value());
    EXPECT_EQ(negative_smallest->bytes(), (Bytes{0x00, 0x80, 0x00}));
    const auto largest = Codifica_Float(std::nextafter(std::ldexp(1.0, 129), 0.0));
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->bytes(), (Bytes{0xFF, 0x7F, 0xFF}));
}

TEST(Float24, ByteHexIsTwoUpperCaseDigits)
{
    EXPECT_EQ(Byte_Hex(10), "0A");
    EXPECT_EQ(Byte_Hex(255), "FF");
    EXPECT_EQ(Byte_Hex(0), "00");
    EXPECT_EQ(Byte_Hex(0xA5), "A5");
    EXPECT_EQ(Byte_Hex(16), "10");
}

// ---- Range code ------------------------------------------------------------------

TEST(RangeCode, WorkedExamplesGiveExactBytesAndValues)
{
    struct Case {
        float maximum, minimum;
        RangeCode bytes;
        double decoded_max, decoded_min;
    };
    const Case cases[] = {
        {1370, -200, {0x15, 0x68, 0xE3, 0x20}, 1370, -200},
        {100, -200, {0x4C, 0x80, 0xB9, 0x00}, 100, -200}, // the minimum fixes the scale
        {123.45f, 0, {0x5E, 0xDC, 0xC0, 0x00}, 123.4375, 0},
        {0, 0, {0xC0, 0x00, 0xC0, 0x00}, 0, 0},
        {50, -50, {0x99, 0x00, 0x39, 0x00}, 50, -50},
        {10000, -10000, {0x13, 0x88, 0x33, 0x88}, 10000, -10000},
        {16383.9f, 0, {0x1F, 0xFF, 0x00, 0x00}, 16382, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximum << " .. " << c.minimum);
        const auto code = Codifica_Range(c.maximum, c.minimum);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.bytes);
        const auto ends = Decodifica_Range(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]);
        EXPECT_EQ(ends[0], c.decoded_max);
        EXPECT_EQ(ends[1], c.decoded_min);
    }
}

TEST(RangeCode, ScaleBitsAreSplitOverBothHighBytes)
{
    EXPECT_EQ(Range_Scale({0x15, 0x68, 0xE3, 0x20}), 3);
    EXPECT_EQ(Range_Scale({0x4C, 0x80, 0xB9, 0x00}), 6);
    EXPECT_EQ(Range_Scale({0xC0, 0x00, 0xC0, 0x00}), 15);
    EXPECT_EQ(Range_Scale({0x13, 0x88, 0x33, 0x88}), 0);
    // The sign bit and magnitude bits do not leak into the scale or the other end.
    const auto ends = Decodifica_Range(0xBF, 0xFF, 0x7F, 0xFF); // k = 8 + 1
    EXPECT_EQ(Range_Scale({0xBF, 0xFF, 0x7F, 0xFF}), 0b1001);
    EXPECT_EQ(ends[0], -8191 * std::ldexp(1.0, 1 - 9));
    EXPECT_EQ(ends[1], -8191 * std::ldexp(1.0, 1 - 9));
}

TEST(RangeCode, RefusesEndsWithoutAScale)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[][2] = {{16384, 0}, {0, -16384}, {-20000, 100}, {100, 1e30f},
                              {inf, 0},   {0, -inf},   {nan, 0},      {0, nan}};
    for (const auto &c : cases)
        EXPECT_FALSE(Codifica_Range(c[0], c[1]).has_value()) << c[0] << " .. " << c[1];
    // Just below the limit both ends still encode, with the coarsest step.
    const float just_below = std::nextafter(16384.0f, 0.0f);
    const auto code = Codifica_Range(just_below, -just_below);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(Range_Scale(*code), 0);
}

// Over the kind of ranges the editor accepts, both decoded ends lie on the scale's
// step grid, at or nearer zero than the entered value and less than a step away,
// and the end of larger magnitude fixes the scale.
TEST(RangeCode, RoundTripStaysOnTheStepGrid)
{
    std::vector<float> ends = {-10000,  -9999.9f, -1234.567f, -270,    -200, -50.5f,   -0.3f, -0.001f, 0,
                               0.001f,  0.25f,    0.4999f,    0.5f,    1,    3.3f,     20,    42.5f,   100,
                               123.45f, 850,      1370,       1767.6f, 4000, 8191.99f, 8192,  9999.9f, 10000};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-10000, 10000);
    std::uniform_real_distribution<float> small(-2, 2);
    for (int i = 0; i < 200; ++i) {
        ends.push_back(any(rng));
        ends.push_back(small(rng));
    }

    for (float maximum : ends) {
        for (float minimum : ends) {
            const auto code = Codifica_Range(maximum, minimum);
            ASSERT_TRUE(code.has_value()) << maximum << " .. " << minimum;
            const int k = Range_Scale(*code);
            const float x = std::max(std::fabs(maximum), std::fabs(minimum));
            const int expected_k = x < 0.5f ? 15 : 13 - std::ilogb(x);
            ASSERT_EQ(k, expected_k) << maximum << " .. " << minimum;

            const double step = std::ldexp(1.0, 1 - k);
            const auto decoded = Decodifica_Range((*code)[0], (*code)[1], (*code)[2], (*code)[3]);
            const float entered[2] = {maximum, minimum};
            for (int i = 0; i < 2; ++i) {
                const double v = entered[i];
                const double d = decoded[i];
                SCOPED_TRACE(testing::Message() << maximum << " .. " << minimum << " end " << i);
                ASSERT_EQ(std::fmod(d, step), 0.0);
                ASSERT_LE(std::fabs(d), std::fabs(v));
                ASSERT_LT(std::fabs(v) - std::fabs(d), step);
                if (d != 0) {
                    ASSERT_EQ(d < 0, v < 0);
                }
            }
        }
    }
}

// Two values stored as the same bytes: the encoding truncates to the fraction's step, stands
// 1e-8 in for zero and stores nothing for values without bytes.
TEST(Float24, StoredAsSameBytesWithinOneStep)
{
    const double step = std::ldexp(1.0, -15); // the fraction's step at 1
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a, b;
        bool same;
    };
    const Case cases[] = {
        {1.0, 1.0, true},
        {1.0, 1.0 + step / 2, true},  // truncated onto the same step
        {1.0, 1.0 + step, false},     // the next step
        {1.0 - step / 4, 1.0, false}, // below 1 the exponent differs
        {-1.0, 1.0, false},           // the sign
        {0.0, 1e-8, true},            // zero is stored as 1e-8
        {nan, nan, false},            // no bytes at all
        {inf, inf, false},
        {std::ldexp(1.0, 129), std::ldexp(1.0, 129), false}, // beyond the exponent byte
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(Stored_As_Same_Bytes(c.a, c.b), c.same);
        EXPECT_EQ(Stored_As_Same_Bytes(c.b, c.a), c.same);
    }
}
} // namespace
} // namespace codec
