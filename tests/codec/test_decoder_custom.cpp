/*
 * Tests the decoder's custom-table path from both ends: the plan of memory byte runs that
 * Custom_Table_Reads asks for, the checks on the four table addresses, and the conversion of the
 * stored tables back into sensor and junction points by Decodifica_Pgm. Each conversion test
 * builds a memory image from an ImageSpec with ImageBuilder, turns it into a DecoderInput seeded
 * by Base, decodes it, and compares the points with the spec's. Base fills the previous tables
 * with -777, so any entry the decoder did not write still shows that mark. A last randomized test
 * decodes thousands of random images, each from a snapshot that holds only the planned bytes, and
 * checks that every failure comes back as error text and that the whole memory gives the same
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "codec/decoder.h"
#include "codec/number_text.h"
#include "decoder_image.h"
#include "decoder_support.h"

namespace codec {
namespace {

using testing::Image;
using testing::ImageBuilder;
using testing::ImageSpec;
using testing::Input;
using testing::Point;
using testing::Res;

// Narrows each argument to int16 for the identity fields. Class defaults to 9 and model to 0, so
// Identity(4) is a family-4, class-9 device.
DeviceIdentity Identity(int family, int classe = 9, int model = 0)
{
    DeviceIdentity id;
    id.Famiglia_Disp = static_cast<std::int16_t>(family);
    id.Classe_Disp = static_cast<std::int16_t>(classe);
    id.Modello_Disp = static_cast<std::int16_t>(model);
    return id;
}

// ---- Which bytes the custom-table read fetches ---------------------------------------------

TEST(CustomTableReads, LargestClassNineTablesInReadOrder)
{
    // 28 segments and 5 junction segments.
    const CustomTableReads plan = Custom_Table_Reads(Identity(4), input_code::TcK, 58, 76, 121, 208, 2);
    // ASSERT rather than EXPECT, so the run comparison never runs on a refused plan; the fault
    // text is printed when it fails.
    ASSERT_TRUE(plan.valid) << plan.fault;
    // Runs are {start, count}. The first covers the four address bytes 1..4. Then come the even
    // half 16..A1, the odd half A2..A3, the output table A3..A4, the junction table A1..A2, and a
    // second junction run at A4 of the same length. After those come the fixed-address runs. The
    // sizes fit three-byte entries: 42/3 = 14 even plus 45/3 = 15 odd gives 29 sensor points, 87/3
    // = 29 output entries, and 18/3 = 6 junction entries.
    const std::vector<ByteRun> expected = {{1, 4},    {16, 42}, {76, 45}, {121, 87}, {58, 18},
                                           {208, 18}, {6, 2},   {250, 2}, {254, 2},  {5, 1},
                                           {237, 6},  {252, 1}, {249, 1}, {253, 1},  {245, 3}};
    EXPECT_EQ(plan.reads, expected);
}

TEST(CustomTableReads, CalibrationBytesByFamilyAndKind)
{
    // Copies the runs from index `from` to the end. The callers pass 9 to skip the table runs and
    // the fixed runs that come before the family-dependent ones.
    auto tail = [](const CustomTableReads &p, std::size_t from) {
        return std::vector<ByteRun>(p.reads.begin() + static_cast<std::ptrdiff_t>(from), p.reads.end());
    };
    // 16..19 even, 19..28 junction, 28..34 odd, 34..43 output: the smallest layout.
    const auto rtd = Custom_Table_Reads(Identity(1), input_code::Pt100, 19, 28, 34, 43, 0);
    ASSERT_TRUE(rtd.valid);
    EXPECT_EQ(tail(rtd, 9), (std::vector<ByteRun>{{5, 1}, {237, 6}, {248, 2}, {252, 2}, {243, 2}, {233, 2}}));
    // The last argument is the output code. It changes which calibration runs follow the two
    // common ones.
    const auto current = Custom_Table_Reads(Identity(4), input_code::Current, 19, 28, 34, 43, 1);
    EXPECT_EQ(tail(current, 9),
              (std::vector<ByteRun>{{5, 1}, {237, 6}, {229, 1}, {228, 1}, {230, 1}, {235, 2}, {239, 4}}));
    // Family 3's current takes the shunt's counts too; output code 0 has its own bytes.
    const auto f3 = Custom_Table_Reads(Identity(3), input_code::Current, 19, 28, 34, 43, 0);
    EXPECT_EQ(tail(f3, 9), (std::vector<ByteRun>{{5, 1}, {237, 6}, {232, 1}, {231, 1}, {248, 1}, {235, 2}, {239, 4}}));
    // Family 2 has no current input: nothing to convert with.
    const auto f2 = Custom_Table_Reads(Identity(2), input_code::Current, 19, 28, 34, 43, 0);
    // Only the two two-byte runs that Pt100 also reads follow the common runs, and none of the
    // current-specific runs.
    EXPECT_EQ(tail(f2, 9), (std::vector<ByteRun>{{5, 1}, {237, 6}, {248, 2}, {252, 2}}));
    // No calibration set (family 4, output code 3) and an unknown family read nothing more.
    const auto none = Custom_Table_Reads(Identity(4), input_code::Voltage, 19, 28, 34, 43, 3);
    EXPECT_EQ(tail(none, 9), (std::vector<ByteRun>{{5, 1}, {237, 6}}));
    // A family outside the known ones gets only the nine table and fixed runs, without even the
    // two runs that every known family adds.
    const auto unknown = Custom_Table_Reads(Identity(7), input_code::Pot1, 19, 28, 34, 43, 0);
    EXPECT_EQ(unknown.reads.size(), 9u);
    // Never configured: read as Pt100.
    const auto blank = Custom_Table_Reads(Identity(1), input_code::NotConfigured, 19, 28, 34, 43, 0);
    // The whole plan, not just its tail, equals the Pt100 plan for the same layout.
    EXPECT_EQ(blank.reads, rtd.reads);
}

// One address-check row: device class, the four table addresses (end of the even half, end of the
// junction table, end of the odd half, end of the output table), whether the plan should be
// accepted, and a label for failure output.
struct PointerCase {
    int classe;
    int A1, A2, A3, A4;
    bool valid;
    const char *what;
};

TEST(CustomTableReads, TableAddressesAreCheckedBeforeUse)
{
    // The limits follow from the numbers. In class 9 the 18-byte second junction run starting at
    // 208 ends at byte 225; in class 10, starting at 196, it ends at 213. The "31 sensor points"
    // row has 45/3 + 48/3 = 31 entries, one more than the accepted largest of 29. "8 junction
    // points" has (43 - 19)/3 = 8 entries. All-16 addresses give zero-length tables and are
    // accepted.
    const PointerCase cases[] = {
        {9, 58, 76, 121, 208, true, "largest class-9 tables, ending at 225"},
        {10, 55, 73, 115, 196, true, "largest class-10 tables, ending at 213"},
        {9, 16, 16, 16, 16, true, "empty tables"},
        {9, 15, 28, 34, 43, false, "first table below 16"},
        {9, 28, 19, 34, 43, false, "addresses out of order"},
        {9, 34, 28, 34, 43, false, "addresses out of order"},
        {9, 20, 28, 34, 43, false, "even half not whole entries"},
        {9, 19, 27, 34, 43, false, "junction table not whole entries"},
        {9, 19, 28, 34, 44, false, "output table not whole entries"},
        {9, 61, 64, 112, 205, false, "31 sensor points"},
        {9, 16, 16, 16, 109, false, "31 output points"},
        {9, 19, 43, 49, 58, false, "8 junction points"},
        {10, 58, 76, 121, 208, false, "runs into the class-10 area"},
        {9, 58, 79, 124, 211, false, "junction table reaches 226"},
        {9, 255, 255, 255, 255, false, "erased memory"},
    };
    // Family, input kind (TcK) and output code 2 stay fixed, so only the class and the addresses
    // decide each outcome.
    for (const auto &c : cases) {
        const auto plan = Custom_Table_Reads(Identity(4, c.classe), input_code::TcK, static_cast<std::uint8_t>(c.A1),
                                             static_cast<std::uint8_t>(c.A2), static_cast<std::uint8_t>(c.A3),
                                             static_cast<std::uint8_t>(c.A4), 2);
        EXPECT_EQ(plan.valid, c.valid) << c.what;
        // The fault text is non-empty exactly when the plan is refused, so callers can test either
        // one.
        EXPECT_EQ(plan.fault.empty(), c.valid) << c.what;
        if (!c.valid) {
            // A refused plan fetches nothing, not even the fixed calibration runs.
            EXPECT_TRUE(plan.reads.empty()) << c.what;
        }
    }
}

// ---- Converting the tables -------------------------------------------------------------------

// Points on a line from (p0, e0) with steps (dp, de).
std::vector<Point> Line(int n, double p0, double dp, double e0, double de)
{
    // An arithmetic progression on both columns; for example Line(3, 0, 50, 1, 10) gives (0, 1),
    // (50, 11), (100, 21).
    std::vector<Point> v;
    for (int i = 0; i < n; ++i)
        v.push_back({p0 + i * dp, e0 + i * de});
    return v;
}

// Starts from the testing Input for the family, then marks every previous table entry so that the
// assertions can tell written entries from untouched ones.
DecoderInput Base(const ImageSpec &s)
{
    DecoderInput in = Input(s.id.Famiglia_Disp);
    // Marks in the previous tables show what the decoder left alone.
    for (auto &v : in.current.points.fisico)
        v = -777;
    for (auto &v : in.current.points.ingresso)
        v = -777;
    for (auto &v : in.current.points.giuntoFisico)
        v = -777;
    for (auto &v : in.current.points.giuntoIngresso)
        v = -777;
    // The count and the appended flag are set as marks too: the conversion must clear appended and
    // set the count to the number of points it read.
    in.current.points.count = 3;
    in.current.points.appended = true;
    return in;
}

// One conversion case: device family and output code, input kind, sensor code, range ends, the
// stored points, and per-column tolerances of one step in each pattern's last decimal.
struct RoundTrip {
    const char *what;
    int family;
    int outCode;
    std::int16_t code;
    int codiceSensore;
    double rmin, rmax;
    std::vector<Point> points;
    double physStep, elecStep; // the patterns' last decimal
};

TEST(CustomTables, RoundTripForEveryConvertedKind)
{
    // The cases cover every input kind with a conversion, in each family that has it. The sensor
    // codes choose the scales named in the labels, such as 20 or 400 for Pt1000 and voltage, and
    // the whole-number patterns for wide voltage.
    const RoundTrip cases[] = {
        {"thermocouple, family 4", 4, 2, input_code::TcK, 1, 0, 100, Line(9, 0, 12.5, 0.1, 0.5), 0.1, 0.1},
        {"thermocouple, family 1", 1, 0, input_code::TcJ, 7, -50, 50, Line(5, -50, 25, -2.3, 1.1), 0.1, 0.1},
        {"thermocouple, family 3", 3, 1, input_code::TcT, 7, 0, 200, Line(7, 0, 33.3, 0, 1.5), 0.1, 0.1},
        {"Pt100, scale 20", 4, 2, input_code::Pt100, 2, 0, 100, Line(5, 0, 25, 100, 9.7), 0.1, 0.01},
        {"Pt1000, scale 400", 4, 2, input_code::Pt1000, 130, -50, 150, Line(3, -50, 100, 803.1, 400), 0.1, 0.1},
        {"resistance, scale 20", 1, 0, input_code::Resistance, 3, 0, 150, Line(3, 0, 75, 10.5, 60.3), 0.1, 0.01},
        {"voltage, scale 20", 4, 2, input_code::Voltage, 7, 0, 60, Line(5, 0, 15, 0.5, 14.2), 0.1, 0.1},
        {"voltage, scale 400", 4, 2, input_code::Voltage, 135, 0, 800, Line(3, 0, 400, 10.4, 390.2), 0.1, 0.1},
        {"voltage, whole points", 4, 2, input_code::Voltage, 8, 0, 1000, Line(3, 0, 500, 12, 480), 0.1, 1},
        {"voltage, wide whole", 4, 2, input_code::Voltage, 137, 0, 10000, Line(3, 0, 5000, 100, 4900), 1, 1},
        {"current, family 4", 4, 2, input_code::Current, 138, 0, 100, Line(5, 0, 25, 4.1, 3.9), 0.1, 0.001},
        {"current, family 1", 1, 0, input_code::Current, 138, 0, 100, Line(3, 0, 50, 0.25, 9.5), 0.1, 0.001},
        {"current, family 3", 3, 1, input_code::Current, 138, 4, 20, Line(3, 4, 8, 4, 8), 0.1, 0.001},
        {"potentiometer", 4, 2, input_code::Pot1, 5, 0, 100, Line(3, 0, 50, 10.2, 40.1), 0.1, 0.1},
    };
    for (const auto &c : cases) {
        ImageSpec s;
        s.id = Identity(c.family);
        s.code = c.code;
        s.outCode = c.outCode;
        s.codiceSensore = c.codiceSensore;
        s.rmin = c.rmin;
        s.rmax = c.rmax;
        s.points = c.points;
        // The same two-point junction table for every case keeps the junction layout constant, so
        // only the sensor tables differ between cases.
        s.junction = Line(2, 10, 20, 0.4, 0.8);
        const ImageBuilder b(s);
        const Image img = b.build();
        DecoderInput in = b.input(img, Base(s));
        // Range_Letto0 takes the upper end and Range_Letto1 the lower, matching the read-back's
        // order.
        in.Range_Letto0 = c.rmax;
        in.Range_Letto1 = c.rmin;
        // A custom potentiometer shows its read ends as they are, not in percent.
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        // All three flags must hold: the custom path was chosen, the planned bytes were read, and
        // the tables were converted.
        ASSERT_TRUE(r.customPath && r.customTablesRead && r.tablesConverted) << c.what;
        const auto &p = r.config.points;
        ASSERT_EQ(p.count, static_cast<int>(c.points.size())) << c.what;
        EXPECT_FALSE(p.appended);
        EXPECT_TRUE(r.config.Custom);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(p.fisico[i], c.points[i].fisico, c.physStep) << c.what << " point " << i;
            EXPECT_NEAR(p.ingresso[i], c.points[i].ingresso, c.elecStep) << c.what << " point " << i;
        }
        // Index n is the first slot past the converted points; it must keep Base's mark.
        EXPECT_EQ(p.fisico[c.points.size()], -777) << c.what; // beyond n: as it was
        // Pt100 must report the 0.4 excitation current. Pt1000 and resistance are left unchecked,
        // and every other kind must report none.
        if (c.code == input_code::Pt100) {
            EXPECT_NEAR(*r.ipt100, 0.4, 1e-12);
        } else if (c.code != input_code::Pt1000 && c.code != input_code::Resistance) {
            EXPECT_FALSE(r.ipt100);
        }
    }
}

TEST(CustomTables, LargestTablesOfTwentyNineAndSixPoints)
{
    ImageSpec s;
    s.id = Identity(4);
    s.code = input_code::TcK;
    s.flags = kFlagCustom | kFlagCjcInterno;
    s.rmin = 0;
    s.rmax = 280;
    s.points = Line(29, 0, 10, 0, 0.4);
    s.junction = Line(6, -10, 12, -0.4, 0.5);
    const ImageBuilder b(s);
    const Image img = b.build();
    // The builder's layout for 29 and 6 points: D = 16 + 14·3 = 58, O = 58 + 6·3 = 76, T = 76 +
    // 15·3 = 121, J = 121 + 29·3 = 208. These are the same addresses as in the first plan test.
    ASSERT_EQ(img.layout.D, 58);
    ASSERT_EQ(img.layout.O, 76);
    ASSERT_EQ(img.layout.T, 121);
    ASSERT_EQ(img.layout.J, 208);
    const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.pointsRead, 29);
    EXPECT_EQ(r.junctionPointsRead, 6);
    EXPECT_EQ(r.config.points.count, 29);
    EXPECT_EQ(r.config.points.giuntoCount, 6);
    // Point 1 from the odd half, point 2 from the even half, and so on.
    for (int i = 0; i < 29; ++i) {
        EXPECT_NEAR(r.config.points.fisico[static_cast<std::size_t>(i)], 10 * i, 0.1) << i;
        EXPECT_NEAR(r.config.points.ingresso[static_cast<std::size_t>(i)], 0.4 * i, 0.1) << i;
    }
    for (int j = 0; j < 6; ++j) {
        EXPECT_NEAR(r.config.points.giuntoFisico[static_cast<std::size_t>(j)], -10 + 12 * j, 0.1) << j;
        EXPECT_NEAR(r.config.points.giuntoIngresso[static_cast<std::size_t>(j)], -0.4 + 0.5 * j, 0.01) << j;
    }
    // The slot just after the six junction points must be untouched.
    EXPECT_EQ(r.config.points.giuntoFisico[6], -777);
}

TEST(CustomTables, HalfwayPt100PointAtPointFourMilliampereIsTwentyFiveOhm)
{
    ImageSpec s;
    s.id = Identity(4);
    s.code = input_code::Pt100;
    s.codiceSensore = 3;
    s.points = {{0, 0}, {50, 25}, {100, 40}};
    s.junction = {{0, 0}};
    const ImageBuilder b(s);
    const Image img = b.build();
    // The middle point's converter value lies halfway between the two references.
    const double t = Decodifica_Float(img.bytes[17], img.bytes[16], img.bytes[18]);
    EXPECT_NEAR(t, (testing::Volts(400) + testing::Volts(480)) / 2, 1e-6);
    const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
    ASSERT_TRUE(r.ok) << r.error;
    // The midpoint value converts to exactly 25 ohm at float precision, not just close to it.
    EXPECT_FLOAT_EQ(r.config.points.ingresso[1], 25.f);
    EXPECT_NEAR(*r.ipt100, 0.4, 1e-12);
}

TEST(CustomTables, WholeVoltagePointsOnlyForAWideRange)
{
    // Both ranges store a middle point at 12.344 % of the span: 1234.4 on the wide range and
    // 123.44 on the narrow one.
    for (const double rmax : {10000.0, 1000.0}) {
        ImageSpec s;
        s.id = Identity(4);
        s.code = input_code::Voltage;
        s.codiceSensore = 137;
        s.rmax = rmax;
        s.points = {{0, 0}, {rmax * 0.12344, 1234}, {rmax, 9000}};
        s.junction = {{0, 0}};
        const ImageBuilder b(s);
        const Image img = b.build();
        const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
        ASSERT_TRUE(r.ok) << r.error;
        const double fisico = r.config.points.fisico[1];
        // Above 1600 the physical value is expected as a whole number; below it, as one decimal
        // (123.4). The electrical value 1234 comes back whole in both cases.
        if (rmax > 1600)
            EXPECT_EQ(fisico, std::round(fisico)) << fisico;
        else
            EXPECT_NEAR(fisico, 123.4, 0.05);
        EXPECT_EQ(r.config.points.ingresso[1], std::round(r.config.points.ingresso[1]));
    }
}

// One unit case: the flag bit for the window's unit, and the sensor and junction temperatures as
// they should appear in that unit.
struct UnitCase {
    const char *what;
    int unitFlag;
    std::vector<double> sensor, junction; // as the points window must show them
};

TEST(CustomTables, BothTablesComeBackInTheUnitTheWindowShows)
{
    // The same thermocouple tables, stored in degrees C, read with the window in either unit:
    // the run takes both columns of temperatures in the window's unit, so both must come back
    // in it; the junction's ends land on the points window's limits of that unit.
    const UnitCase cases[] = {
        {"degrees C", 0, {0, 50, 100}, {-20, 30, 70}},
        {"degrees F", kFlagFahrenheit, {32, 122, 212}, {-4, 86, 158}},
    };
    for (const auto &c : cases) {
        ImageSpec s;
        s.id = Identity(4);
        s.code = input_code::TcK;
        s.flags = kFlagCustom | kFlagCjcInterno | c.unitFlag;
        s.points = Line(3, 0, 50, 0, 2);
        s.junction = {{-20, -0.778}, {30, 1.203}, {70, 3.267}};
        const ImageBuilder b(s);
        const Image img = b.build();
        const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        ASSERT_TRUE(r.tablesConverted && r.exactPoints) << c.what;
        const PointTables &shown = r.config.points, &exact = *r.exactPoints;
        ASSERT_EQ(shown.giuntoCount, 3) << c.what;
        for (std::size_t i = 0; i < c.sensor.size(); ++i)
            EXPECT_NEAR(shown.fisico[i], c.sensor[i], 0.1) << c.what << " point " << i;
        for (std::size_t j = 0; j < c.junction.size(); ++j) {
            // Exact equality, because the shown junction ends must land on the window's limits in
            // that unit rather than near them.
            EXPECT_DOUBLE_EQ(shown.giuntoFisico[j], c.junction[j]) << c.what << " junction " << j;
            // The value behind the text, for an unchanged save, is in the same unit.
            EXPECT_NEAR(exact.giuntoFisico[j], c.junction[j], 0.1) << c.what << " junction " << j;
            // The electrical column of the junction table does not depend on the temperature unit.
            EXPECT_NEAR(shown.giuntoIngresso[j], s.junction[j].ingresso, 0.01) << c.what << " junction " << j;
        }
    }
}

// A table programmed with regulators lies over the output ends with their shifts (the zero at
// the lower output end, the span at the upper); the read-back hands the ends with the shifts
// taken off, and the regulators beside them. The points must come back where they were
// entered, in both directions: placed between the ends without the shifts they would move by
// half a percent of the span, the range's ends with them.
TEST(CustomTables, PointsOverRegulatedEndsComeBackAsEntered)
{
    for (const bool reverse : {false, true}) {
        // Labels the failures of each direction.
        SCOPED_TRACE(reverse ? "reverse" : "direct");
        ImageSpec s;
        s.id = Identity(4, 10);
        s.flags = kFlagCustom | (reverse ? kFlagReverse : 0);
        s.points = Line(5, 0, 25, 0, 1.0312);
        s.junction = Line(2, 10, 20, 0.4, 0.8);
        // Zero +0.5 %, span -0.8 % of the nominal 16 mA.
        const float low = 4 + 0.005f * 16, high = 20 - 0.008f * 16;
        s.P = reverse ? high : low;
        s.Q = reverse ? low : high;
        const ImageBuilder b(s);
        const Image img = b.build();
        DecoderInput in = b.input(img, Base(s));
        // The decoder gets the nominal ends and the regulator percentages separately, as the
        // read-back hands them over.
        in.Uscita_P_Corr = reverse ? 20 : 4;
        in.Uscita_Q_Corr = reverse ? 4 : 20;
        in.regZero = 0.5;
        in.regSpan = -0.8;
        in.current.mA4_20 = !reverse;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_TRUE(r.tablesConverted && r.exactPoints);
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            // The shown value may be off by half its last decimal; the exact value must be within
            // 0.02. Either tolerance is far below the 0.5 shift (half a percent of a 100 span)
            // that placing the points between the unshifted ends would cause.
            EXPECT_NEAR(r.config.points.fisico[i], s.points[i].fisico, 0.051) << "point " << i;
            EXPECT_NEAR(r.exactPoints->fisico[i], s.points[i].fisico, 0.02) << "point " << i;
        }
    }
}

// One last-point case: the range ends, the stored third point, and the point count expected after
// the decode.
struct LastPointCase {
    double rmin, rmax;
    double last;
    int count;
};

TEST(CustomTables, LastPointBeyondTheUpperEndIsDropped)
{
    // The cases fit a margin of 1 % of |rmax|. With 0..100 the limit is 101, so 101.5 is dropped
    // and 100.9 kept. With an upper end of -10 the limit is -9.9, so -9.8 is dropped. With an
    // upper end of 0 the margin is 0, so 0.5 is dropped.
    const LastPointCase cases[] = {
        {0, 100, 101.5, 2},  {0, 100, 100.9, 3},
        {-50, -10, -10, 3}, // 1 % of |rmax| above a negative end: a real point stays
        {-50, -10, -9.8, 2}, {-100, 0, 0.5, 2},
    };
    for (const auto &c : cases) {
        ImageSpec s;
        s.id = Identity(4);
        s.code = input_code::TcK;
        s.rmin = c.rmin;
        s.rmax = c.rmax;
        s.points = {{c.rmin, 0}, {(c.rmin + c.rmax) / 2, 1}, {c.last, 2}};
        s.junction = {{0, 0}};
        const ImageBuilder b(s);
        const Image img = b.build();
        const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.config.points.count, c.count) << c.rmax << " last " << c.last;
        // Even when the count excludes it, the dropped point's value is still written at index 2.
        EXPECT_NEAR(r.config.points.fisico[2], c.last, 0.1);
    }
}

// The flags' appended-point bit: the last point is the one the run extrapolated after an even
// user table. It comes back as that, beyond the upper end or not, so the window builds the
// same table again.
TEST(CustomTables, AppendedPointComesBackAsAppended)
{
    // Four user points 0..750 and the run's fifth at 750 + 750 / 40; then one whose fifth
    // lies within 1 % of the end.
    const struct {
        double last;
    } cases[] = {{768.75}, {755}};
    for (const auto &c : cases) {
        ImageSpec s;
        s.id = Identity(4);
        s.code = input_code::TcK;
        s.flags = kFlagCustom | kFlagCjcInterno | kFlagPuntoAggiunto;
        s.rmin = 0;
        s.rmax = 750;
        // 768.75 = 750 + 750/40. 755 lies inside 1 % of 750 (757.5), so the appended flag, not the
        // range check, must decide that it is kept as appended.
        s.points = {{0, 0}, {250, 10.2}, {500, 20.6}, {750, 31.2}, {c.last, 31.98}};
        s.junction = {{-20, -0.778}, {70, 3.267}};
        const ImageBuilder b(s);
        const Image img = b.build();
        const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_TRUE(r.tablesConverted);
        EXPECT_EQ(r.config.points.count, 5) << c.last;
        EXPECT_TRUE(r.config.points.appended) << c.last;
        EXPECT_NEAR(r.config.points.fisico[4], c.last, 0.1);
        EXPECT_NEAR(r.config.points.ingresso[4], 31.98, 0.1);
    }
}

// An external junction has no junction tables written: their bytes are erased memory. The
// sensor points come back, the junction tables stay as the window held them.
TEST(CustomTables, ExternalJunctionLeavesTheUnwrittenJunctionTablesAlone)
{
    for (const int points : {3, 5}) {
        ImageSpec s;
        s.id = Identity(4);
        s.code = input_code::TcK;
        s.flags = kFlagCustom; // no internal junction
        s.rmin = 0;
        s.rmax = 1000;
        // The points are evenly spaced from 0 to 1000 and from 0 to 41.276, so the last point is
        // (1000, 41.276) for both counts.
        s.points = Line(points, 0, 1000.0 / (points - 1), 0, 41.276 / (points - 1));
        s.junction = Line(6, -20, 18, -0.778, 0.8); // the layout the run leaves for it
        const ImageBuilder b(s);
        Image img = b.build();
        // Erases the first junction run D..O, then the second run of the same length at J, leaving
        // the sensor and output tables intact.
        for (int a = img.layout.D; a < img.layout.O; ++a)
            img.bytes[static_cast<std::size_t>(a)] = 0xFF;
        for (int a = img.layout.J; a < img.layout.J + (img.layout.O - img.layout.D); ++a)
            img.bytes[static_cast<std::size_t>(a)] = 0xFF;
        const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
        ASSERT_TRUE(r.ok) << points << ": " << r.error;
        ASSERT_TRUE(r.tablesConverted) << points;
        EXPECT_EQ(r.config.points.count, points);
        EXPECT_NEAR(r.config.points.fisico[static_cast<std::size_t>(points - 1)], 1000, 0.1);
        // 41.276 rounds to 41.3 at one decimal; the tolerance allows for that rounding.
        EXPECT_NEAR(r.config.points.ingresso[static_cast<std::size_t>(points - 1)], 41.3, 0.06);
        for (std::size_t j = 0; j < 6; ++j) {
            EXPECT_EQ(r.config.points.giuntoFisico[j], -777) << j;
            EXPECT_EQ(r.config.points.giuntoIngresso[j], -777) << j;
        }
    }
}

// A three-point table (0, 1), (50, 11), (100, 21) and a two-point junction. Current inputs take
// sensor code 138 and all others 3; the output code defaults to 2.
ImageSpec Simple(int family, std::int16_t code, int outCode = 2)
{
    ImageSpec s;
    s.id = Identity(family);
    s.code = code;
    s.outCode = outCode;
    s.codiceSensore = code == input_code::Current ? 138 : 3;
    s.points = Line(3, 0, 50, 1, 10);
    s.junction = Line(2, 0, 10, 0, 1);
    return s;
}

TEST(CustomTables, TheEditorsCustomChoiceAloneReadsTheTables)
{
    ImageSpec s = Simple(4, input_code::Pt100);
    // A flags byte of 1 has a bit set but not the custom bit, so the flags alone do not route the
    // image to the custom path.
    s.flags = 1; // no custom bit in the flags byte
    const ImageBuilder b(s);
    const Image img = b.build();
    DecoderInput in = b.input(img, Base(s));
    DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.customPath);
    EXPECT_FALSE(r.config.Custom);
    // Off the custom path the points are the input's, marks included.
    EXPECT_EQ(r.config.points, in.current.points);

    // The same image, now with the editor's custom choice set, must take the custom path.
    in.Ingresso_Custom = true;
    r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.customPath);
    EXPECT_TRUE(r.tablesConverted);
    // 21 is the third point's electrical value from Simple's progression.
    EXPECT_NEAR(r.config.points.ingresso[2], 21, 0.01);
    EXPECT_EQ(r.lines[0], "RTD (Custom) PT100");
}

TEST(CustomTables, FamilyTwoCurrentHasNoConversion)
{
    // Output code 0 for family 2.
    const ImageSpec s = Simple(2, input_code::Current, 0);
    const ImageBuilder b(s);
    const Image img = b.build();
    const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.tablesConverted);
    EXPECT_EQ(r.config.points.count, 3); // the count is set all the same
    EXPECT_FALSE(r.config.points.appended);
    EXPECT_EQ(r.config.points.fisico[0], -777);
    EXPECT_EQ(r.config.points.ingresso[0], -777);
}

// Divisions whose divisor is 0 leave the tables as they were, instead of ending the decode.
TEST(CustomTables, ZeroDivisorsKeepThePreviousTables)
{
    // spoil changes the built image before the decode, so that one divisor of the conversion
    // becomes zero or the case has no calibration set.
    struct Case {
        const char *what;
        ImageSpec spec;
        std::function<void(Image &)> spoil;
    };
    // Writes a 16-bit word low byte first.
    auto word = [](Image &img, int a, int v) {
        img.bytes[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(v & 0xFF);
        img.bytes[static_cast<std::size_t>(a + 1)] = static_cast<std::uint8_t>(v >> 8);
    };
    const Case cases[] = {
        {"no calibration set (family 4, output code 0)", Simple(4, input_code::TcK, 0), [](Image &) {}},
        {"no calibration set (family 4, output code 3)", Simple(4, input_code::Pt100, 3), [](Image &) {}},
        {"20 mV count equals zero count", Simple(4, input_code::TcK),
         [&](Image &img) { word(img, kAddrN20, 400 * 16); }},
        {"equal output calibration points (C2 = C3)", Simple(1, input_code::TcK),
         [&](Image &img) { word(img, kAddrOutputCalSecond, 4000); }},
        {"excitation current 0", Simple(4, input_code::Pt100), [&](Image &img) { word(img, kAddrNipt100, 400 * 16); }},
        {"shunt 0", Simple(4, input_code::Current), [&](Image &img) { word(img, kAddrNR50, 3800); }},
        {"high range references equal", Simple(4, input_code::Current),
         [&](Image &img) { word(img, kAddrNA600, 380 * 16); }},
        {"unknown family", Simple(6, input_code::Pot1), [](Image &) {}},
    };
    for (const auto &c : cases) {
        const ImageBuilder b(c.spec);
        Image img = b.build();
        c.spoil(img);
        DecoderInput in = b.input(img, Base(c.spec));
        // Forces the custom path whatever the flags byte says, so every case reaches the
        // conversion step.
        in.Ingresso_Custom = true;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.customPath) << c.what;
        // Each case still decodes, but the tables stay as Base marked them.
        EXPECT_FALSE(r.tablesConverted) << c.what;
        EXPECT_EQ(r.config.points.fisico[0], -777) << c.what;
        EXPECT_EQ(r.config.points.ingresso[0], -777) << c.what;
        EXPECT_EQ(r.config.points.giuntoFisico[0], -777) << c.what;
    }
}

TEST(CustomTables, ACalibrationWordThatDoesNotFitIsADecodeFailure)
{
    const ImageSpec s = Simple(4, input_code::TcK);
    const ImageBuilder b(s);
    Image img = b.build();
    // Setting the top bit of the word's high byte gives a value that does not fit; the decode must
    // fail, and its error must mention 254.
    img.bytes[kAddrN0 + 1] = 0x80;
    const DecodeResult r = Decodifica_Pgm(b.input(img, Base(s)));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("254"), std::string::npos) << r.error;
}

TEST(CustomTables, RefusedTableAddressesLeaveTheTablesAlone)
{
    ImageSpec s = Simple(4, input_code::TcK);
    const ImageBuilder b(s);
    Image img = b.build();
    // Byte 3 holds the third table address; 250 lies past every table, so the plan is refused.
    img.bytes[3] = 250; // Tabella_Uscita past every table
    DecoderInput in = b.input(img, Base(s));
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.customPath);
    EXPECT_TRUE(r.config.Custom);
    // The path and the Custom setting hold, but no table bytes were read and the fault text
    // explains why; the points stay the input's.
    EXPECT_FALSE(r.customTablesRead);
    EXPECT_FALSE(r.customTablesFault.empty());
    EXPECT_EQ(r.config.points, in.current.points);
}

// One case: family, output code stored as byte 7, converter byte, the BreakDown value expected
// after the re-read, and the expected caption resource.
struct RederiveCase {
    int family;
    int c7;
    int c6;
    bool expected;
    int caption; // 0: the caption of the output section stays
};

TEST(CustomTables, SensorBreakReadAgainFromTheStoredConverterByte)
{
    // For family 4 with output 2 the break is set only when the byte is above 128, so 129 sets it
    // and 128 does not. With output 1 the sense is inverted: 100 sets it and 200 clears it.
    const RederiveCase cases[] = {
        {4, 2, 129, true, 175},  {4, 2, 128, false, 176}, // a strict comparison, not the bit
        {4, 1, 200, false, 176}, {4, 1, 100, true, 175},  {3, 1, 200, false, 176},
        {1, 0, 200, true, 0},    {4, 0, 200, false, 0},   {4, 3, 20, false, 0},
    };
    for (const auto &c : cases) {
        ImageSpec s = Simple(c.family, input_code::TcK, c.c7);
        s.confAdc = c.c6;
        const ImageBuilder b(s);
        const Image img = b.build();
        DecoderInput in = b.input(img, Base(s));
        // The output section sees a different byte (the language switch passes none).
        in.Conf_Adc.reset();
        in.current.BreakDown = false;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string what = std::to_string(c.family) + "/" + std::to_string(c.c7) + " " + std::to_string(c.c6);
        // Family 4 with output code 0 or 3 keeps the output section's value, so the case's
        // expected value does not apply.
        if (c.family == 4 && (c.c7 == 0 || c.c7 == 3)) {
            // Not changed again: the output section's value (break bit clear, other output).
            EXPECT_TRUE(r.config.BreakDown) << what;
            EXPECT_EQ(r.label9Caption, Res(175)) << what;
            continue;
        }
        EXPECT_EQ(r.config.BreakDown, c.expected) << what;
        if (c.caption)
            EXPECT_EQ(r.label9Caption, Res(c.caption)) << what;
        else
            EXPECT_EQ(r.label9Caption, Res(176)) << what; // family 1, clear bit: "Up"
        // The summary keeps the line of the output section.
        const bool before = c.family == 1 ? false : c.family == 3 ? true : c.c7 == 2 ? false : true;
        EXPECT_EQ(r.lines[6], Res(before ? 175 : 176)) << what;
    }
}

// ---- Random memory ---------------------------------------------------------------------------

TEST(DecoderRandom, RandomImagesNeverFaultUncaughtNorReadBeyondTheSnapshot)
{
    // A fixed seed gives the same images on every run, so a failing image index can be reproduced.
    std::mt19937 rng(20261215);
    auto byte = [&rng] { return static_cast<std::uint8_t>(rng() & 0xFF); };
    // Known input codes plus 0, 99 and 255, which fall outside them; a quarter of the inputs take
    // a fully random byte instead.
    const std::int16_t codes[] = {1, 2, 5, 8, 20, 21, 22, 23, 24, 31, 32, 33, 36, 46, 51, 56, 255, 0, 99};
    int custom = 0, read = 0, converted = 0, decoded = 0;
    for (int i = 0; i < 4000; ++i) {
        std::array<std::uint8_t, kEeramSize> image{};
        for (auto &b : image)
            b = byte();
        // Every other image gets plausible table addresses so the conversion runs.
        if (i % 2 == 0) {
            // An even number of sensor points from 0 to 26 and 0 to 5 junction points, so that
            // Table_Layout gives addresses the plan accepts.
            const int U = 2 * static_cast<int>(rng() % 14), G = static_cast<int>(rng() % 6);
            const TableLayout l = Table_Layout(U, G);
            image[1] = static_cast<std::uint8_t>(l.D);
            image[2] = static_cast<std::uint8_t>(l.O);
            image[3] = static_cast<std::uint8_t>(l.T);
            image[4] = static_cast<std::uint8_t>(l.J);
            // Clearing the top bit of these high bytes keeps the calibration words from failing
            // the way the 0x80 case does, so that half of these images reach the conversion.
            if (rng() % 2) { // calibration words that fit
                image[251] &= 0x7F;
                image[255] &= 0x7F;
                image[249] &= 0x7F;
                image[253] &= 0x7F;
            }
        }
        // Family 1..5, one of two values for the second argument, and class 9 or 10.
        DecoderInput in = Input(1 + static_cast<int>(rng() % 5), rng() % 2 ? 0 : 300, rng() % 2 ? 9 : 10);
        in.id.Modello_Disp = static_cast<std::int16_t>(rng() % 3 == 0 ? 13 : rng() % 2 ? 12 : 0);
        in.Cod_Ingr_Letto = rng() % 4 ? codes[rng() % std::size(codes)] : byte();
        in.Flag_Letto = byte();
        in.Ingresso_Custom = rng() % 3 == 0;
        if (rng() % 5)
            in.Conf_Adc = byte();
        // Range ends decoded from the image's own bytes, so they agree with what the image stores.
        const auto range = Decodifica_Range(image[15], image[14], image[9], image[8]);
        in.Range_Letto0 = range[0];
        in.Range_Letto1 = range[1];
        std::uniform_real_distribution<float> out(-25, 25);
        in.Uscita_P_Corr = out(rng);
        in.Uscita_Q_Corr = out(rng);
        in.Indice_Cal_Uscita = image[7] & 3;
        in.Livello_Brk = image[12];
        in.Modo_Soglie = image[12];
        for (int k = 1; k <= 4; ++k)
            in.Valori_Soglie[static_cast<std::size_t>(k)] = std::uniform_real_distribution<double>(-2e4, 2e4)(rng);
        in.Valori_Soglie[5] = image[227];
        if (in.id.Classe_Disp == 10) {
            // The regulators are centred on 127 in steps of 0.1; for example a byte of 132 gives
            // 0.5 and 122 gives -0.5.
            in.regZero = (image[217] - 127) / 10.0;
            in.regSpan = (image[218] - 127) / 10.0;
        }

        // The snapshot holds what the read-back has and what the custom-table read fetches.
        for (int a = 1; a <= 15; ++a)
            in.memory.put(a, image[static_cast<std::size_t>(a)]);
        const auto plan =
            Custom_Table_Reads(in.id, in.Cod_Ingr_Letto, image[1], image[2], image[3], image[4], image[7]);
        for (const ByteRun &run : plan.reads) {
            // Every run must lie inside the memory, even for random addresses.
            ASSERT_GE(run.start, 0);
            ASSERT_LE(run.start + run.count, kEeramSize);
            for (int a = run.start; a < run.start + run.count; ++a)
                in.memory.put(a, image[static_cast<std::size_t>(a)]);
        }
        const DecodeResult r = Decodifica_Pgm(in);
        EXPECT_EQ(r.error.find("was not read"), std::string::npos) << "image " << i << ": " << r.error;
        // Success and empty error text must agree, and a failed decode must leave the summary
        // empty.
        EXPECT_EQ(r.ok, r.error.empty());
        if (!r.ok) {
            EXPECT_TRUE(r.summary.empty());
            continue;
        }
        ++decoded;
        EXPECT_FALSE(r.summary.empty());
        EXPECT_LE(r.config.points.count, kMaxSensorPoints);
        EXPECT_LE(r.config.points.giuntoCount, kMaxJunctionPoints);
        EXPECT_GE(r.config.Slider3, -50);
        EXPECT_LE(r.config.Slider3, 50);
        custom += r.customPath;
        read += r.customPath && r.customTablesRead;
        converted += r.tablesConverted;

        // The whole memory gives the same result: nothing beyond the snapshot matters.
        in.memory = MemorySnapshot::whole(image);
        const DecodeResult w = Decodifica_Pgm(in);
        EXPECT_EQ(w.summary, r.summary) << "image " << i;
        EXPECT_EQ(w.config, r.config) << "image " << i;
    }
    // The images reach every path.
    EXPECT_GT(decoded, 2000);
    EXPECT_GT(custom, 500);
    EXPECT_GT(read, 300);
    EXPECT_GT(converted, 100);
    // Prints the counts so that changes in how often each path is reached can be seen.
    std::printf("decoded %d, custom %d, tables read %d, converted %d\n", decoded, custom, read, converted);
}

} // namespace
} // namespace codec
