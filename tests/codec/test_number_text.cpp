#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codec/number_text.h"

namespace codec {
namespace {

struct PatternCase {
    double value;
    const char* pattern;
    const char* separator;
    const char* expected;
};

TEST(NumberText, PatternsPrintAsTheWindowShowsThem) {
    const PatternCase cases[] = {
        {1200, "####0.###", ".", "1200."},       // separator printed with no decimal digit
        {1200, "####0.###", ",", "1200,"},
        {5, "#0.#", ".", "5."},
        {0, "#0.#", ",", "0,"},
        {0.5, "#0.#", ",", "0,5"},
        {-0.5, "#0.#", ".", "-0.5"},
        {0.4999995, "#0.#", ".", "0.5"},
        {0.25, "#0.#", ".", "0.3"},              // halves away from zero
        {-0.25, "#0.#", ".", "-0.3"},
        {2.675, "####0.##", ".", "2.68"},        // as it shows to 15 digits
        {-200, "####0.###", ".", "-200."},
        {123.4375, "####0.###", ".", "123.438"},
        {0.1, "####0.###", ".", "0.1"},
        {0.5, "0.0", ".", "0.5"},
        {-0.5, "0.0", ",", "-0,5"},
        {0, "0.0", ".", "0.0"},
        {60, "####0.0##", ".", "60.0"},
        {60.12345, "####0.0##", ".", "60.123"},
        {5, "####0.0", ".", "5.0"},
        {1234567, "####0", ".", "1234567"},
        {7.5, "####0", ".", "8"},
        {-0.04, "#0.#", ".", "-0."},             // a negative value keeps its sign
        {0.5, "0%", ".", "50%"},
        {12.34, "##0.000", ".", "12.340"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format_Pattern(c.value, c.pattern, c.separator), c.expected)
            << c.value << " with " << c.pattern;
}

TEST(NumberText, NotFiniteCannotBeShown) {
    EXPECT_THROW(Format_Pattern(std::numeric_limits<double>::infinity(), "#0.#", "."),
                 NumberTextError);
    EXPECT_THROW(Format_Pattern(std::nan(""), "#0.#", "."), NumberTextError);
    EXPECT_THROW(Str_Plain(std::numeric_limits<double>::infinity()), NumberTextError);
}

TEST(NumberText, PlainTextHasALeadingBlankAndNoZeroBeforeThePoint) {
    EXPECT_EQ(Str_Plain(20 * 0.05), " 1");
    EXPECT_EQ(Str_Plain(3 * 0.05), " .15");
    EXPECT_EQ(Str_Plain(0), " 0");
    EXPECT_EQ(Str_Plain(-0.25), "-.25");
    EXPECT_EQ(Str_Plain(12.75), " 12.75");
    EXPECT_EQ(Str_Plain(1e15), " 1E+15");
    EXPECT_EQ(Str_Plain(0.000015), " 1.5E-05");
    EXPECT_EQ(Str_Plain(255 * 0.05), " 12.75");
}

TEST(NumberText, PrintedNumbersReadBack) {
    EXPECT_EQ(Parse_Number("1200,", ","), 1200);
    EXPECT_EQ(Parse_Number("-0,5", ","), -0.5);
    EXPECT_EQ(Parse_Number("  4.5 ", "."), 4.5);
    EXPECT_EQ(Parse_Number("-0.", "."), 0);
    EXPECT_FALSE(Parse_Number("4.5", ","));   // the point is no separator in that locale
    EXPECT_FALSE(Parse_Number("", "."));
    EXPECT_FALSE(Parse_Number("-", "."));
    EXPECT_FALSE(Parse_Number("1e5", "."));
    EXPECT_EQ(Round_Through(101.46, "####0.#"), 101.5);
    EXPECT_EQ(Round_Through(-7.25, "####0.#"), -7.3);
    EXPECT_EQ(Round_Through(7.5, "####0"), 8);
}

}  // namespace
}  // namespace codec
