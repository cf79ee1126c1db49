#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "codec/temperature_units.h"

namespace codec {
namespace {

// ---- An independent reference ------------------------------------------------------

// Every operation of the reference is carried out in a type more than twice as precise as T
// (double for float, quad for double) and rounded to T once: at that width the second
// rounding cannot differ from rounding the exact result, so each step is exactly IEEE's.
template <typename T> struct Wide;
template <> struct Wide<float> {
    using type = double;
};
template <> struct Wide<double> {
    using type = __float128;
};
template <typename T> using WideOf = typename Wide<T>::type;

template <typename T> T add(T a, T b)
{
    return static_cast<T>(WideOf<T>(a) + WideOf<T>(b));
}
template <typename T> T sub(T a, T b)
{
    return static_cast<T>(WideOf<T>(a) - WideOf<T>(b));
}
template <typename T> T mul(T a, T b)
{
    return static_cast<T>(WideOf<T>(a) * WideOf<T>(b));
}
template <typename T> T div(T a, T b)
{
    return static_cast<T>(WideOf<T>(a) / WideOf<T>(b));
}

// x * 9 / 5 + 32 and (x - 32) * 5 / 9, each step rounded to T.
template <typename T> T centFahr(T x)
{
    return add(div(mul(x, T(9)), T(5)), T(32));
}
template <typename T> T fahrCent(T x)
{
    return div(mul(sub(x, T(32)), T(5)), T(9));
}
// The neighbouring forms a careless rewrite would produce: the factor 1.8.
template <typename T> T centFahrByFactor(T x)
{
    return add(mul(x, T(1.8)), T(32));
}
template <typename T> T fahrCentByFactor(T x)
{
    return div(sub(x, T(32)), T(1.8));
}

std::uint32_t bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}
std::uint64_t bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

std::string shown(double v)
{
    std::ostringstream s;
    s << std::setprecision(17) << v << " (" << std::hexfloat << v << ")";
    return s.str();
}

// Temperatures on both scales: negatives, zero, the usual ranges, large ones (still within a
// single's range after the conversion), and values where single and double steps or the order
// of the operations part in the last bit (1.8, 0.04, 25.3, 3.3, 660.3, 1e6 + 0.1, 3e37 ...).
constexpr double kValues[] = {-459.67, -273.15, -200, -40, -17.5, -0.1, -0.0,  0,      0.04, 0.1,  1.8,       3.3,
                              25.3,    37,      98.6, 100, 212,   451,  660.3, 1000.7, 1372, 3308, 1e6 + 0.1, 3e37};

// ---- The four forms ----------------------------------------------------------------

TEST(TemperatureUnits, EachFormRoundsEveryStepInItsOwnPrecision)
{
    for (const double v : kValues) {
        SCOPED_TRACE(shown(v));
        const float f = static_cast<float>(v);
        EXPECT_EQ(bits(Cent_Fahr_F(f)), bits(centFahr(f))) << shown(Cent_Fahr_F(f)) << " vs " << shown(centFahr(f));
        EXPECT_EQ(bits(Fahr_Cent_F(f)), bits(fahrCent(f))) << shown(Fahr_Cent_F(f)) << " vs " << shown(fahrCent(f));
        EXPECT_EQ(bits(Cent_Fahr_Exact(v)), bits(centFahr(v)))
            << shown(Cent_Fahr_Exact(v)) << " vs " << shown(centFahr(v));
        EXPECT_EQ(bits(Fahr_Cent_Exact(v)), bits(fahrCent(v)))
            << shown(Fahr_Cent_Exact(v)) << " vs " << shown(fahrCent(v));
    }
}

TEST(TemperatureUnits, FixedPointsAreExactInBothPrecisions)
{
    struct Case {
        double celsius, fahrenheit;
    };
    for (const Case c : {Case{0, 32}, Case{100, 212}, Case{-40, -40}, Case{-200, -328}, Case{1820, 3308}}) {
        SCOPED_TRACE(c.celsius);
        EXPECT_EQ(Cent_Fahr_F(float(c.celsius)), float(c.fahrenheit));
        EXPECT_EQ(Fahr_Cent_F(float(c.fahrenheit)), float(c.celsius));
        EXPECT_EQ(Cent_Fahr_Exact(c.celsius), c.fahrenheit);
        EXPECT_EQ(Fahr_Cent_Exact(c.fahrenheit), c.celsius);
    }
}

// Each form differs from its neighbours for some value of the table, so none of them can be
// swapped for another (a single form for the double one rounded, x * 1.8 for x * 9 / 5)
// without the table noticing.
TEST(TemperatureUnits, NoFormIsItsNeighbourForEveryValue)
{
    struct Neighbour {
        const char *name;
        bool (*differs)(double);
    };
    const Neighbour neighbours[] = {
        {"single C to F is not the double one rounded",
         [](double v) { return Cent_Fahr_F(float(v)) != float(Cent_Fahr_Exact(float(v))); }},
        {"single F to C is not the double one rounded",
         [](double v) { return Fahr_Cent_F(float(v)) != float(Fahr_Cent_Exact(float(v))); }},
        {"single C to F is not x * 1.8 + 32",
         [](double v) { return Cent_Fahr_F(float(v)) != centFahrByFactor(float(v)); }},
        {"single F to C is not (x - 32) / 1.8",
         [](double v) { return Fahr_Cent_F(float(v)) != fahrCentByFactor(float(v)); }},
        {"double C to F is not x * 1.8 + 32", [](double v) { return Cent_Fahr_Exact(v) != centFahrByFactor(v); }},
        {"double F to C is not (x - 32) / 1.8", [](double v) { return Fahr_Cent_Exact(v) != fahrCentByFactor(v); }},
    };
    for (const Neighbour &n : neighbours) {
        int differing = 0;
        for (const double v : kValues)
            differing += n.differs(v) ? 1 : 0;
        EXPECT_GT(differing, 0) << n.name;
    }
}

} // namespace
} // namespace codec
