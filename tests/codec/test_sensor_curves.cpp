/*
 * Tests Curva_Sensore, which turns a temperature, an input code and a factor into an optional
 * electrical value, and Fattore_Temp, which scales a current by a piecewise factor of temperature.
 * Thermocouple codes 1 to 8 give millivolts from banded polynomials and no value outside their
 * bands. RTD codes scale a resistance curve by the factor. A few codes pass the value through
 * unchanged, and every other code gives no value. The Value helper records a failed expectation
 * and returns NaN, so a missing value also fails the comparison that follows rather than stopping
 * the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codec/sensor_curves.h"

namespace codec {
namespace {

// Input codes 1 to 8 under the thermocouple letters the expectations refer to; the has_curve sweep
// below treats exactly this span as the thermocouple block.
constexpr std::int16_t K = 1, J = 2, S = 3, R = 4, B = 5, E = 6, T = 7, N = 8;

// The factor defaults to 1, which leaves thermocouple and pass-through values unscaled.
double Value(double t, std::int16_t code, std::int16_t f = 1)
{
    const auto v = Curva_Sensore(t, code, f);
    EXPECT_TRUE(v.has_value()) << "code " << code << " t " << t;
    return v.value_or(std::numeric_limits<double>::quiet_NaN());
}

// Shared by tests that need only code and temperature; those fill mv with 0 and never read it.
struct Point {
    std::int16_t code;
    double t;
    double mv;
};

// Our own reference results, rounded to the digits given.
TEST(Thermocouple, ReferenceResults)
{
    struct Reference {
        std::int16_t code;
        double t, mv, tolerance;
    };
    // Each tolerance is half a unit in the last digit given, so a value must round to the stated
    // figure.
    const Reference points[] = {
        {K, 500, 20.640172, 5e-7},
        {K, -250, -6.4039998, 5e-8},
        {J, 900, 51.874606, 5e-7},
        {S, 1000, 9.5846990, 5e-8},
        {R, 1700, 20.215110, 5e-7},
        {B, 1000, 4.8326380, 5e-8},
        {E, -100, -5.2366490, 5e-8},
        {T, 200, 9.2860703, 5e-8},
        {N, 1000, 36.248135, 5e-7},
        // Outermost polynomials go on outside the bands.
        {K, 1500, 59.2799, 5e-5},
        {J, 1500, 81.2275, 5e-5},
        {J, -200, -7.8905, 5e-5},
        {S, -100, -0.38923, 5e-6},
        {B, -100, 0.085457, 5e-7},
    };
    for (const auto &p : points)
        EXPECT_NEAR(Value(p.t, p.code), p.mv, p.tolerance) << "code " << p.code << " at " << p.t;
}

// Independent check: NIST ITS-90 thermocouple tables. The curves are the older
// 1968 reference functions, which stay within 0.01 mV of these.
TEST(Thermocouple, AgreesWithIts90Tables)
{
    // The 0.01 mV tolerance is the bound the comment above gives between these curves and the
    // ITS-90 tables.
    const Point points[] = {
        {K, 500, 20.644},  {K, 1000, 41.276}, {J, 100, 5.269},  {J, 700, 39.132},  {T, 100, 4.279},
        {T, -100, -3.379}, {E, 100, 6.319},   {E, 500, 37.005}, {N, 100, 2.774},   {N, 1000, 36.256},
        {S, 1000, 9.587},  {R, 1000, 10.506}, {B, 1000, 4.834}, {B, 1800, 13.591},
    };
    for (const auto &p : points)
        EXPECT_NEAR(Value(p.t, p.code), p.mv, 0.01) << "code " << p.code << " at " << p.t;
}

TEST(Thermocouple, ValuesAtZero)
{
    // The constant and the exponential term of K do not quite cancel.
    const double k0 = Value(0, K);
    EXPECT_NE(k0, 0.0);
    // The residue is about 5e-13 mV, so an exact comparison with zero would fail for K alone.
    EXPECT_NEAR(k0, -5.364e-13, 1e-15);
    EXPECT_EQ(Value(0, B), 0.0);
    for (std::int16_t code : {J, S, R, E, T, N})
        EXPECT_EQ(Value(0, code), 0.0) << code;
}

// A band limit belongs to the band above it: the value there continues the
// upper polynomial (one representable step up changes almost nothing) and
// jumps against the lower one.
TEST(Thermocouple, BandLimitBelongsToTheUpperBand)
{
    // Each entry is a band limit; its mv field is unused.
    const Point limits[] = {{K, -235, 0},    {K, -130, 0}, {K, 0, 0},      {J, 760, 0},     {S, 630.74, 0},
                            {S, 1064.43, 0}, {S, 1665, 0}, {R, 630.74, 0}, {R, 1064.43, 0}, {R, 1665, 0}};
    for (const auto &l : limits) {
        const double at = Value(l.t, l.code);
        // nextafter toward a far value yields the adjacent double on that side, so above and below
        // are one representable step from the limit.
        const double above = Value(std::nextafter(l.t, 1e9), l.code);
        const double below = Value(std::nextafter(l.t, -1e9), l.code);
        EXPECT_LT(std::fabs(above - at), std::fabs(below - at)) << "code " << l.code << " at " << l.t;
    }
}

TEST(Thermocouple, NoValueOutsideTheBands)
{
    // Each entry lies just past a closed end or below the lowest band of its code.
    const Point outside[] = {{K, -270.0001, 0}, {K, -1000, 0},    {S, 1767.6, 0},  {R, 1767.6, 0},
                             {S, 2000, 0},      {E, 1000.001, 0}, {T, 400.001, 0}, {N, 1300.001, 0}};
    for (const auto &p : outside)
        EXPECT_FALSE(Curva_Sensore(p.t, p.code, 1).has_value()) << "code " << p.code << " at " << p.t;
    // The closed upper ends still have a value, and K from -270 on.
    const Point inside[] = {{K, -270, 0}, {S, 1767.5, 0}, {R, 1767.5, 0}, {E, 1000, 0},
                            {T, 400, 0},  {N, 1300, 0},   {J, -300, 0},   {B, 2500, 0}};
    for (const auto &p : inside)
        EXPECT_TRUE(Curva_Sensore(p.t, p.code, 1).has_value()) << "code " << p.code << " at " << p.t;
}

TEST(Rtd, PlatinumAndNickelCurves)
{
    // At 0 degrees C the platinum curve gives exactly its 100 Ohm base, with no rounding.
    EXPECT_EQ(Value(0, 21), 100.0);
    EXPECT_NEAR(Value(-100, 21), 60.25413, 5e-6);
    EXPECT_NEAR(Value(-200, 21), 18.49316, 5e-6);
    // Factor 10 scales the 100 Ohm curve to 1000 Ohm; 10 x 138.5 = 1385, allowed one relative
    // epsilon of error.
    const double pt1000 = Value(100, 22, 10);
    EXPECT_NEAR(pt1000, 1385.0, 1385.0 * std::numeric_limits<double>::epsilon());
    EXPECT_EQ(Value(100, 56), Value(100, 21)); // temperature difference: platinum curve
    EXPECT_EQ(Value(-150, 56, 10), Value(-150, 22, 10));
    EXPECT_NEAR(Value(100, 23), 161.7805, 1e-9);
    EXPECT_NEAR(Value(-50, 24, 10), 742.5503125, 1e-9);
    EXPECT_EQ(Value(100, 23), Value(100, 24)); // same curve, the factor tells them apart
    // With factor 0 every RTD code yields exactly 0, whatever the temperature, because the curve
    // is multiplied by the factor.
    for (std::int16_t code : {21, 22, 23, 24, 56}) {
        EXPECT_EQ(Value(250, code, 0), 0.0) << code;
        EXPECT_EQ(Value(-250, code, 0), 0.0) << code;
    }
    // No temperature limits.
    EXPECT_TRUE(Curva_Sensore(-500, 21, 1).has_value());
    EXPECT_TRUE(Curva_Sensore(5000, 24, 10).has_value());
}

TEST(Curves, NonSensorInputsPassTheValueThrough)
{
    const float single = 0.1f;
    // For these codes neither factor 0 nor factor 1 changes the value, and a float input survives
    // the round trip through double.
    for (std::int16_t code : {31, 32, 33, 36, 46, 51}) {
        for (double v : {-12.5, 0.0, 0.3174, 1e6, static_cast<double>(single)})
            EXPECT_EQ(Value(v, code, 0), v) << code;
        EXPECT_EQ(static_cast<float>(Value(single, code)), single);
    }
}

TEST(Curves, CodesWithoutACurveHaveNoValue)
{
    // Sweeps well past each end of the coded ranges and then checks both int16 extremes, so no
    // stray code yields a value.
    for (int code = -40; code <= 300; ++code) {
        const bool has_curve = (code >= 1 && code <= 8) || (code >= 21 && code <= 24) || (code >= 31 && code <= 33)
                               || code == 36 || code == 46 || code == 51 || code == 56;
        EXPECT_EQ(Curva_Sensore(25, static_cast<std::int16_t>(code), 1).has_value(), has_curve) << code;
    }
    EXPECT_FALSE(Curva_Sensore(25, std::numeric_limits<std::int16_t>::min(), 1).has_value());
    EXPECT_FALSE(Curva_Sensore(25, std::numeric_limits<std::int16_t>::max(), 1).has_value());
}

TEST(FattoreTemp, PiecewiseLinearFactor)
{
    struct Case {
        double t, factor;
    };
    // Factors at the corner temperatures of the piecewise line; the results stay proportional to
    // the current passed in.
    const Case cases[] = {
        {-200, 1.00529},  {-150, 1.0029755}, {-100, 1.000661}, {0, 1},           {100, 0.99974805},
        {300, 0.9992599}, {400, 0.9990237},  {600, 0.9988978}, {800, 0.9987719}, {1600, 0.9982683},
    };
    for (double current : {1.0, 0.3174}) {
        for (const auto &c : cases) {
            const auto v = Fattore_Temp(c.t, current);
            ASSERT_TRUE(v.has_value()) << c.t;
            // The tolerance scales with the current, so both currents are held to the same
            // relative accuracy.
            EXPECT_NEAR(*v, current * c.factor, current * 5e-9) << "t " << c.t << " current " << current;
        }
    }
    // -200 itself has a factor, but anything below it, even one representable step, has none.
    EXPECT_FALSE(Fattore_Temp(-200.5, 1).has_value());
    EXPECT_FALSE(Fattore_Temp(std::nextafter(-200.0, -1e9), 1).has_value());
    EXPECT_FALSE(Fattore_Temp(-1000, 0.3174).has_value());
}

} // namespace
} // namespace codec
