// Celsius <-> Fahrenheit with the precision of the argument.
#include "link/temperature.h"
#include "platform/run_time_error.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(TemperatureTest, FixedPoints)
{
    struct Case {
        double celsius, fahrenheit;
    };
    for (const Case c : {Case{0, 32}, Case{100, 212}, Case{-40, -40}, Case{37, 98.6}}) {
        SCOPED_TRACE(c.celsius);
        // Each conversion runs with a float and with a double argument; EXPECT_FLOAT_EQ allows
        // four float units in the last place, which is what lets 98.6 pass.
        EXPECT_FLOAT_EQ(Cent_Fahr(float(c.celsius)), float(c.fahrenheit));
        EXPECT_FLOAT_EQ(Cent_Fahr(c.celsius), float(c.fahrenheit));
        EXPECT_FLOAT_EQ(Fahr_Cent(float(c.fahrenheit)), float(c.celsius));
        EXPECT_FLOAT_EQ(Fahr_Cent(c.fahrenheit), float(c.celsius));
    }
    // Integer arguments convert exactly, so plain equality holds here: 0 * 9 / 5 + 32 gives
    // exactly 32.
    EXPECT_EQ(Cent_Fahr(0), 32.0f);
    EXPECT_EQ(Fahr_Cent(212), 100.0f);
}

TEST(TemperatureTest, SinglePrecisionArgumentRoundsEveryStep)
{
    // 1.8 * 9 / 5 + 32: the single-precision steps end one unit below the nearest float.
    EXPECT_EQ(Cent_Fahr(1.8f), std::nextafter(35.24f, 0.0f));
    // A double argument is converted in double and rounded to float only once, so it lands exactly
    // on 35.24f.
    EXPECT_EQ(Cent_Fahr(1.8), 35.24f);
    // (0.04 - 32) * 5 / 9 = -17.7555...: likewise apart.
    EXPECT_EQ(Fahr_Cent(0.04), float(-17.755555555555556));
    EXPECT_NE(Fahr_Cent(0.04f), Fahr_Cent(0.04));
}

TEST(TemperatureTest, RoundTripUpToSinglePrecision)
{
    for (float x : {-200.0f, -17.5f, 0.1f, 25.3f, 660.3f, 1372.0f}) {
        SCOPED_TRACE(x);
        // The tolerance is relative plus a small absolute term for values near zero; for 1372 it
        // is 1372 * 4e-7 + 1e-5, about 0.00056.
        EXPECT_NEAR(Fahr_Cent(Cent_Fahr(x)), x, std::fabs(x) * 4e-7 + 1e-5);
    }
}

TEST(TemperatureTest, TextArgument)
{
    EXPECT_EQ(Cent_Fahr(QStringLiteral("100")), 212.0f);
    EXPECT_EQ(Fahr_Cent(QStringLiteral("212")), 100.0f);
    // The try block checks the error number too, which EXPECT_THROW cannot; ADD_FAILURE reports a
    // call that returns normally.
    try {
        Cent_Fahr(QStringLiteral("abc"));
        ADD_FAILURE() << "no error";
    } catch (const platform::RunTimeError &e) {
        EXPECT_EQ(e.number(), platform::errTypeMismatch);
    }
    EXPECT_THROW(Fahr_Cent(QString()), platform::RunTimeError);
}
