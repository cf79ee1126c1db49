/*
 * Tests the table builder for a transmitter. Choose_Breakpoints picks the physical breakpoints of
 * a range. Converter_Model turns the sample output and factory calibration into converter and
 * excitation values. Output_Ends, Corrente_R and Diode_Volts derive single quantities from that
 * model. Build_Tables then combines a TableInput with the model into physical, electrical,
 * converter-volt and output-count tables, plus cold-junction tables. Each Build_Tables call needs
 * a model built first, and the fixture sets in.ends from that same model before any table is
 * built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "codec/memory_map.h"
#include "codec/sensor_curves.h"
#include "codec/tables.h"
#include "test_programming_plan_support.h"

namespace codec {
namespace {

namespace ic = input_code;

// Class 9 allows 28 segments, while class 10 and family 2 allow 26, as the breakpoint cases below
// show.
constexpr DeviceIdentity kClass9{4, 9, 0, 0};
constexpr DeviceIdentity kClass10{4, 10, 0, 0};
constexpr DeviceIdentity kFamily2{2, 9, 4, 0};

// ---- Breakpoint choice ------------------------------------------------------------

struct BreakpointCase {
    // Used as the test-name suffix, so each value must be a valid unique identifier.
    const char *name;
    std::int16_t code;
    DeviceIdentity id;
    float lower, upper;
    bool linearVisible, linearOn;
    // U is the segment count, so the table holds points 1 to U + 1; appended says whether point U
    // + 1 lies past upper.
    int U;
    bool appended;
    std::vector<std::pair<int, double>> points; // (index, value) checked to 1e-3
};

class BreakpointTable : public ::testing::TestWithParam<BreakpointCase> {};

TEST_P(BreakpointTable, ChoosesThePoints)
{
    const BreakpointCase &c = GetParam();
    // Span is passed as upper minus lower, matching what the callers compute.
    const Breakpoints b =
        Choose_Breakpoints(c.code, c.id, c.lower, c.upper, c.upper - c.lower, c.linearVisible, c.linearOn);
    EXPECT_EQ(b.U, c.U);
    EXPECT_EQ(b.appended, c.appended);
    // Index 1 holds lower; points are compared at float precision through the 1e-3 tolerance.
    for (auto [i, v] : c.points)
        EXPECT_NEAR(b.Tab_Fisico[static_cast<std::size_t>(i)], v, 1e-3) << "point " << i;
    // Points rise; the last regular point is upper unless the list ends below it.
    for (int i = 2; i <= b.U + 1; ++i)
        EXPECT_GT(b.Tab_Fisico[static_cast<std::size_t>(i)], b.Tab_Fisico[static_cast<std::size_t>(i - 1)]) << i;
}

// The first nine points come from the fixed K list, shifted by lower. The remaining 20 even steps
// run from -27.0975 to 1370: (1370 + 27.0975) / 20 = 69.854875. That gives 8 + 20 = 28 segments.
std::vector<std::pair<int, double>> K_Wide()
{
    std::vector<std::pair<int, double>> p = {{1, -200},      {2, -194.7975}, {3, -174.5975},
                                             {4, -152.8975}, {5, -131.0975}, {6, -107.8975},
                                             {7, -82.9975},  {8, -56.5975},  {9, -27.0975}};
    for (int i = 10; i <= 29; ++i)
        p.push_back({i, -27.0975 + (i - 9) * 69.854875});
    return p;
}

// The name lambda turns each case's name into its test name, so a failure points straight to the
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakpointTable,
    ::testing::Values(
        BreakpointCase{"K_0_1200",
                       ic::TcK,
                       kClass9,
                       0,
                       1200,
                       true,
                       true,
                       28,
                       false,
                       {{1, 0}, {2, 1200.0 / 28}, {15, 600}, {29, 1200}}},
        BreakpointCase{"K_minus200_1370", ic::TcK, kClass9, -200, 1370, true, true, 28, false, K_Wide()},
        // Family 2 and class 10 have room for 26 segments only.
        BreakpointCase{"K_family2",
                       ic::TcK,
                       kFamily2,
                       -200,
                       1370,
                       true,
                       true,
                       26,
                       false,
                       {{9, -27.0975}, {10, -27.0975 + 1397.0975 / 18}, {27, 1370}}},
        BreakpointCase{"K_class10", ic::TcK, kClass10, 0, 1200, true, true, 26, false, {{2, 1200.0 / 26}, {27, 1200}}},
        BreakpointCase{
            "J_minus200_minus100",
            ic::TcJ,
            kClass9,
            -200,
            -100,
            true,
            true,
            6,
            false,
            {{1, -200}, {2, -190.8975}, {3, -172.9975}, {4, -153.7975}, {5, -133.0975}, {6, -117.059}, {7, -100}}},
        BreakpointCase{
            "Voltage_0_100", ic::Voltage, kClass9, 0, 100, false, false, 2, false, {{1, 0}, {2, 50}, {3, 100}}},
        BreakpointCase{
            "Pt100_linear_off", ic::Pt100, kClass9, 0, 400, true, false, 2, true, {{1, 0}, {2, 400}, {3, 410}}},
        BreakpointCase{
            "Pt100_linear_on", ic::Pt100, kClass9, 0, 400, true, true, 10, false, {{1, 0}, {2, 40}, {11, 400}}},
        // The list ends less than one step below upper with an even count: the table ends at
        // the last moved list point.
        BreakpointCase{"K_list_overflow_short", ic::TcK, kClass9, -200, -20, true, true, 8, false, {{9, -27.0975}}},
        // The same with an odd count gets one point at upper.
        BreakpointCase{"J_list_overflow_odd",
                       ic::TcJ,
                       kClass9,
                       -180,
                       -25,
                       true,
                       true,
                       8,
                       false,
                       {{1, -180}, {2, -172.15}, {8, -31.75}, {9, -25}}},
        // Range inside the first moved gap: point 2 becomes upper and one point is appended.
        BreakpointCase{
            "K_first_gap", ic::TcK, kClass9, -200, -196, true, true, 2, true, {{1, -200}, {2, -196}, {3, -195.9}}},
        // No point in a range too small for one step.
        BreakpointCase{
            "K_tiny_fallback", ic::TcK, kClass9, 100, 110, true, true, 2, false, {{1, 100}, {2, 105}, {3, 110}}}),
    [](const ::testing::TestParamInfo<BreakpointCase> &info) { return std::string(info.param.name); });

// Upper is set exactly on a shifted list point, computed as the same float, so the comparisons
// against it are exact.
TEST(Breakpoints, AShiftedPointAtUpperEndsTheTable)
{
    // K from -200: point 3 is -174.5975 and point 4 -152.8975 (as 32-bit floats).
    const float p3 = static_cast<float>(-179.6 + 20.01 / 4);
    // Upper on point 3 gives an even count of 2 segments, and the table ends at that point without
    // appending.
    Breakpoints b = Choose_Breakpoints(ic::TcK, kClass9, -200, p3, p3 + 200, true, true);
    EXPECT_EQ(b.U, 2);
    EXPECT_FALSE(b.appended);
    EXPECT_EQ(b.Tab_Fisico[3], p3);
    EXPECT_NEAR(b.Tab_Fisico[2], -194.7975, 1e-3); // not moved

    const float p4 = static_cast<float>(-157.9 + 20.01 / 4);
    // Upper on point 4 would give three segments. The count becomes 4 instead, with a point
    // appended at upper + span / 40, here p4 + (p4 + 200) / 40.
    b = Choose_Breakpoints(ic::TcK, kClass9, -200, p4, p4 + 200, true, true);
    EXPECT_EQ(b.U, 4);
    EXPECT_TRUE(b.appended);
    EXPECT_EQ(b.Tab_Fisico[4], p4);
    EXPECT_NEAR(b.Tab_Fisico[5], p4 + (p4 + 200) / 40, 1e-3);
}

TEST(Breakpoints, EveryThermocoupleListEndsAtUpper)
{
    // Lower inside each list's first bracket, upper swept over the list and beyond: the table
    // rises, its last regular point never passes upper, and an appended point lies past it.
    for (std::int16_t code : {ic::TcK, ic::TcJ, ic::TcE, ic::TcB, ic::TcN}) {
        // Type B starts from 0 instead of -200.
        const float lower = code == ic::TcB ? 0.0f : -200.0f;
        // A 3.7 step from a 1.3 offset lands upper at many positions within and between list
        // brackets, including past the lists' ends.
        for (float upper = lower + 1.3f; upper < 700; upper += 3.7f) {
            const Breakpoints b = Choose_Breakpoints(code, kClass9, lower, upper, upper - lower, true, true);
            ASSERT_GE(b.U, 2) << code << " " << upper;
            // Every table seen here has an even, non-zero segment count no larger than class 9's
            // 28.
            ASSERT_EQ(b.U % 2, 0);
            ASSERT_LE(b.U, 28);
            for (int i = 2; i <= b.U + 1; ++i) {
                ASSERT_GT(b.Tab_Fisico[static_cast<std::size_t>(i)], b.Tab_Fisico[static_cast<std::size_t>(i - 1)])
                    << code << " " << upper << " " << i;
            }
            // When a point is appended, upper sits at index U and the appended point at U + 1;
            // otherwise index U + 1 is the last regular point.
            const auto lastRegular = static_cast<std::size_t>(b.appended ? b.U : b.U + 1);
            EXPECT_LE(b.Tab_Fisico[lastRegular], upper) << code << " " << upper;
            if (b.appended) {
                EXPECT_EQ(b.Tab_Fisico[lastRegular], upper);
            }
        }
    }
}

// ---- Converter model -------------------------------------------------------------

TEST(ConverterModel, DerivesTheCalibrationValues)
{
    // The third argument is the sensor byte; 1 selects the 20 mV reference. nDIODO is the stored
    // word divided by 16: 47153 / 16 = 2947.0625.
    const ConverterModel m = Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 1);
    EXPECT_DOUBLE_EQ(m.N20, 1516.3125);
    EXPECT_DOUBLE_EQ(m.N0, 372);
    EXPECT_DOUBLE_EQ(m.nDIODO, 2947.0625);
    EXPECT_DOUBLE_EQ(m.temp25, 25.8);
    EXPECT_NEAR(m.Ipt100, 0.3173, 1e-4);
    EXPECT_NEAR(m.Ipt1000, 0.1, 1e-3);
    EXPECT_NEAR(m.Att18, 18.0, 0.01);
    EXPECT_NEAR(m.r50, 50.0, 0.01);
    EXPECT_EQ(m.Ref, 20);
    // Converter volts from a count follow 1.1 x count / 4096 - 0.1, the same mapping the diode
    // test checks through Converter_Volts.
    EXPECT_DOUBLE_EQ(m.V0, 1.1 * 372 / 4096 - 0.1);
    EXPECT_DOUBLE_EQ(m.V20, 1.1 * 1516.3125 / 4096 - 0.1);

    // The wide ranges measure against the high-range reference.
    const ConverterModel wide =
        Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 131);
    // With 131 the reference becomes 400 and N20 becomes 2000, while N0 keeps its calibrated
    // value.
    EXPECT_EQ(wide.Ref, 400);
    EXPECT_DOUBLE_EQ(wide.N20, 2000);
    EXPECT_DOUBLE_EQ(wide.N0, 372);
    EXPECT_NEAR(wide.Ipt100, m.Ipt100, 1e-12); // the currents come from the 20 mV reference
    // Byte 128 itself (no kind) keeps the 20 mV reference.
    EXPECT_EQ(Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 128).Ref, 20);
}

TEST(ConverterModel, DiodeAtItsCalibrationTemperatureReadsItsCount)
{
    const ConverterModel m = Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 1);
    // The third argument offsets the temperature: 30.8 with 5 reads the same as 25.8 with 0, the
    // calibration temperature, which returns nDIODO's count in volts.
    EXPECT_NEAR(Diode_Volts(m, 25.8, 0), Converter_Volts(2947.0625), 1e-12);
    EXPECT_NEAR(Diode_Volts(m, 30.8, 5), Converter_Volts(2947.0625), 1e-12);
    // 15.6666 degrees warmer: 10 mV more across the diode.
    const double perMv = (m.V20 - m.V0) / 20;
    // The diode slope is 10 mV per 15.6666 degrees, expressed in converter volts through PerMv.
    EXPECT_NEAR(Diode_Volts(m, 25.8 + 15.6666, 0) - Diode_Volts(m, 25.8, 0), 10 * perMv, 1e-12);
}

TEST(ConverterModel, OutputEndsFollowTheCalibrationLine)
{
    const ConverterModel m = Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 1);
    // k is counts per mA along the calibration line: (3392 - 808) / (19.987 - 4.012), about
    // 161.75.
    const double k = (3392.0 - 808.0) / (19.987f - 4.012f);
    OutputEnds e = Output_Ends(m, 20, 4, 0, 0);
    // Each end is extrapolated from the nearest calibration point to the exact mA wanted, for
    // example 808 minus k x 0.012 for 4 mA.
    EXPECT_NEAR(e.Dlo, 808 - k * (4.012f - 4.0), 1e-6);
    EXPECT_NEAR(e.Dhi, 3392 - k * (19.987f - 20.0), 1e-6);
    // +5 % zero and -5 % span shift the ends by 0.8 mA each.
    e = Output_Ends(m, 20, 4, 5, -5);
    EXPECT_NEAR(e.Dlo, 808 - k * (4.012f - 4.8), 1e-3);
    EXPECT_NEAR(e.Dhi, 3392 - k * (19.987f - 19.2), 1e-3);
}

TEST(ConverterModel, ExcitationCurrentByModel)
{
    const ConverterModel m = Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 1);
    const DeviceIdentity plain{4, 9, 0, 0}, m12{4, 9, 0, 12}, m13{4, 9, 0, 13};
    // In the plain model the current follows the fourth argument: 100 gives Ipt100, 1000 gives
    // Ipt1000, and 550, halfway between, gives their mean.
    EXPECT_DOUBLE_EQ(Corrente_R(m, plain, ic::Pt100, 100, 100), m.Ipt100);
    EXPECT_NEAR(Corrente_R(m, plain, ic::Pt1000, 1000, 100), m.Ipt1000, 1e-15);
    EXPECT_NEAR(Corrente_R(m, plain, ic::Pt100, 550, 100), (m.Ipt100 + m.Ipt1000) / 2, 1e-15);
    // Model 12 picks the current by input code alone, so Resistance stays on Ipt100 even at 2000.
    EXPECT_DOUBLE_EQ(Corrente_R(m, m12, ic::Resistance, 2000, 1000), m.Ipt100);
    EXPECT_DOUBLE_EQ(Corrente_R(m, m12, ic::Ni1000, 1500, 100), m.Ipt1000);
    // Model 13 switches Resistance to Ipt1000 once the fifth argument passes 550, while Ni100
    // keeps Ipt100 at 551.
    EXPECT_DOUBLE_EQ(Corrente_R(m, m13, ic::Resistance, 400, 550), m.Ipt100);
    EXPECT_DOUBLE_EQ(Corrente_R(m, m13, ic::Resistance, 400, 551), m.Ipt1000);
    EXPECT_DOUBLE_EQ(Corrente_R(m, m13, ic::Ni100, 400, 551), m.Ipt100);
}

// ---- Whole tables -----------------------------------------------------------------

struct TableFixture : ::testing::Test {
    // Built before the constructor body runs, so the constructor can derive in.ends from it.
    ConverterModel model = Converter_Model(testing::Sample_Output_Calibration(), testing::Sample_Calibration(), 1);
    TableInput in;
    TableFixture()
    {
        in.code = ic::TcK;
        in.Codice_Sensore = 1;
        in.Flag_Pgm = kFlagCjcInterno | kFlagLinearTc;
        in.id = kClass9;
        in.linearVisible = in.linearOn = true;
        in.upper = 1200;
        in.lower = 0;
        in.span = 1200;
        in.Cjc_Interno = true;
        in.ends = Output_Ends(model, 20, 4, 0, 0);
    }
    // Converter volts per millivolt of input, from the two calibration voltages 20 mV apart.
    double PerMv() const { return (model.V20 - model.V0) / 20; }
};

TEST_F(TableFixture, ThermocoupleTablesInConverterVoltsAndCounts)
{
    const Tables t = Build_Tables(in, model);
    EXPECT_EQ(t.U, 28);
    EXPECT_EQ(t.G, 5);
    EXPECT_EQ(t.layout.D, 58);
    // 48.828 mV at 1200 degrees C, 0 at 0.
    EXPECT_NEAR(t.Tab_Elettrico[29], 48.828, 0.001);
    // Converter volts are V0 plus the input millivolts times PerMv, so a value of 0 mV at point 1
    // lands exactly on V0.
    EXPECT_NEAR(t.Tab_Convertitore[29], model.V0 + 48.828 * PerMv(), 1e-3);
    EXPECT_NEAR(t.Tab_Convertitore[1], model.V0, 1e-9);
    EXPECT_NEAR(t.Tab_Uscita[1], in.ends.Dlo, 1e-9);
    EXPECT_NEAR(t.Tab_Uscita[29], in.ends.Dhi, 1e-6);
    // Point 15 is 600 degrees, the middle of 0 to 1200, so its count is the midpoint of the ends:
    // output is linear in the physical value.
    EXPECT_NEAR(t.Tab_Uscita[15], (in.ends.Dlo + in.ends.Dhi) / 2, 1e-6);
    // Junction from -40 to 110 degrees C in 30 degree steps.
    EXPECT_NEAR(t.emf[3] / PerMv(), 0.798, 0.002);  // 20 degrees C
    EXPECT_NEAR(t.emf[1] / PerMv(), -1.527, 0.002); // -40 degrees C
    EXPECT_NEAR(t.emf[6] / PerMv(), 4.509, 0.002);  // 110 degrees C
    // Junction points are 30 degrees apart, so consecutive diode values differ by 30 x 10 /
    // 15.6666 mV in converter volts.
    EXPECT_NEAR(t.diode[2] - t.diode[1], 30 * 10 / 15.6666 * PerMv(), 1e-9);
}

TEST_F(TableFixture, ReverseOutputSwapsTheEnds)
{
    in.mA4_20 = false;
    const Tables t = Build_Tables(in, model);
    EXPECT_NEAR(t.Tab_Uscita[1], in.ends.Dhi, 1e-6);
    EXPECT_NEAR(t.Tab_Uscita[29], in.ends.Dlo, 1e-6);
}

TEST_F(TableFixture, NoJunctionTablesWithExternalCompensation)
{
    in.Cjc_Interno = false;
    const Tables t = Build_Tables(in, model);
    EXPECT_EQ(t.diode[1], 0);
    EXPECT_EQ(t.emf[1], 0);
    // Layout offsets depend only on U and G, so turning off the internal junction zeroes the
    // junction tables but moves nothing.
    EXPECT_EQ(t.layout.O, Table_Layout(28, 5).O); // space stays reserved
}

TEST_F(TableFixture, TypeBJunctionUsesItsFixedValues)
{
    in.code = ic::TcB;
    in.lower = 600;
    in.upper = 1700;
    in.span = 1100;
    const Tables t = Build_Tables(in, model);
    ASSERT_EQ(t.G, 5);
    // The six fixed junction values are millivolts, scaled by PerMv into converter volts.
    const double expected[] = {0.00025, 0.0005, 0.001, 0.002, 0.003, 0.0039};
    for (int i = 1; i <= 6; ++i)
        EXPECT_NEAR(t.emf[static_cast<std::size_t>(i)], expected[i - 1] * PerMv(), 1e-15) << i;
}

TEST_F(TableFixture, AppendedPointPastTheBandIsExtrapolated)
{
    // Type T ends its band at 400 degrees C; the appended point is 410.
    in.code = ic::TcT;
    // With linearisation off, the range gets two segments and an appended point at 400 + 400 / 40
    // = 410, beyond the band.
    in.linearOn = false;
    in.lower = 0;
    in.upper = 400;
    in.span = 400;
    const Tables t = Build_Tables(in, model);
    ASSERT_TRUE(t.appended);
    ASSERT_EQ(t.U, 2);
    EXPECT_NEAR(t.Tab_Fisico[3], 410, 1e-4);
    EXPECT_GT(t.Tab_Elettrico[3], t.Tab_Elettrico[2]);
    // The appended value comes from continuing the outermost polynomial, which adds roughly 0.6 mV
    // over the last 10 degrees.
    EXPECT_NEAR(t.Tab_Elettrico[3] - t.Tab_Elettrico[2], 0.6, 0.05); // about 60 uV per degree
}

TEST_F(TableFixture, PotentiometerConverterValuesAreTheFractions)
{
    in.code = ic::Pot1;
    in.Codice_Sensore = 5;
    in.Cjc_Interno = false;
    in.linearVisible = in.linearOn = false;
    in.lower = 0.1f;
    in.upper = 0.9f;
    in.span = 0.8f;
    const Tables t = Build_Tables(in, model);
    ASSERT_EQ(t.U, 2);
    // For a potentiometer the converter values equal the physical fractions themselves, without V0
    // or PerMv.
    EXPECT_NEAR(t.Tab_Convertitore[1], 0.1, 1e-7);
    EXPECT_NEAR(t.Tab_Convertitore[2], 0.5, 1e-7);
    EXPECT_NEAR(t.Tab_Convertitore[3], 0.9, 1e-7);
}

TEST_F(TableFixture, AttenuatedVoltageIsDividedByItsAttenuation)
{
    in.code = ic::Voltage;
    in.Codice_Sensore = 9; // -280 .. 1320 mV
    in.Cjc_Interno = false;
    in.linearVisible = in.linearOn = false;
    in.lower = 0;
    in.upper = 1000;
    in.span = 1000;
    const Tables t = Build_Tables(in, model);
    // Point 3 is upper, 1000 mV, which is divided by Att18 before scaling to converter volts.
    EXPECT_NEAR(t.Tab_Convertitore[3], model.V0 + 1000 * PerMv() / model.Att18, 1e-12);
    // Model 13 attenuates kind 10 instead.
    in.id.Modello_Disp = 13;
    // Under model 13, sensor code 9 is no longer attenuated but code 138 is.
    EXPECT_NEAR(Build_Tables(in, model).Tab_Convertitore[3], model.V0 + 1000 * PerMv(), 1e-12);
    in.Codice_Sensore = 138;
    EXPECT_NEAR(Build_Tables(in, model).Tab_Convertitore[3], model.V0 + 1000 * PerMv() / model.Att18, 1e-12);
}

TEST_F(TableFixture, CurrentAndRtdElectricalValues)
{
    in.code = ic::Current;
    in.Codice_Sensore = 138;
    in.Cjc_Interno = false;
    in.linearVisible = in.linearOn = false;
    in.lower = 4;
    in.upper = 20;
    in.span = 16;
    Tables t = Build_Tables(in, model);
    // Point 3 is 20 mA, which times the 50 Ohm shunt gives about 1000 mV.
    EXPECT_NEAR(t.Tab_Elettrico[3], 20 * model.r50, 1e-3);

    in.code = ic::Pt100;
    in.Codice_Sensore = 3;
    in.Fattore_R0 = 1;
    in.linearVisible = true;
    in.lower = 0;
    in.upper = 100;
    in.span = 100;
    t = Build_Tables(in, model);
    // Pt100 at 0 degrees C is 100 Ohm, carrying Ipt100.
    EXPECT_NEAR(t.Tab_Elettrico[1], 100 * model.Ipt100, 1e-4);
}

TEST_F(TableFixture, TemperatureDifferenceWithoutFactorUsesThe100OhmCurve)
{
    in.code = ic::TempDifference;
    in.Codice_Sensore = 75;
    in.Cjc_Interno = false;
    in.Fattore_R0 = 0; // no RTD programmed yet
    in.linearVisible = in.linearOn = false;
    in.lower = 0;
    in.upper = 800;
    in.span = 50;
    const Tables t = Build_Tables(in, model);
    // With factor 0 the RTD curve would be zero everywhere, so the builder falls back to the 100
    // Ohm curve and point 1 gets 100 Ohm times Ipt100.
    EXPECT_NEAR(t.Tab_Elettrico[1], 100 * model.Ipt100, 1e-4);
    for (int i = 1; i <= t.U + 1; ++i) {
        EXPECT_TRUE(std::isfinite(t.Tab_Uscita[static_cast<std::size_t>(i)])) << i;
        // The output stays finite and E2 lies above the electrical value at every point, even
        // though the span (50) differs from the range (800).
        EXPECT_GT(t.E2[static_cast<std::size_t>(i)], t.Tab_Elettrico[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_NEAR(t.Tab_Fisico[t.U + 1], 800, 1e-4);
}

TEST_F(TableFixture, CustomTablesReplaceTheRange)
{
    // Custom points replace the chosen breakpoints. Ultimo_Punto 4 gives U = 4,
    // Ultimo_Punto_Giunto gives G = 1, and Punto_Aggiunto marks the last point as appended, so
    // upper becomes Punti_Fisico[3], 300.
    in.custom = true;
    in.code = ic::TcK;
    in.Ultimo_Punto = 4;
    in.Ultimo_Punto_Giunto = 1;
    in.Punto_Aggiunto = true;
    const float fis[] = {0, 100, 200, 300, 400};
    const float mv[] = {0, 4.1f, 8.1f, 12.2f, 16.3f};
    for (int i = 0; i < 5; ++i) {
        in.Punti_Fisico[static_cast<std::size_t>(i)] = fis[i];
        in.Punti_Ingresso[static_cast<std::size_t>(i)] = mv[i];
    }
    in.In_fisicoG[0] = 0;
    in.In_fisicoG[1] = 50;
    in.In_VoltG[0] = 0;
    in.In_VoltG[1] = 2.02;
    in.span = 300;
    const Tables t = Build_Tables(in, model);
    EXPECT_EQ(t.U, 4);
    EXPECT_EQ(t.G, 1);
    EXPECT_TRUE(t.appended);
    EXPECT_EQ(t.upper, 300);
    EXPECT_EQ(t.lower, 0);
    // Table indices start at 1, so Punti_Ingresso[3] lands at index 4.
    EXPECT_EQ(t.Tab_Elettrico[4], 12.2f);
    // The custom junction pair sets the second junction point from In_VoltG, and its diode step
    // from the 50 degrees between the In_fisicoG values.
    EXPECT_NEAR(t.emf[2], 2.02 * PerMv(), 1e-12);
    EXPECT_NEAR(t.diode[2] - t.diode[1], 50 * 10 / 15.6666 * PerMv(), 1e-9);
    EXPECT_NEAR(t.Tab_Uscita[4], in.ends.Dhi, 1e-6);

    // Without the internal junction the junction space is the full six points.
    in.Flag_Pgm = 0;
    in.Cjc_Interno = false;
    // Without the internal junction G is 5 whatever Ultimo_Punto_Giunto says.
    EXPECT_EQ(Build_Tables(in, model).G, 5);
}

// A custom table's first and last points land on the output ends' counts themselves, also
// where its ends are no round numbers (degrees F read back) and the counts lie at the very
// start of a Float_24 step (a calibration at exactly 4 and 20 mA): a hair below, the end would
// be stored a step low.
TEST_F(TableFixture, CustomTableEndsLandOnTheEndCounts)
{
    // With these four fields set, Output_Ends returns the end counts asserted below exactly, with
    // no rounding.
    ConverterModel exact = model;
    exact.C0 = 372;
    exact.C1 = 1516.3125;
    exact.C2 = 20;
    exact.C3 = 4;
    in.custom = true;
    in.Ultimo_Punto = 4;
    in.Ultimo_Punto_Giunto = 1;
    in.ends = Output_Ends(exact, 20, 4, 0, 0);
    ASSERT_EQ(in.ends.Dlo, 372);
    ASSERT_EQ(in.ends.Dhi, 1516.3125);
    const float fis[] = {32.0000305f, 482.00003f, 932.00006f, 1382.0001f, 1831.9999f};
    for (int i = 0; i < 5; ++i) {
        in.Punti_Fisico[static_cast<std::size_t>(i)] = fis[i];
        // Inputs 0, 10, 20, 30 and 40 mV, rising with the physical points.
        in.Punti_Ingresso[static_cast<std::size_t>(i)] = 10.0f * i;
    }
    for (const bool direct : {true, false}) {
        in.mA4_20 = direct;
        const Tables t = Build_Tables(in, exact);
        ASSERT_EQ(t.U, 4);
        // Exact equality in both directions: the first and last points must hit the end counts bit
        // for bit.
        EXPECT_EQ(t.Tab_Uscita[1], direct ? in.ends.Dlo : in.ends.Dhi) << direct;
        EXPECT_EQ(t.Tab_Uscita[5], direct ? in.ends.Dhi : in.ends.Dlo) << direct;
    }
}

// ---- Curves past their bands ---------------------------------------------------------

TEST(ExtendedCurve, EvaluatesTheOutermostBand)
{
    struct Case {
        std::int16_t code;
        double t, edge; // beyond the band; inside it, near its edge
    } cases[] = {{ic::TcT, 410, 400},   {ic::TcE, 1010, 1000},   {ic::TcN, 1310, 1300},
                 {ic::TcS, 1770, 1767}, {ic::TcR, 1767.6, 1767}, {ic::TcK, -271, -270}};
    // Each temperature lies just outside a band, where Curva_Sensore gives nothing but the
    // extended curve must give a value.
    for (const Case &c : cases) {
        EXPECT_FALSE(Curva_Sensore(c.t, c.code, 1)) << c.code;
        const auto v = Extended_Sensor_Curve(c.t, c.code, 1);
        ASSERT_TRUE(v) << c.code;
        // Close to the value at the band's edge, on the far side of it.
        const auto inside = Curva_Sensore(c.edge, c.code, 1);
        ASSERT_TRUE(inside) << c.code;
        const double atEdge = *inside;
        // Within 1 mV of the in-band value at the edge, yet different from it, so the extended
        // value is not simply clamped to the edge.
        EXPECT_NEAR(*v, atEdge, 1.0) << c.code;
        EXPECT_NE(*v, atEdge) << c.code;
    }
    // Inside the bands nothing changes.
    for (double t = -260; t < 1300; t += 37.3)
        EXPECT_EQ(Extended_Sensor_Curve(t, ic::TcK, 1), Curva_Sensore(t, ic::TcK, 1));
    // Code 9 has no curve at all, so extension gives nothing either.
    EXPECT_FALSE(Extended_Sensor_Curve(100, 9, 1));
}

} // namespace
} // namespace codec
