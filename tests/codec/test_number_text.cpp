// Number text: the one copy of the pattern and plain-text rules, which the decoder uses
// directly and the window through platform/numtext.h.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "codec/number_text.h"

namespace codec {
namespace {

struct PatternCase {
    double value;
    const char *pattern;
    const char *separator;
    const char *expected;
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.value << " with \"" << c.pattern << "\" and separator \"" << c.separator << '"';
}

// Every rule of the digit patterns, with the texts the window and the summary must show.
const PatternCase kPatternCases[] = {
    // The separator is printed for the pattern's point, also with no decimal digit after it.
    {1200, "####0.###", ".", "1200."},
    {1200, "####0.###", ",", "1200,"},
    {-200, "####0.###", ".", "-200."},
    {5, "#0.#", ".", "5."},
    {0, "#0.#", ",", "0,"},
    {0.5, "#0.#", ",", "0,5"},
    {12, "##0.000  mA", ".", "12.000  mA"},
    {12, "##0.000  mA", ",", "12,000  mA"},
    // "#" decimals only when needed, "0" decimals always.
    {1234.5678, "####0.###", ".", "1234.568"},
    {123.4375, "####0.###", ".", "123.438"},
    {0.1, "####0.###", ".", "0.1"},
    {0.5, "####0.###", ".", "0.5"},
    {-12.5, "####0.###", ".", "-12.5"},
    {0.5, "0.0", ".", "0.5"},
    {-0.5, "0.0", ".", "-0.5"},
    {-0.5, "0.0", ",", "-0,5"},
    {0, "0.0", ".", "0.0"},
    {12.34, "##0.000", ".", "12.340"},
    {60, "####0.0##", ".", "60.0"},
    {60.12345, "####0.0##", ".", "60.123"},
    {60.0004, "####0.0##", ".", "60.0"},
    {100, "####0.0##", ".", "100.0"},
    {100.25, "####0.0##", ".", "100.25"},
    {5, "####0.0", ".", "5.0"},
    // Halves away from zero, decided on the value as it shows to 15 significant digits:
    // 2.675 is held as 2.67499999..., shows as 2.675 and prints as 2.68.
    {0.25, "#0.#", ".", "0.3"},
    {-0.25, "#0.#", ".", "-0.3"},
    {0.4999995, "#0.#", ".", "0.5"},
    {2.675, "####0.##", ".", "2.68"},
    {2.675, "0.00", ".", "2.68"},
    {-2.675, "0.00", ".", "-2.68"},
    {1.005, "0.00", ".", "1.01"},
    {0.285, "0.00", ".", "0.29"},
    {7.5, "####0", ".", "8"},
    {12.5, "####0", ".", "13"},
    {-12.5, "####0", ".", "-13"},
    {0.4, "####0", ".", "0"},
    {3584.5, "##0", ".", "3585"},
    {9.9996, "0.000", ".", "10.000"},
    {0.0005, "0.000", ".", "0.001"},
    {0.00049, "0.000", ".", "0.000"},
    {4.0004, "##0.000   V", ".", "4.000   V"},
    // A negative value keeps its minus sign, also one that rounds to zero; negative zero
    // prints as zero.
    {-0.5, "#0.#", ".", "-0.5"},
    {-0.04, "#0.#", ".", "-0."},
    {-0.0001, "0.00", ".", "-0.00"},
    {-0.0, "0.00", ".", "0.00"},
    {-0.4, "####0", ".", "-0"},
    // "0" whole positions fix the least number of digits; more digits than positions all show.
    {5, "00", ".", "05"},
    {123, "00", ".", "123"},
    {1234567, "####0", ".", "1234567"},
    {1e20, "0", ".", "100000000000000000000"},
    // Without whole positions the whole part still shows, before the point.
    {100, "#.0", ".", "100.0"},
    {0.5, "#.0", ".", ".5"},
    {0.5, "#.0", ",", ",5"},
    {0, "#.0", ".", ".0"},
    {1.25, "#.0", ".", "1.3"},
    {-0.5, "#.0", ".", "-.5"},
    // Other characters print unchanged, also ones beyond ASCII.
    {123.46, "##0.0  \u00b0C", ".", "123.5  \u00b0C"},
    {50, "##0.00  Ohm", ".", "50.00  Ohm"},
    // "%" multiplies by 100 and prints itself; alone it stands after the whole part.
    {0.5, "0%", ".", "50%"},
    {0.5, "##0.00 %", ".", "50.00 %"},
    {0.12345, "##0.00 %", ".", "12.35 %"},
    {-0.005, "0.0%", ".", "-0.5%"},
    {0.5, "%", ".", "50%"},
};

class PatternRules : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternRules, PrintAsTheWindowShowsThem)
{
    const PatternCase &c = GetParam();
    EXPECT_EQ(Format_Pattern(c.value, c.pattern, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(NumberText, PatternRules, ::testing::ValuesIn(kPatternCases));

TEST(NumberText, NotFiniteCannotBeShown)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Format_Pattern(inf, "#0.#", "."), NumberTextError);
    EXPECT_THROW(Format_Pattern(std::nan(""), "#0.#", "."), NumberTextError);
    EXPECT_THROW(Format_Pattern(1e307, "0%", "."), NumberTextError); // finite until * 100
    EXPECT_THROW(Str_Plain(inf), NumberTextError);
    EXPECT_THROW(Plain_Text(-inf, PlainStyle{7, 7, false, true, ","}), NumberTextError);
}

TEST(NumberText, PlainTextHasALeadingBlankAndNoZeroBeforeThePoint)
{
    EXPECT_EQ(Str_Plain(20 * 0.05), " 1");
    EXPECT_EQ(Str_Plain(3 * 0.05), " .15");
    EXPECT_EQ(Str_Plain(0), " 0");
    EXPECT_EQ(Str_Plain(-0.25), "-.25");
    EXPECT_EQ(Str_Plain(12.75), " 12.75");
    EXPECT_EQ(Str_Plain(1e15), " 1E+15");
    EXPECT_EQ(Str_Plain(0.000015), " 1.5E-05");
    EXPECT_EQ(Str_Plain(255 * 0.05), " 12.75");
}

TEST(NumberText, PlainStylesSetDigitsBlankZeroAndPoint)
{
    const PlainStyle single{7, 7, true, false, "."};
    EXPECT_EQ(Plain_Text(12345678.0f, single), " 1.234568E+07");
    EXPECT_EQ(Plain_Text(1234567.0f, single), " 1234567");
    EXPECT_EQ(Plain_Text(0.1f, single), " .1");

    const PlainStyle comma{15, 15, false, true, ","};
    EXPECT_EQ(Plain_Text(0, comma), "0");
    EXPECT_EQ(Plain_Text(-0.5, comma), "-0,5");
    EXPECT_EQ(Plain_Text(1.0 / 3, comma), "0,333333333333333");
    EXPECT_EQ(Plain_Text(1.5e16, comma), "1,5E+16");
    EXPECT_EQ(Plain_Text(-2.5e-300, comma), "-2,5E-300");
}

TEST(NumberText, PrintedNumbersReadBack)
{
    EXPECT_EQ(Parse_Number("1200,", ","), 1200);
    EXPECT_EQ(Parse_Number("-0,5", ","), -0.5);
    EXPECT_EQ(Parse_Number("  4.5 ", "."), 4.5);
    EXPECT_EQ(Parse_Number("-0.", "."), 0);
    EXPECT_FALSE(Parse_Number("4.5", ",")); // the point is no separator in that locale
    EXPECT_FALSE(Parse_Number("", "."));
    EXPECT_FALSE(Parse_Number("-", "."));
    EXPECT_FALSE(Parse_Number("1e5", "."));
    EXPECT_EQ(Round_Through(101.46, "####0.#"), 101.5);
    EXPECT_EQ(Round_Through(-7.25, "####0.#"), -7.3);
    EXPECT_EQ(Round_Through(7.5, "####0"), 8);
}

// The range boxes' decimals: the pattern the boxes print and the rounding of a typed end agree.
TEST(NumberText, RangeDecimalsOfThePatternAndTheRounding)
{
    const std::string pattern = kRangeTextPattern;
    EXPECT_EQ(int(pattern.size() - pattern.find('.') - 1), kRangeTextDecimals);
    const std::pair<double, double> cases[] = {
        {1.23456, 1.235},  {0.0625, 0.063}, // a half (exact in binary) goes away from zero
        {-0.0625, -0.063}, {19.9996, 20},   {-0.0004, 0}, {4.615, 4.615},
    };
    for (const auto &[value, rounded] : cases) {
        SCOPED_TRACE(testing::Message() << value);
        EXPECT_EQ(Round_To_Range_Decimals(value), rounded);
        EXPECT_EQ(Parse_Number(Format_Pattern(value, kRangeTextPattern, "."), "."), rounded);
    }
}
} // namespace
} // namespace codec
