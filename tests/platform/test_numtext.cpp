// The window's number texts: patterns, Str, 15/7-digit texts, parsing and whole-number
// conversions, in the default (point) locale and in a comma locale. The pattern rules
// themselves are tested once, with the codec that holds them (tests/codec/test_number_text.cpp);
// here the window's texts reach them and come back whole, with the locale's point.
#include "platform/numtext.h"
#include "platform/run_time_error.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace platform;

namespace {

// Each test chooses its locale; the process default is restored afterwards.
class NumText : public ::testing::Test {
protected:
    // Saves the process locale and switches to the C locale, so every test starts with a point as
    // decimal separator whatever the machine's locale.
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    // Restoring here undoes useItalian too, so a comma locale never leaks into the next test.
    void TearDown() override { QLocale::setDefault(saved_); }
    static void useItalian() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

private:
    QLocale saved_;
};

// Returns the error number of the RunTimeError that f throws, or 0 when f returns normally; any
// other exception type goes on to the test.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RunTimeError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Characters beyond ASCII pass through the pattern unchanged; rounding and sign are the codec's.
TEST_F(NumText, FormatKeepsThePatternsTextAndThePoint)
{
    EXPECT_EQ(Format(123.46, QString::fromUtf8("##0.0  \u00b0C")), QString::fromUtf8("123.5  \u00b0C"));
    EXPECT_EQ(Format(50, QStringLiteral("##0.00  \u03a9")), QStringLiteral("50.00  \u03a9"));
    // The double nearest 2.675 lies just below it, yet the expected text rounds up to 2.68.
    EXPECT_EQ(Format(2.675, "0.00"), "2.68");
    // -0.04 rounds to zero at one decimal, the optional # digit after the point drops, and the
    // point and the minus sign stay.
    EXPECT_EQ(Format(-0.04, "#0.#"), "-0.");
    EXPECT_EQ(Format(0.5, "#.0"), ".5");
}

TEST_F(NumText, StrHasLeadingBlankAndPoint)
{
    useItalian(); // the point stays whatever the locale
    // Non-negative values get a leading blank in place of a sign; up to 15 significant digits
    // show, and from 1e15 up or below 1e-4 the text switches to an exponent with at least two
    // digits.
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {0.5, " .5"},
        {-0.5, "-.5"},
        {12, " 12"},
        {1.5, " 1.5"},
        {0, " 0"},
        {-0.0, " 0"},
        {-200, "-200"},
        {3 * 0.05, " .15"},
        {20 * 0.05, " 1"},
        {0.0001, " .0001"},
        {1e-5, " 1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {123456789012345.0, " 123456789012345"},
        {1e15, " 1E+15"},
        {1.5e16, " 1.5E+16"},
        {1.0 / 3, " .333333333333333"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(c.value), QString::fromLatin1(c.expected)) << c.value;

    EXPECT_EQ(StrSingle(-200.0f) + "/" + StrSingle(1370.0f), "-200/ 1370");
    EXPECT_EQ(StrSingle(0.1f), " .1");
    EXPECT_EQ(StrSingle(1234567.0f), " 1234567");
    // StrSingle keeps 7 significant digits, so 12345678 rounds to 1.234568 and takes an exponent.
    EXPECT_EQ(StrSingle(12345678.0f), " 1.234568E+07");
}

TEST_F(NumText, CStrShowsAtMostSignificantDigits)
{
    // 3 * 0.3 is 0.8999999999999999 as a double; cut to 15 significant digits it reads 0.9, and
    // unlike Str there is no leading blank.
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {3 * 0.3, "0.9"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {-5, "-5"},
        {0, "0"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {1e100, "1E+100"},
        {-2.5e-300, "-2.5E-300"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CStr(c.value), QString::fromLatin1(c.expected)) << c.value;

    // Stepping a box by its own text stays exact to the eye.
    double damping = 0;
    // Each step reads the shown text back: 0 to 0.1 to 0.2, then 0.2 + 0.1 is 0.30000000000000004,
    // which CStr shows as 0.3.
    for (int i = 0; i < 3; ++i)
        damping = CDbl(CStr(damping)) + 0.1;
    EXPECT_EQ(CStr(damping), "0.3");

    EXPECT_EQ(CStrSingle(0.1f), "0.1");
    EXPECT_EQ(CStrSingle(1.0f / 3), "0.3333333");
    EXPECT_EQ(CStrSingle(50.0f * 9 / 5), "90");
    EXPECT_EQ(CStrSingle(1e7f), "1E+07");
    EXPECT_EQ(CStrSingle(1.5e-5f), "1.5E-05");
}

TEST_F(NumText, NonFiniteValuesOverflow)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(errorOf([&] { Format(inf, "0"); }), errOverflow);
    // The percent sign scales by 100, taking 1e307 past the largest double.
    EXPECT_EQ(errorOf([&] { Format(1e307, "0%"); }), errOverflow);
    EXPECT_EQ(errorOf([&] { CStr(nan); }), errOverflow);
    EXPECT_EQ(errorOf([&] { Str(-inf); }), errOverflow);
}

TEST_F(NumText, CommaLocale)
{
    useItalian();
    // An optional fraction left with no digits still shows the locale's comma.
    EXPECT_EQ(Format(1200, "####0.###"), "1200,");
    EXPECT_EQ(Format(12, "##0.000  mA"), "12,000  mA");
    EXPECT_EQ(Format(0.5, "#.0"), ",5");
    EXPECT_EQ(Format(-0.5, "0.0") + "%", "-0,5%");
    EXPECT_EQ(CStr(1.0 / 3), "0,333333333333333");
    EXPECT_EQ(CStr(3 * 0.3), "0,9");
    EXPECT_EQ(CStrSingle(1.5f), "1,5");
    EXPECT_EQ(CStr(1.5e16), "1,5E+16");

    EXPECT_DOUBLE_EQ(CDbl("1,5"), 1.5);
    // In the Italian locale the point groups thousands, so 1.000,5 reads as 1000.5 with the blanks
    // at both ends ignored.
    EXPECT_DOUBLE_EQ(CDbl(" 1.000,5 "), 1000.5);
    EXPECT_DOUBLE_EQ(CDbl("-0,25"), -0.25);
    EXPECT_FLOAT_EQ(CSng("1,50"), 1.5f);
    // A point where the locale puts no group is not read as a decimal point.
    EXPECT_EQ(errorOf([] { CDbl("1.5"); }), errTypeMismatch);

    // The text is read in the locale, then formatted: 1,25 gives 1,3, and a text that is no number
    // comes back unchanged.
    EXPECT_EQ(FormatText("1,25", "#.0"), "1,3");
    EXPECT_EQ(FormatText("100", "#.0"), "100,0");
    EXPECT_EQ(FormatText("abc", "#.0"), "abc");

    EXPECT_DOUBLE_EQ(Val("2.5"), 2.5); // Val reads a point only
    // Val stops at the comma, so 2,5 reads as 2.
    EXPECT_DOUBLE_EQ(Val("2,5"), 2);
}

TEST_F(NumText, CDblReadsLocaleText)
{
    EXPECT_DOUBLE_EQ(CDbl(" 2.5 "), 2.5);
    EXPECT_DOUBLE_EQ(CDbl("1e3"), 1000);
    EXPECT_DOUBLE_EQ(CDbl("-3"), -3);
    EXPECT_DOUBLE_EQ(CDbl("4.25") * 10, 42.5);
    // Empty, blank, partly numeric, infinite and NaN texts are all type mismatches, not zero.
    for (const char *bad : {"", "   ", "abc", "12abc", "inf", "nan", "-", "1.2.3"})
        EXPECT_EQ(errorOf([&] { CDbl(bad); }), errTypeMismatch) << '"' << bad << '"';
    EXPECT_EQ(errorOf([] { CDbl("1e400"); }), errOverflow);

    EXPECT_FLOAT_EQ(CSng("1e38"), 1e38f);
    // 3.4028235e38 is the largest float; 3.5e38 in either sign overflows instead of becoming
    // infinite.
    EXPECT_FLOAT_EQ(CSng("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(errorOf([] { CSng("3.5e38"); }), errOverflow);
    EXPECT_EQ(errorOf([] { CSng("-3.5e38"); }), errOverflow);
    EXPECT_EQ(errorOf([] { CSng("x"); }), errTypeMismatch);

    double v = 7;
    // A failed tryCDbl leaves v untouched, so it still holds 7 after three failures.
    EXPECT_FALSE(tryCDbl("x", v));
    EXPECT_FALSE(tryCDbl("", v));
    EXPECT_FALSE(tryCDbl("1e400", v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(tryCDbl("0.125", v));
    EXPECT_EQ(v, 0.125);
}

TEST_F(NumText, ValReadsAsFarAsANumber)
{
    // Val skips blanks and tabs anywhere, reads D as an exponent mark, ignores an exponent with no
    // digits, and stops at the first character that cannot continue a number; 1e-400 underflows to
    // 0 while 1e400 overflows.
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {" 1 2.5", 12.5}, {"12abc", 12}, {"abc", 0},        {"", 0},   {"-.5", -0.5}, {"1,5", 1},     {"1.2.3", 1.2},
        {"1e3", 1000},    {"1D2", 100},  {"2.5E-1x", 0.25}, {"1e", 1}, {"1e+", 1},    {"  -  5", -5}, {"+7", 7},
        {"\t3\n", 3},     {".", 0},      {"-", 0},          {"e5", 0}, {"--5", 0},    {"1e-400", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(errorOf([] { Val("1e400"); }), errOverflow);
}

TEST_F(NumText, WholeNumbersRoundHalvesToEven)
{
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.5, 2},       {3.5, 4},          {-2.5, -2},       {-3.5, -4},         {0.5, 0},
        {1.5, 2},       {2.4999, 2},       {2.5001, 3},      {4.25 * 10, 42},    {1.55 * 10, 16},
        {0.25 * 10, 2}, {0.275 / 0.05, 6}, {32767.4, 32767}, {-32768.5, -32768},
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4; 0.275 / 0.05 gives 6.
    for (const auto &c : cases)
        EXPECT_EQ(CInt(c.value), c.expected) << c.value;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 32767.5 rounds to the even 32768, one past the 16-bit range, so it overflows, while -32768.5
    // rounds to -32768 and fits.
    for (double bad : {32767.5, 32768.0, -32768.6, -32769.0, nan, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(errorOf([&] { CInt(bad); }), errOverflow) << bad;

    // -2147483648.5 rounds to the even -2147483648, the smallest 32-bit value, while 2147483647.5
    // rounds to 2147483648 and overflows.
    EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CLng(86399.5), 86400);
    EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), errOverflow);

    EXPECT_EQ(CByte(254.5), 254);
    // -0.5 rounds to the even 0, which fits a byte; -0.6 rounds to -1 and overflows.
    EXPECT_EQ(CByte(-0.5), 0);
    EXPECT_EQ(errorOf([] { CByte(255.5); }), errOverflow);
    EXPECT_EQ(errorOf([] { CByte(-0.6); }), errOverflow);
}

TEST_F(NumText, IntFloorsAndFixTruncates)
{
    EXPECT_EQ(Int(2.7), 2);
    // Int floors toward minus infinity, so -2.5 gives -3, while Fix drops the fraction toward zero
    // and gives -2.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Fix(2.7), 2);
    // Fix(-0.5) gives a negative zero, which Str shows as a plain zero with a blank.
    EXPECT_EQ(Str(Fix(-0.5)), " 0");
    EXPECT_EQ(Int(-0.5), -1);
}
