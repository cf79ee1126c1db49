// The points dialog's arithmetic and checks, on cell texts alone.
#include "editor/points_math.h"

#include <gtest/gtest.h>

using namespace editor::points;

namespace {

// Class 10 caps the point count at 27, while classes 9 and 0 both get 29.
TEST(PointsMath, LargestCountByClass)
{
    EXPECT_EQ(maxPoints(10), 27);
    EXPECT_EQ(maxPoints(9), 29);
    EXPECT_EQ(maxPoints(0), 29);
}

// A valid count runs from 2 up to the given largest, both ends included: "2" and "29" pass with
// 29, while "30" fails, and "28" fails against 27. Text that is no integer, or that overflows the
// width asked for, is NotANumber rather than OutOfRange: "40000" fits 32 bits and is then only too
// big for 6, while "3000000000" overflows 32 bits.
TEST(PointsMath, ReadingACountField)
{
    // Each row gives the cell text, the largest count, whether the count must fit 16 bits, and the
    // expected outcome. The value stays 0 whenever the outcome is not Ok.
    struct Case {
        const char *text;
        int largest;
        bool sixteenBits;
        CountOutcome outcome;
        int value;
    } cases[] = {
        {"", 29, true, CountOutcome::OutOfRange, 0},
        {"0", 29, true, CountOutcome::OutOfRange, 0},
        {"1", 29, true, CountOutcome::OutOfRange, 0},
        {"-5", 29, true, CountOutcome::OutOfRange, 0},
        {"2", 29, true, CountOutcome::Ok, 2},
        {"29", 29, true, CountOutcome::Ok, 29},
        {"30", 29, true, CountOutcome::OutOfRange, 0},
        {"28", 27, true, CountOutcome::OutOfRange, 0},
        {"7", 6, false, CountOutcome::OutOfRange, 0},
        {"6", 6, false, CountOutcome::Ok, 6},
        // The key filter lets these through; they are no count at all.
        {"-", 29, true, CountOutcome::NotANumber, 0},
        {"3-3", 29, true, CountOutcome::NotANumber, 0},
        {"40000", 29, true, CountOutcome::NotANumber, 0},
        {"40000", 6, false, CountOutcome::OutOfRange, 0},
        {"3000000000", 6, false, CountOutcome::NotANumber, 0},
    };
    for (const Case &c : cases) {
        const CountReading r = readCount(QString::fromLatin1(c.text), c.largest, c.sixteenBits);
        // Streaming the text names the failing row in the report, since all rows run in one test.
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
    }
}

// An even count n becomes n + 1 with aggiunto set, and the added point sits at row n, just after
// the user's rows 0..n-1. An odd count is kept with aggiunto false and row -1. For example, 28
// becomes 29 with the extra point at row 28.
TEST(PointsMath, EvenCountsGetTheExtrapolatedPoint)
{
    struct Case {
        int n;
        int16_t numPunti;
        bool aggiunto;
        int row;
    } cases[] = {{2, 3, true, 2},    {3, 3, false, -1},   {4, 5, true, 4},    {5, 5, false, -1},
                 {26, 27, true, 26}, {27, 27, false, -1}, {28, 29, true, 28}, {29, 29, false, -1}};
    for (const Case &c : cases) {
        const SensorCount s = sensorCount(c.n);
        EXPECT_EQ(s.numPunti, c.numPunti) << c.n;
        EXPECT_EQ(s.aggiunto, c.aggiunto) << c.n;
        EXPECT_EQ(s.extrapolatedRow, c.row) << c.n;
    }
}

TEST(PointsMath, ExtrapolationGoesOnByAFortiethOfTheSpan)
{
    // extrapolate(a, b) returns b + (b - a) / 40, so it continues the direction of the last step.
    // With 0 and 100 it gives 100 + 2.5 = 102.5; with 100 and 50 it gives 50 - 1.25 = 48.75; equal
    // inputs come back unchanged.
    EXPECT_DOUBLE_EQ(extrapolate(0, 100), 102.5);
    EXPECT_DOUBLE_EQ(extrapolate(0, 4), 4.1);
    EXPECT_DOUBLE_EQ(extrapolate(100, 50), 48.75);
    EXPECT_DOUBLE_EQ(extrapolate(0, 2), 2.05);
    EXPECT_DOUBLE_EQ(extrapolate(-10, -10), -10);
}

// Owns two 30-entry value arrays and the stored counts. view() hands out pointers to this object's
// arrays, so a Tables must outlive its view, as it does within each call below.
struct Tables {
    std::array<float, 30> fisico{}, ingresso{};
    int16_t numPunti = 0;
    bool aggiunto = false;
    int16_t giunto = 0;
    StoredTables view() const { return {&fisico, &ingresso, numPunti, aggiunto, giunto}; }
};

// opening() turns stored tables into the dialog's starting counts. userCount is numPunti less one
// when aggiunto is set, and the sensor count is rebuilt from userCount, so an even count without
// the flag still gets an appended point. When the values are empty, both counts fall back to 2
// whatever is stored.
TEST(PointsMath, OpeningStates)
{
    struct Case {
        const char *name;
        Tables t;
        int largest;
        bool empty;
        int userCount, junctionCount;
        int16_t numPunti;
        bool aggiunto;
    };
    Tables none;
    Tables zeroSum;
    // The rows cancel out (-10 + 10 and -1 + 1), so the values sum to zero although the table
    // holds data; this still counts as a table.
    zeroSum.fisico[0] = -10, zeroSum.ingresso[0] = -1, zeroSum.fisico[1] = 10, zeroSum.ingresso[1] = 1;
    zeroSum.numPunti = 3, zeroSum.aggiunto = true, zeroSum.giunto = 3;
    Tables appended;
    for (int i = 0; i < 5; ++i)
        appended.fisico[i] = float(i * 10), appended.ingresso[i] = float(i);
    appended.numPunti = 5, appended.aggiunto = true, appended.giunto = 4;
    Tables evenNoFlag = appended;
    evenNoFlag.numPunti = 4, evenNoFlag.aggiunto = false;
    Tables zeroedByKind; // a kind change zeroes the values and leaves the counts
    zeroedByKind.numPunti = 5, zeroedByKind.giunto = 4;
    Tables tooMany = appended;
    // 29 points exceeds a largest of 27 and junction count 9 exceeds 6, so both are cut back: to
    // 27 and 6 with largest 27, and to 29 and 6 with largest 29. The odd results need no appended
    // point.
    tooMany.numPunti = 29, tooMany.aggiunto = false, tooMany.giunto = 9;
    Tables noJunction = appended;
    // A junction count of 0 falls back to 2 while the sensor table opens as stored.
    noJunction.giunto = 0;

    const Case cases[] = {
        {"empty", none, 27, true, 2, 2, 3, true},
        {"zero sum is a table", zeroSum, 27, false, 2, 3, 3, true},
        {"appended point", appended, 27, false, 4, 4, 5, true},
        {"even count without the flag", evenNoFlag, 27, false, 4, 4, 5, true},
        {"values zeroed", zeroedByKind, 27, true, 2, 2, 3, true},
        {"counts past the pages", tooMany, 27, false, 27, 6, 27, false},
        {"counts past the pages, class 9", tooMany, 29, false, 29, 6, 29, false},
        {"no junction count", noJunction, 29, false, 4, 2, 5, true},
    };
    for (const Case &c : cases) {
        const Opening o = opening(c.t.view(), c.largest);
        EXPECT_EQ(o.empty, c.empty) << c.name;
        EXPECT_EQ(o.userCount, c.userCount) << c.name;
        EXPECT_EQ(o.junctionCount, c.junctionCount) << c.name;
        EXPECT_EQ(o.sensor.numPunti, c.numPunti) << c.name;
        EXPECT_EQ(o.sensor.aggiunto, c.aggiunto) << c.name;
    }
}

QStringList cells(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Builds the Failure a check is expected to return. withLargest is set exactly for message 170,
// the count-out-of-range case.
Failure fail(int message, Field field, int row, bool junction = false)
{
    Failure f;
    f.message = message;
    f.field = field;
    f.row = row;
    f.junctionPage = junction;
    f.withLargest = message == 170;
    return f;
}

// verificaPunti checks the count text first against a largest of 27, then the first count volt
// cells in order. A count that is no number gives 169 on In_fisico row 0; one out of range gives
// 170 on nPunti. A cell that is empty, no number or past a float's range gives 169 at its own row.
// Cells that do not strictly increase give 171 at the first of the pair, so 4 and 4 at rows 1 and
// 2 report row 1.
TEST(PointsMath, SensorCheck)
{
    struct Case {
        const char *name;
        const char *count;
        QStringList volt;
        std::optional<Failure> result;
    };
    const Case cases[] = {
        {"increasing", "3", cells({"0", "4", "5"}), std::nullopt},
        {"only the user's rows count", "2", cells({"0", "4", "1"}), std::nullopt},
        {"count 1", "1", cells({"0", "4"}), fail(170, Field::nPunti, 0)},
        {"count 0", "0", cells({}), fail(170, Field::nPunti, 0)},
        {"count past the pages", "28", cells({}), fail(170, Field::nPunti, 0)},
        {"count no number", "-", cells({"0", "4"}), fail(169, Field::In_fisico, 0)},
        {"equal values", "3", cells({"0", "4", "4"}), fail(171, Field::In_Volt, 1)},
        {"decreasing", "2", cells({"4", "2"}), fail(171, Field::In_Volt, 0)},
        {"empty cell", "3", cells({"0", "", "5"}), fail(169, Field::In_Volt, 1)},
        {"letters first", "2", cells({"x", "1"}), fail(169, Field::In_Volt, 0)},
        {"past single range", "2", cells({"0", "1e39"}), fail(169, Field::In_Volt, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verificaPunti(QString::fromLatin1(c.count), c.volt, 27), c.result) << c.name;
}

// checkPhysicalPoints reads the first n physical cells as floats and reports 169 at the first that
// fails. For an even n it also works out the appended point: -3e38 and 3.4e38 extrapolate to
// 3.4e38 + 6.4e38 / 40 = 3.56e38, past the float maximum of about 3.4e38, so row 1 fails.
TEST(PointsMath, PhysicalCellsMustBeStorable)
{
    const QStringList volt = cells({"0", "1", "2", "3"});
    EXPECT_EQ(checkPhysicalPoints(cells({"100", "50", "0"}), volt, 3), std::nullopt);
    EXPECT_EQ(checkPhysicalPoints(cells({"100", "abc", "0"}), volt, 3), fail(169, Field::In_fisico, 1));
    EXPECT_EQ(checkPhysicalPoints(cells({"100", "50", ""}), volt, 3), fail(169, Field::In_fisico, 2));
    EXPECT_EQ(checkPhysicalPoints(cells({"1e39", "50"}), volt, 2), fail(169, Field::In_fisico, 0));
    // Rows past the count are not read.
    EXPECT_EQ(checkPhysicalPoints(cells({"1", "2", "x"}), volt, 2), std::nullopt);
    // The appended point would pass what a single holds.
    EXPECT_EQ(checkPhysicalPoints(cells({"-3e38", "3.4e38"}), volt, 2), fail(169, Field::In_fisico, 1));
    // With n = 3 the count is odd, so no point is appended and the same large values pass.
    EXPECT_EQ(checkPhysicalPoints(cells({"-3e38", "3.4e38", "3.4e38"}), volt, 3), std::nullopt);
}

// verificaGiunto checks the first m temperature cells, then the first m millivolt cells, and every
// failure carries the junction page flag. Temperatures must lie within -20..70 °C, or -4..158 °F
// when fahrenheit is set, both ends included; otherwise the result is 152. So 80 fails in °C but
// passes in °F.
TEST(PointsMath, JunctionCheck)
{
    struct Case {
        const char *name;
        QStringList temp, mv;
        int m;
        bool fahrenheit;
        std::optional<Failure> result;
    };
    // These three millivolt cells rise, so in the cases that use them only the temperatures can
    // fail.
    const QStringList mv3 = cells({"0", "1", "2"});
    // When both columns hold equal values the temperature column is reported, which shows
    // temperatures are checked before millivolts.
    const Case cases[] = {
        {"within limits", cells({"-20", "25", "70"}), mv3, 3, false, std::nullopt},
        {"80 in C", cells({"0", "25", "80"}), mv3, 3, false, fail(152, Field::In_fisicoG, 2, true)},
        {"80 in F", cells({"0", "25", "80"}), mv3, 3, true, std::nullopt},
        {"F limits", cells({"-4", "158"}), mv3, 2, true, std::nullopt},
        {"past F limit", cells({"-4", "159"}), mv3, 2, true, fail(152, Field::In_fisicoG, 1, true)},
        {"first below", cells({"-21", "0"}), mv3, 2, false, fail(152, Field::In_fisicoG, 0, true)},
        {"equal temperatures", cells({"25", "25"}), mv3, 2, false, fail(171, Field::In_fisicoG, 0, true)},
        {"empty temperature", cells({"0", "10", ""}), mv3, 3, false, fail(169, Field::In_fisicoG, 2, true)},
        {"rows past the count", cells({"0", "10", "x"}), mv3, 2, false, std::nullopt},
        {"equal millivolts", cells({"0", "10"}), cells({"1", "1"}), 2, false, fail(171, Field::In_VoltG, 0, true)},
        {"millivolts no number", cells({"0", "10"}), cells({"1", "y"}), 2, false, fail(169, Field::In_VoltG, 1, true)},
        {"temperatures first", cells({"0", "0"}), cells({"1", "1"}), 2, false, fail(171, Field::In_fisicoG, 0, true)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verificaGiunto(c.temp, c.mv, c.m, c.fahrenheit), c.result) << c.name;
}

} // namespace
