#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "codec/device_numbers.h"
#include "codec/memory_map.h"
#include "codec/programming_plan.h"
#include "test_programming_plan_support.h"

namespace codec {
namespace {

using testing::Sample_Request;

std::vector<int> Addresses(const std::vector<BufferEntry> &entries, std::size_t count)
{
    std::vector<int> a;
    for (std::size_t i = 0; i < count && i < entries.size(); ++i)
        a.push_back(entries[i].address);
    return a;
}

TEST(ProgrammingPlan, QueuesTheHeaderInItsOrder)
{
    const ProgrammingPlan plan = Plan_Programming(Sample_Request());
    ASSERT_FALSE(plan.error) << plan.error->name;
    EXPECT_EQ(Addresses(plan.buffer, 12), (std::vector<int>{15, 14, 9, 8, 5, 10, 11, 1, 2, 3, 4, 7}));
    EXPECT_EQ(plan.buffer[12].address, 6);
    EXPECT_EQ(plan.queuedBeforeWarning, 13u);
    // 0..1200: scale 3, 1200 as 4800 steps of 0.25.
    EXPECT_EQ(plan.buffer[0].data, 0x12);
    EXPECT_EQ(plan.buffer[1].data, 0xC0);
    EXPECT_EQ(plan.buffer[2].data, 0xC0);
    EXPECT_EQ(plan.buffer[3].data, 0x00);
    EXPECT_EQ(plan.buffer[4].data, 1); // thermocouple with internal junction
    EXPECT_EQ(plan.buffer[5].data, 1); // type K
    EXPECT_EQ(plan.buffer[6].data, kFlagCjcInterno | kFlagLinearTc);
    // 28 segments, 6 junction points.
    EXPECT_EQ(plan.Ultimo_Punto, 28);
    EXPECT_EQ(plan.Ultimo_Punto_Giunto, 5);
    EXPECT_EQ(plan.buffer[7].data, 58);
    EXPECT_EQ(plan.buffer[8].data, 76);
    EXPECT_EQ(plan.buffer[9].data, 121);
    EXPECT_EQ(plan.buffer[10].data, 208);
    EXPECT_EQ(plan.writes, plan.buffer);
}

} // namespace
} // namespace codec

namespace codec {
namespace {

namespace ic = input_code;

// Index of the k-th entry (from 1) queued for an address, or -1.
int Nth_Entry(const std::vector<BufferEntry> &b, int address, int k = 1)
{
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i].address == address && --k == 0)
            return static_cast<int>(i);
    return -1;
}

int Count(const std::vector<BufferEntry> &b, int address)
{
    return static_cast<int>(
        std::count_if(b.begin(), b.end(), [&](const BufferEntry &e) { return e.address == address; }));
}

// The memory after the buffer: the last value written to an address wins.
std::array<int, 256> Image(const std::vector<BufferEntry> &writes)
{
    std::array<int, 256> m;
    m.fill(-1);
    for (const BufferEntry &e : writes)
        m[e.address] = e.data;
    return m;
}

ProgrammingRequest Voltage(float lower, float upper, DeviceIdentity id)
{
    ProgrammingRequest r = Sample_Request();
    r.Codice_Ingresso = ic::Voltage;
    r.Flag_Pgm = 0;
    r.Ingr_Min_Pgm = lower;
    r.Ingr_Max_Pgm = upper;
    r.linearVisible = r.linearOn = false;
    r.id = id;
    return r;
}

// ---- Range preparation ------------------------------------------------------------

// Range codes worked by hand. The larger end X fixes the scale k = 13 - floor(log2 X) and the
// step 2^(1 - k); each end is stored as its magnitude M = end / step in 13 bits, high byte with
// k's bits 3 and 2 (maximum) or 1 and 0 (minimum) in its top two bits.
// 0 .. 1: k = 13 (1101), step 1/4096, M = 4096 = 0x1000: 0x10 + 0xC0, 0x00; minimum 0 + 0x40.
constexpr RangeCode kRange0To1{0xD0, 0x00, 0x40, 0x00};
// 0 .. 100: k = 7 (0111), step 1/64, M = 6400 = 0x1900: 0x19 + 0x40, 0x00; minimum 0 + 0xC0.
constexpr RangeCode kRange0To100{0x59, 0x00, 0xC0, 0x00};
// 0 .. 50: k = 8 (1000), step 1/128, M = 6400 = 0x1900: 0x19 + 0x80, 0x00; minimum 0.
constexpr RangeCode kRange0To50{0x99, 0x00, 0x00, 0x00};

TEST(ProgrammingPlan, PotentiometerPercentBecomesAFraction)
{
    ProgrammingRequest r = Voltage(0, 100, DeviceIdentity{4, 9, 0, 0});
    r.Codice_Ingresso = ic::Pot2;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Ingr_Max_Pgm, 1.0f);
    EXPECT_EQ(plan.Ingr_Min_Pgm, 0.0f);
    EXPECT_EQ(plan.rangeCode, kRange0To1);
    EXPECT_EQ(plan.Codice_Sensore, 69);
    EXPECT_FALSE(plan.noise.ask);       // a potentiometer never asks
    EXPECT_EQ(plan.Conf_Adc, 34 + 128); // family 4, current output, break alarm low
}

TEST(ProgrammingPlan, PotentiometerIgnoresTheUnitBit)
{
    ProgrammingRequest r = Voltage(0, 100, DeviceIdentity{4, 9, 0, 0});
    r.Codice_Ingresso = ic::Pot3;
    r.Flag_Pgm = kFlagFahrenheit; // the window in degrees F sets it for a potentiometer too
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Ingr_Max_Pgm, 1.0f);
    EXPECT_EQ(plan.Ingr_Min_Pgm, 0.0f);
    EXPECT_EQ(plan.rangeCode, kRange0To1);
    EXPECT_EQ(plan.buffer[6].data, kFlagFahrenheit); // the flags go as handed over
}

TEST(ProgrammingPlan, CustomPotentiometerKeepsItsRange)
{
    ProgrammingRequest r = Voltage(0, 100, DeviceIdentity{4, 9, 0, 0});
    r.Codice_Ingresso = ic::Pot1;
    r.Ingresso_Custom = true;
    r.Flag_Pgm = kFlagCustom;
    r.Ultimo_Punto = 2;
    r.Punti_Fisico = {0, 50, 100};
    r.Punti_Ingresso = {0, 40, 100}; // percent of the travel
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Ingr_Max_Pgm, 100.0f);
    EXPECT_EQ(plan.rangeCode, kRange0To100);
    EXPECT_NEAR(plan.tables.Tab_Convertitore[2], 0.4, 1e-7); // the electrical fraction itself
}

TEST(ProgrammingPlan, FahrenheitRangeIsEncodedInCelsius)
{
    ProgrammingRequest r = Sample_Request();
    r.Flag_Pgm |= kFlagFahrenheit;
    r.Ingr_Min_Pgm = 32;
    r.Ingr_Max_Pgm = 212;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Ingr_Min_Pgm, 0.0f);
    EXPECT_EQ(plan.Ingr_Max_Pgm, 100.0f);
    EXPECT_EQ(plan.rangeCode, kRange0To100);
    EXPECT_EQ(plan.span, 100.0f);
    EXPECT_TRUE(plan.Flag_Pgm & kFlagFahrenheit); // the flag stays for the read-back
}

// An end read back lies on the range code's step; the window shows it to three decimals, a hair
// below. Typed, that text takes the bytes the range code gives it (a step lower); handed over
// with the exact read value behind the unchanged text, the end keeps the bytes it was read from.
struct ExactEndCase {
    const char *name;
    std::int16_t code, flags;
    float typedMax, typedMin;  // the boxes' texts as the job window reads them
    double exactMax, exactMin; // the read ends behind them, in the window's unit
    RangeCode typed, kept;
};

TEST(ProgrammingPlan, AnUnchangedReadEndKeepsItsRangeStep)
{
    const ExactEndCase cases[] = {
        // Potentiometer 10..90 %: read 7372 and 819 steps of 2^-13 (k = 14), shown 89.99 and 9.998;
        // 89.99 % is 0.8999, 7371.98 steps, truncated to 7371.
        {"Potentiometer",
         ic::Pot1,
         0,
         89.99f,
         9.998f,
         7372 / 8192.0 * 100,
         819 / 8192.0 * 100,
         {0xDC, 0xCB, 0x83, 0x33},
         {0xDC, 0xCC, 0x83, 0x33}},
        // Pt100 32..400 degF: read 6542 steps of 2^-5 degC (k = 6), 204.4375 degC = 399.9875 degF,
        // shown 399.987; that is 204.43722 degC, 6541.99 steps, truncated to 6541.
        {"Pt100_degF",
         ic::Pt100,
         kFlagFahrenheit | kFlagLinearRtd | 1,
         399.987f,
         32,
         6542 / 32.0 * 1.8 + 32,
         32,
         {0x59, 0x8D, 0x80, 0x00},
         {0x59, 0x8E, 0x80, 0x00}},
    };
    for (const ExactEndCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgrammingRequest r = Voltage(c.typedMin, c.typedMax, DeviceIdentity{4, 9, 0, 0});
        r.Codice_Ingresso = c.code;
        r.Flag_Pgm = c.flags;
        const ProgrammingPlan typed = Plan_Programming(r);
        ASSERT_FALSE(typed.error);
        EXPECT_EQ(typed.rangeCode, c.typed);

        r.exactIn.max = c.exactMax;
        r.exactIn.min = c.exactMin;
        const ProgrammingPlan kept = Plan_Programming(r);
        ASSERT_FALSE(kept.error);
        EXPECT_EQ(kept.rangeCode, c.kept);
        // The tables follow the range the code holds.
        EXPECT_EQ(kept.Ingr_Max_Pgm,
                  static_cast<float>(Decodifica_Range(c.kept[0], c.kept[1], c.kept[2], c.kept[3])[0]));

        // A custom input's range comes from its points, whatever the boxes held.
        r.Ingresso_Custom = true;
        r.Flag_Pgm = static_cast<std::int16_t>(r.Flag_Pgm | kFlagCustom);
        r.Ultimo_Punto = 2;
        r.Punti_Fisico = {c.typedMin, (c.typedMin + c.typedMax) / 2, c.typedMax};
        r.Punti_Ingresso = {0, 40, 100};
        const ProgrammingPlan custom = Plan_Programming(r);
        r.exactIn.max.reset();
        r.exactIn.min.reset();
        const ProgrammingPlan customTyped = Plan_Programming(r);
        ASSERT_FALSE(custom.error);
        EXPECT_EQ(custom.rangeCode, customTyped.rangeCode);
        EXPECT_EQ(custom.Ingr_Max_Pgm, customTyped.Ingr_Max_Pgm);
    }
}

// The output table's bytes a plan writes, by address.
std::vector<BufferEntry> Output_Table_Writes(const ProgrammingPlan &plan)
{
    std::vector<BufferEntry> out;
    for (const BufferEntry &e : plan.writes)
        if (e.address >= plan.tables.layout.T && e.address < plan.tables.layout.J)
            out.push_back(e);
    return out;
}

// What the read-back makes of an output end count: the value in mA as the box shows it (the
// stored value, to three decimals) and the one it keeps behind that text (the middle of the
// stored value's step).
struct ReadOutputEnd {
    float shown = 0;
    double exact = 0;
};
ReadOutputEnd Read_Output_End(double count)
{
    const OutputCalibration c = testing::Sample_Output_Calibration();
    const double k = (static_cast<double>(c[1]) - c[0]) / (static_cast<double>(c[2]) - c[3]);
    const auto f = Codifica_Float(count);
    const double stored = Decodifica_Float(static_cast<std::uint8_t>(f->word >> 8),
                                           static_cast<std::uint8_t>(f->word & 0xFF), f->exponent);
    ReadOutputEnd r;
    r.shown = static_cast<float>(std::round((c[2] + (stored - c[1]) / k) * 1000) / 1000);
    r.exact = c[2] + (Float_Middle(stored) - c[1]) / k;
    return r;
}

// Beyond 4096 output counts (about 24.35 mA here) a table value's step is 1/8 count, about
// 0.0008 mA: more than the box's last digit can bring back, so a top's text read back may
// program a neighbouring step. Handed over with the middle of the step it was read from, an
// unchanged save writes the top's bytes again, and after that one recomputation the whole
// table stays; a typed top is programmed as typed.
TEST(ProgrammingPlan, AnUnchangedReadOutputEndKeepsItsTableStep)
{
    int movedByText = 0;
    for (const float top : {24.5f, 25.3f, 26.0f, 28.0f, 32.8f, 24.3456f, 27.7777f}) {
        SCOPED_TRACE(top);
        ProgrammingRequest r = testing::Sample_Request();
        r.outUpper = top;
        const ProgrammingPlan typed = Plan_Programming(r);
        ASSERT_FALSE(typed.error);
        const OutputCalibration c = testing::Sample_Output_Calibration();
        const double k = (static_cast<double>(c[1]) - c[0]) / (static_cast<double>(c[2]) - c[3]);
        EXPECT_DOUBLE_EQ(typed.ends.Dhi, c[1] - k * (c[2] - static_cast<double>(top)));
        const std::vector<BufferEntry> typedTable = Output_Table_Writes(typed);
        ASSERT_FALSE(typedTable.empty());

        // The text alone.
        const ReadOutputEnd read = Read_Output_End(typed.ends.Dhi);
        r.outUpper = read.shown;
        const ProgrammingPlan fromText = Plan_Programming(r);
        ASSERT_FALSE(fromText.error);
        if (Codifica_Float(fromText.ends.Dhi)->bytes() != Codifica_Float(typed.ends.Dhi)->bytes())
            ++movedByText;

        // The read end behind the text: the top's bytes stay, and the next save writes the
        // table this one wrote.
        r.exactOut.max = read.exact;
        r.exactOut.min = Read_Output_End(typed.ends.Dlo).exact;
        const ProgrammingPlan kept = Plan_Programming(r);
        ASSERT_FALSE(kept.error);
        EXPECT_EQ(Codifica_Float(kept.ends.Dhi)->bytes(), Codifica_Float(typed.ends.Dhi)->bytes());
        EXPECT_EQ(Codifica_Float(kept.ends.Dlo)->bytes(), Codifica_Float(typed.ends.Dlo)->bytes());
        r.exactOut.max = Read_Output_End(kept.ends.Dhi).exact;
        r.exactOut.min = Read_Output_End(kept.ends.Dlo).exact;
        const ProgrammingPlan again = Plan_Programming(r);
        ASSERT_FALSE(again.error);
        EXPECT_EQ(Output_Table_Writes(again), Output_Table_Writes(kept));
    }
    // Without it the text moves some of these tops to another step.
    EXPECT_GT(movedByText, 0);
}

TEST(ProgrammingPlan, TemperatureDifferenceTablesRunFrom0To800)
{
    ProgrammingRequest r = Voltage(0, 50, DeviceIdentity{4, 9, 0, 0});
    r.Codice_Ingresso = ic::TempDifference;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.rangeCode, kRange0To50); // the difference range is what is stored
    EXPECT_EQ(plan.Ingr_Max_Pgm, 800.0f);
    EXPECT_EQ(plan.Codice_Sensore, 75);
    // The output count at the lower end goes into the diode area, after the tables.
    const int D = plan.tables.layout.D;
    const auto f = *Codifica_Float(plan.ends.Dlo);
    // With two segments that address lies in the output table; the later write wins.
    ASSERT_EQ(Count(plan.buffer, D + 21), 2);
    const int at = Nth_Entry(plan.buffer, D + 21, 2);
    EXPECT_EQ(plan.buffer.size() - 3, static_cast<std::size_t>(at));
    EXPECT_EQ(plan.buffer[static_cast<std::size_t>(at)].data, f.low());
    EXPECT_EQ(plan.buffer[static_cast<std::size_t>(at) + 1].data, f.high());
    EXPECT_EQ(plan.buffer[static_cast<std::size_t>(at) + 2].data, f.exponent);
}

// ---- Noise warning -----------------------------------------------------------------

struct NoiseCase {
    const char *name;
    std::int16_t code;
    float lower, upper;
    DeviceIdentity id;
    bool ask;
    double span;
};

class NoiseTable : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseTable, AsksOnlyForASmallSpanChosenGain)
{
    const NoiseCase &c = GetParam();
    ProgrammingRequest r = Voltage(c.lower, c.upper, c.id);
    r.Codice_Ingresso = c.code;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.noise.ask, c.ask);
    if (c.span >= 0) {
        EXPECT_NEAR(plan.noise.electricalSpan, c.span, 1e-6);
    }
    // The question comes after the first 13 entries; nothing is sent before it either way.
    EXPECT_EQ(plan.queuedBeforeWarning, 13u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoiseTable,
    ::testing::Values(NoiseCase{"Voltage_0_2_family3", ic::Voltage, 0, 2, {3, 9, 0, 0}, true, 2},
                      NoiseCase{"Voltage_0_2_7_family3", ic::Voltage, 0, 2.7f, {3, 9, 0, 0}, false, 2.7},
                      NoiseCase{"Voltage_0_2_model13", ic::Voltage, 0, 2, {3, 9, 0, 13}, false, 2},
                      NoiseCase{"Voltage_0_2_family1_single_gain", ic::Voltage, 0, 2, {1, 9, 2, 0}, false, -1},
                      NoiseCase{"Voltage_0_2_family1_model12", ic::Voltage, 0, 2, {1, 9, 2, 12}, true, 2},
                      // Class 1 (-45..215 mV): the threshold is three times larger.
                      NoiseCase{"Voltage_minus10_0_class1", ic::Voltage, -10, 100, {4, 9, 0, 0}, false, 110},
                      NoiseCase{"Voltage_0_7_8_class1", ic::Voltage, -44, -36.5f, {4, 9, 0, 0}, true, 7.5},
                      // Attenuated windows: span divided by 20.
                      NoiseCase{"Voltage_0_1000_attenuated", ic::Voltage, 0, 1000, {4, 9, 0, 0}, false, 50},
                      NoiseCase{"Voltage_40_attenuated", ic::Voltage, 850, 890, {4, 9, 0, 0}, true, 2},
                      NoiseCase{"Potentiometer", ic::Pot1, 0, 1, {3, 9, 0, 0}, false, -1}),
    [](const ::testing::TestParamInfo<NoiseCase> &info) { return std::string(info.param.name); });

// ---- Converter byte ------------------------------------------------------------------

struct AdcCase {
    const char *name;
    std::int16_t code;
    float lower, upper;
    DeviceIdentity id;
    bool filter, breakDown;
    std::int16_t outType;
    int confAdc;
};

class AdcTable : public ::testing::TestWithParam<AdcCase> {};

TEST_P(AdcTable, ChoosesGainFilterAndBreakBit)
{
    const AdcCase &c = GetParam();
    ProgrammingRequest r = Voltage(c.lower, c.upper, c.id);
    r.Codice_Ingresso = c.code;
    r.SmChk = c.filter;
    r.BreakDown = c.breakDown;
    r.outType = c.outType;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Conf_Adc, c.confAdc);
    EXPECT_EQ(plan.buffer[12].address, kAddrConfAdc);
    EXPECT_EQ(plan.buffer[12].data, c.confAdc);
}

constexpr DeviceIdentity kF1v2{1, 9, 2, 0};
constexpr DeviceIdentity kF3{3, 9, 0, 0};
constexpr DeviceIdentity kF3m13{3, 9, 0, 13};
constexpr DeviceIdentity kF4{4, 9, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, AdcTable,
    ::testing::Values(AdcCase{"Family1_any_span", ic::Voltage, 0, 1000, kF1v2, false, false, 0, 32},
                      AdcCase{"Family1_filter", ic::Voltage, 0, 2, kF1v2, true, false, 0, 33},
                      AdcCase{"Family1_break", ic::Voltage, 0, 50, kF1v2, false, true, 0, 160},
                      AdcCase{"Family1_filter_break", ic::Voltage, 0, 50, kF1v2, true, true, 1, 161},
                      AdcCase{"Voltage_0_10_family3", ic::Voltage, 0, 10, kF3, false, true, 0, 36},
                      AdcCase{"Family3_break_high", ic::Voltage, 0, 10, kF3, false, false, 0, 36 + 128},
                      AdcCase{"Span_4_5", ic::Voltage, 0, 4.5f, kF3, false, true, 0, 46},
                      AdcCase{"Span_5", ic::Voltage, 0, 5, kF3, false, true, 0, 40},
                      AdcCase{"Span_7", ic::Voltage, 0, 7, kF3, false, true, 0, 38},
                      AdcCase{"Span_20", ic::Voltage, 0, 20, kF3, false, true, 0, 34},
                      AdcCase{"Span_60", ic::Voltage, 0, 60, kF3, false, true, 0, 32},
                      AdcCase{"Model13_current", ic::Current, 4, 20, kF3m13, false, true, 0, 34},
                      AdcCase{"Model13_voltage_3mV", ic::Voltage, 0, 3, kF3m13, false, true, 0, 34},
                      AdcCase{"Model13_voltage_50mV", ic::Voltage, 0, 50, kF3m13, false, true, 0, 32},
                      AdcCase{"Family4_current_break_low", ic::Voltage, 0, 60, kF4, false, true, 0, 160},
                      AdcCase{"Family4_voltage_break_high", ic::Voltage, 0, 60, kF4, false, false, 1, 160},
                      AdcCase{"Family4_voltage_break_low", ic::Voltage, 0, 60, kF4, false, true, 1, 32}),
    [](const ::testing::TestParamInfo<AdcCase> &info) { return std::string(info.param.name); });

// ---- Buffer order and the bytes decided here ---------------------------------------------

TEST(ProgrammingPlan, FullOrderOnAClass10Model13Transmitter)
{
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{4, 10, 0, 13};
    r.trips = TripSettings{{800, 780, 120, 100}, 20, kModoSoglieTrip2Min};
    r.Slider3 = -50;
    r.Slider4 = 50;
    r.lev_brk_856 = 1;
    r.valore_damp = 2.5;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error) << plan.error->name;
    const Tables &t = plan.tables;
    ASSERT_EQ(t.U, 26);
    ASSERT_EQ(t.G, 5);

    std::vector<int> expected = {15, 14, 9, 8, 5, 10, 11, 1, 2, 3, 4, 7, 6};
    for (int j = 0; j < 18; ++j)
        expected.push_back(t.layout.D + j); // diode table
    for (int j = 0; j < 18; ++j)
        expected.push_back(t.layout.J + j); // EMF table
    expected.push_back(12);                 // trip mode
    for (int j = 0; j < 3 * 13; ++j)
        expected.push_back(16 + j); // even points
    for (int j = 0; j < 3 * 14; ++j)
        expected.push_back(t.layout.O + j);
    for (int j = 0; j < 3 * 27; ++j)
        expected.push_back(t.layout.T + j);
    for (int a : {223, 224, 225, 226, 219, 220, 221, 222, 227, 217, 218})
        expected.push_back(a);
    expected.push_back(12);  // break level wins
    expected.push_back(226); // damping wins over trip 1's lower high byte
    EXPECT_EQ(Addresses(plan.buffer, plan.buffer.size()), expected);

    const auto m = Image(plan.writes);
    EXPECT_EQ(plan.buffer[static_cast<std::size_t>(Nth_Entry(plan.buffer, 12, 1))].data, kModoSoglieTrip2Min);
    EXPECT_EQ(m[12], kLivelloBrkCurrent);
    EXPECT_EQ(m[226], 25);
    EXPECT_EQ(m[217], 77);
    EXPECT_EQ(m[218], 177);
    EXPECT_EQ(m[227], 20);
    EXPECT_FALSE(plan.dampingFrame);
    EXPECT_EQ(plan.Livello_Brk, kLivelloBrkCurrent);
    ASSERT_TRUE(plan.Damping_Letto);
    EXPECT_NEAR(*plan.Damping_Letto, 25, 1e-9);
}

TEST(ProgrammingPlan, TripWordsInOutputCounts)
{
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{4, 10, 0, 0};
    r.trips = TripSettings{{600, 300, 1200, 0}, 0, 0xF3};
    for (bool direct : {true, false}) {
        r.mA4_20 = direct;
        const ProgrammingPlan plan = Plan_Programming(r);
        ASSERT_FALSE(plan.error);
        const double lo = plan.ends.Dlo, hi = plan.ends.Dhi;
        auto count = [&](double s) { return std::nearbyint(lo + (direct ? s : 1200 - s) * (hi - lo) / 1200); };
        EXPECT_EQ(plan.Soglia_Raw[0], count(600));
        EXPECT_EQ(plan.Soglia_Raw[1], count(300));
        EXPECT_EQ(plan.Soglia_Raw[2], count(1200));
        EXPECT_EQ(plan.Soglia_Raw[3], count(0));
        const auto m = Image(plan.writes);
        EXPECT_EQ(m[223] + 256 * m[224], plan.Soglia_Raw[0]);
        EXPECT_EQ(m[225] + 256 * m[226], plan.Soglia_Raw[1]);
        EXPECT_EQ(m[219] + 256 * m[220], plan.Soglia_Raw[2]);
        EXPECT_EQ(m[221] + 256 * m[222], plan.Soglia_Raw[3]);
        EXPECT_EQ(m[12], direct ? 0x03 : 0xF7);
        EXPECT_EQ(plan.Modo_Soglie, m[12]);
    }
}

TEST(ProgrammingPlan, TripsOutsideTheRangeResendTheLastWords)
{
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{4, 10, 0, 0};
    r.trips = TripSettings{{1300, 300, 100, 0}, 0, 0x01};
    r.Soglia_Raw = {1000, 0x1234, 3000, 32767};
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(Count(plan.buffer, 12), 0);
    EXPECT_EQ(plan.Soglia_Raw, r.Soglia_Raw);
    EXPECT_EQ(plan.Modo_Soglie, 0x01);
    const auto m = Image(plan.writes);
    EXPECT_EQ(m[225], 0x34);
    EXPECT_EQ(m[226], 0x12);
    EXPECT_EQ(m[221] + 256 * m[222], 32767);
}

// Words the read-back took as the transmitter holds them go back byte for byte, also one whose
// high byte (a model 13's long damping) makes it no output count; computed words replace them.
TEST(ProgrammingPlan, WordsAsReadGoBackByteForByte)
{
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{3, 10, 0, 13};
    r.valore_damp = 25.4;
    r.trips = TripSettings{{150, -4000, 50, 40}, 200, 0};
    r.Soglia_Raw = {2500, std::int16_t(0xFE4C), 1200, 1100};
    r.tripWordsAsRead = true;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error) << plan.error->name;
    EXPECT_EQ(plan.tripOutside, (std::array<bool, 4>{false, true, false, false}));
    const std::vector<BufferEntry> trip1Lower = {{225, 0x4C}, {226, 0xFE}};
    EXPECT_NE(std::search(plan.writes.begin(), plan.writes.end(), trip1Lower.begin(), trip1Lower.end(),
                          [](const BufferEntry &a, const BufferEntry &b) {
                              return a.address == b.address && a.data == b.data;
                          }),
              plan.writes.end());
    const auto m = Image(plan.writes);
    EXPECT_EQ(m[219] + 256 * m[220], 1200);
    EXPECT_EQ(m[221] + 256 * m[222], 1100);
    EXPECT_EQ(m[227], 200);

    // Trips inside the range are computed, and no word as read is sent.
    r.trips.points.Soglia1_Bassa = 140;
    const ProgrammingPlan computed = Plan_Programming(r);
    ASSERT_FALSE(computed.error) << computed.error->name;
    EXPECT_FALSE(computed.tripsLeft());
    EXPECT_GT(computed.Soglia_Raw[1], 0);
    EXPECT_LT(computed.Soglia_Raw[1], computed.Soglia_Raw[0]); // 140 below 150 on a direct output
}

TEST(ProgrammingPlan, ClassNineWritesNoClass10Area)
{
    const ProgrammingPlan plan = Plan_Programming(Sample_Request());
    ASSERT_FALSE(plan.error);
    // The widest tables (U = 28, G = 5) end at 225, just below the damping and serial bytes.
    for (const BufferEntry &e : plan.buffer) {
        EXPECT_LE(e.address, 225);
        EXPECT_NE(e.address, 12);
    }
    EXPECT_EQ(plan.tables.layout.last, 225);
    EXPECT_EQ(plan.buffer.back().address, plan.tables.layout.J - 1); // the output table ends it
}

TEST(ProgrammingPlan, OutputByteKeepsItsUpperBits)
{
    ProgrammingRequest r = Sample_Request();
    r.Conf_Uscita = 0xA5;
    r.Codice_Uscita = 2;
    const ProgrammingPlan plan = Plan_Programming(r);
    EXPECT_EQ(plan.buffer[11].address, kAddrOutputByte);
    EXPECT_EQ(plan.buffer[11].data, 0xA6);
    EXPECT_EQ(plan.Conf_Uscita, 0xA6);
}

TEST(ProgrammingPlan, FamiliesOneAndTwoNeverReceiveTheOutputByte)
{
    for (std::int16_t family : {1, 2, 3, 4}) {
        ProgrammingRequest r = Sample_Request();
        r.id.Famiglia_Disp = family;
        const ProgrammingPlan plan = Plan_Programming(r);
        ASSERT_FALSE(plan.error);
        EXPECT_EQ(plan.buffer[11].address, kAddrOutputByte); // queued as entry 12 in any case
        const bool skipped = family <= 2;
        EXPECT_EQ(plan.writes.size(), plan.buffer.size() - (skipped ? 1 : 0)) << family;
        EXPECT_EQ(Count(plan.writes, kAddrOutputByte), skipped ? 0 : 1) << family;
        if (skipped) {
            std::vector<BufferEntry> rest = plan.buffer;
            rest.erase(rest.begin() + 11);
            EXPECT_EQ(plan.writes, rest);
        }
    }
}

TEST(ProgrammingPlan, FlagBit4IsHandedBack)
{
    // Pt100 without linearisation: one point appended past upper.
    ProgrammingRequest r = Sample_Request();
    r.Codice_Ingresso = ic::Pt100;
    r.Flag_Pgm = 1; // 3 wires
    r.linearOn = false;
    r.Ingr_Min_Pgm = 0;
    r.Ingr_Max_Pgm = 200;
    ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Flag_Pgm, 1 | kFlagPuntoAggiunto);
    EXPECT_EQ(plan.buffer[6].data, 1 | kFlagPuntoAggiunto);
    EXPECT_EQ(plan.Ultimo_Punto, 2);
    EXPECT_EQ(plan.Codice_Sensore, 2);
    EXPECT_EQ(plan.Fattore_R0, 1);
    EXPECT_FALSE(plan.Cjc_Interno);
    // A stale bit 4 is cleared when no point is appended.
    r.linearOn = true;
    r.Flag_Pgm = 1 | kFlagLinearRtd | kFlagPuntoAggiunto;
    plan = Plan_Programming(r);
    EXPECT_EQ(plan.Flag_Pgm, 1 | kFlagLinearRtd);
}

TEST(ProgrammingPlan, TableAddressesForTwoSegments)
{
    const ProgrammingPlan plan = Plan_Programming(Voltage(0, 100, DeviceIdentity{4, 9, 0, 0}));
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Ultimo_Punto, 2);
    EXPECT_EQ(plan.Ultimo_Punto_Giunto, 2);
    const auto m = Image(plan.writes);
    EXPECT_EQ(m[1], 19);
    EXPECT_EQ(m[2], 28);
    EXPECT_EQ(m[3], 34);
    EXPECT_EQ(m[4], 43);
    // Point 2 at 16, points 1 and 3 at O, outputs at T; no junction table with a voltage input.
    EXPECT_EQ(Addresses(plan.buffer, plan.buffer.size()),
              (std::vector<int>{15, 14, 9,  8,  5,  10, 11, 1,  2,  3,  4,  7,  6,  16, 17, 18,
                                28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
    const auto f = *Codifica_Float(plan.tables.Tab_Convertitore[2]);
    EXPECT_EQ(m[16], f.low());
    EXPECT_EQ(m[17], f.high());
    EXPECT_EQ(m[18], f.exponent);
}

TEST(ProgrammingPlan, CustomPathIsChosenByTheCustomFlagOfTheHandOver)
{
    ProgrammingRequest r = Sample_Request();
    r.Codice_Ingresso = ic::Pt100;
    r.Flag_Pgm = 0; // bit 5 clear: the hand-over's custom flag decides
    r.Ingresso_Custom = true;
    r.Ultimo_Punto = 4;
    r.Punto_Aggiunto = true;
    r.Punti_Fisico = {-50, 0, 100, 200, 300};
    r.Punti_Ingresso = {80.31f, 100, 138.5f, 175.0f, 212.0f};
    r.Ingr_Min_Pgm = -50;
    r.Ingr_Max_Pgm = 200;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.Codice_Sensore, 3); // last electrical value 212 Ohm, 2 wires
    EXPECT_EQ(plan.Ingr_Max_Pgm, 200.0f);
    EXPECT_EQ(plan.Ingr_Min_Pgm, -50.0f);
    EXPECT_TRUE(plan.Flag_Pgm & kFlagPuntoAggiunto);
    EXPECT_EQ(plan.Ultimo_Punto, 4);
    EXPECT_EQ(plan.Ultimo_Punto_Giunto, 5);
    EXPECT_NEAR(plan.tables.Tab_Elettrico[2], 100 * plan.model.Ipt100, 1e-4);
}

TEST(ProgrammingPlan, CustomTableInFahrenheitMapsTheSameOutput)
{
    // The same custom thermocouple entered in degrees C and in degrees F gives the same output
    // counts and junction tables; only the unit flag differs.
    auto request = [](bool fahrenheit) {
        ProgrammingRequest r = Sample_Request();
        r.Ingresso_Custom = true;
        r.Flag_Pgm = kFlagCjcInterno | kFlagCustom | (fahrenheit ? kFlagFahrenheit : 0);
        r.Ultimo_Punto = 2;
        r.Ultimo_Punto_Giunto = 1;
        const float c[] = {0, 100, 200};
        for (int i = 0; i < 3; ++i) {
            r.Punti_Fisico[static_cast<std::size_t>(i)] = fahrenheit ? c[i] * 9 / 5 + 32 : c[i];
            r.Punti_Ingresso[static_cast<std::size_t>(i)] = c[i] * 0.04f;
        }
        r.Ingr_Min_Pgm = r.Punti_Fisico[0];
        r.Ingr_Max_Pgm = r.Punti_Fisico[2];
        r.In_fisicoG[0] = fahrenheit ? 32 : 0;
        r.In_fisicoG[1] = fahrenheit ? 122 : 50;
        r.In_VoltG[1] = 2.02;
        return r;
    };
    const ProgrammingPlan c = Plan_Programming(request(false));
    const ProgrammingPlan f = Plan_Programming(request(true));
    ASSERT_FALSE(c.error);
    ASSERT_FALSE(f.error);
    EXPECT_EQ(f.rangeCode, c.rangeCode); // stored in degrees C
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(f.tables.Tab_Uscita[static_cast<std::size_t>(i)], c.tables.Tab_Uscita[static_cast<std::size_t>(i)],
                    1e-3)
            << i;
        EXPECT_EQ(f.tables.Tab_Convertitore[static_cast<std::size_t>(i)],
                  c.tables.Tab_Convertitore[static_cast<std::size_t>(i)]);
    }
    EXPECT_NEAR(f.tables.Tab_Uscita[3], f.ends.Dhi, 1e-3);
    EXPECT_NEAR(f.tables.diode[2], c.tables.diode[2], 1e-9);
    EXPECT_EQ(f.tables.emf[2], c.tables.emf[2]);
}

// ---- Damping --------------------------------------------------------------------------

struct DampingCase {
    const char *name;
    std::int16_t model;
    double seconds;
    int written; // -1: not written
    bool message;
};

class DampingTable : public ::testing::TestWithParam<DampingCase> {};

TEST_P(DampingTable, WritesOrWarns)
{
    const DampingCase &c = GetParam();
    ProgrammingRequest r = Sample_Request();
    r.id.Modello_Disp = c.model;
    r.valore_damp = c.seconds;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error);
    EXPECT_EQ(plan.dampingLimitMessage, c.message);
    const int inBuffer = Count(plan.buffer, kAddrDamping);
    if (c.model == 12) {
        EXPECT_EQ(inBuffer, 0);
        EXPECT_EQ(plan.dampingFrame.has_value(), c.written >= 0);
        if (plan.dampingFrame) {
            EXPECT_EQ(*plan.dampingFrame, c.written);
        }
    } else {
        EXPECT_FALSE(plan.dampingFrame);
        EXPECT_EQ(inBuffer, c.written >= 0 ? 1 : 0);
        if (c.written >= 0) {
            EXPECT_EQ(plan.buffer.back().address, kAddrDamping);
            EXPECT_EQ(plan.buffer.back().data, c.written);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DampingTable,
    ::testing::Values(DampingCase{"Model12_30s", 12, 30, 100, false}, DampingCase{"Model12_31s", 12, 31, -1, true},
                      DampingCase{"Model12_0_9s", 12, 0.9, 3, false},
                      DampingCase{"Model13_25_4s", 13, 25.4, 254, false},
                      DampingCase{"Model13_25_6s", 13, 25.6, -1, true}, DampingCase{"Model13_0s", 13, 0, 0, false},
                      DampingCase{"Model0_ignored", 0, 99, -1, false}),
    [](const ::testing::TestParamInfo<DampingCase> &info) { return std::string(info.param.name); });

// ---- Values that cannot be sent -----------------------------------------------------

struct FaultCase {
    const char *name;
    void (*edit)(ProgrammingRequest &);
    PlanFault fault;
    int index;
};

class FaultTable : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, NamesTheValueAndSendsNothing)
{
    const FaultCase &c = GetParam();
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{4, 10, 0, 0};
    r.trips = TripSettings{{600, 300, 200, 100}, 20, 0};
    c.edit(r);
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_TRUE(plan.error);
    EXPECT_EQ(plan.error->fault, c.fault) << plan.error->name;
    EXPECT_EQ(plan.error->index, c.index);
    EXPECT_FALSE(plan.error->name.empty());
    EXPECT_TRUE(plan.buffer.empty());
    EXPECT_TRUE(plan.writes.empty());
    EXPECT_FALSE(plan.dampingFrame);
    EXPECT_FALSE(plan.noise.ask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTable,
    ::testing::Values(
        FaultCase{"TripDelayBeyond12_75s", [](ProgrammingRequest &r) { r.trips.Ritardo_Soglie = 256; },
                  PlanFault::TripDelay, 0},
        FaultCase{"TripDelayHalfRoundsUp", [](ProgrammingRequest &r) { r.trips.Ritardo_Soglie = 255.5f; },
                  PlanFault::TripDelay, 0},
        FaultCase{"NegativeTripDelay", [](ProgrammingRequest &r) { r.trips.Ritardo_Soglie = -1; }, PlanFault::TripDelay,
                  0},
        FaultCase{"NegativeDamping",
                  [](ProgrammingRequest &r) {
                      r.id.Modello_Disp = 13;
                      r.valore_damp = -0.01;
                  },
                  PlanFault::Damping, 0},
        FaultCase{"DampingNoNumber",
                  [](ProgrammingRequest &r) {
                      r.id.Modello_Disp = 12;
                      r.valore_damp.reset();
                  },
                  PlanFault::Damping, 0},
        // The trips' counts lie between the output ends' counts: an end that is no trip word is
        // the output range's fault, named so, not that of the first trip inside the range.
        FaultCase{"OutputEndBeyondATripWord",
                  [](ProgrammingRequest &r) {
                      r.outUpper = 4000; // output ends far past the calibration
                  },
                  PlanFault::TableValue, static_cast<int>(PlanTable::Uscita)},
        // With no trip inside the range the table itself holds the count no converter takes.
        FaultCase{"OutputCountBeyondAWordWithTheTripsLeft",
                  [](ProgrammingRequest &r) {
                      r.outUpper = 4000;
                      r.trips.points = TripPoints{5000, 5000, 5000, 5000};
                  },
                  PlanFault::TableValue, static_cast<int>(PlanTable::Uscita)},
        FaultCase{"OutputEndsOfAHalfWrittenMemory",
                  [](ProgrammingRequest &r) {
                      r.outUpper = -1.05e36f; // as a read-back of unwritten table bytes gave them
                      r.outLower = -1.05e36f;
                  },
                  PlanFault::TableValue, static_cast<int>(PlanTable::Uscita)},
        FaultCase{"StaleTripWordNegative",
                  [](ProgrammingRequest &r) {
                      r.trips.points.Soglia2_Bassa = -100; // outside: the last words are sent again
                      r.Soglia_Raw = {10, 20, 30, -5};
                  },
                  PlanFault::TripPoint, 4},
        FaultCase{"RegulatorOutsideAByte", [](ProgrammingRequest &r) { r.Slider4 = 200; }, PlanFault::Regulator, 4},
        FaultCase{"RangeTooWide", [](ProgrammingRequest &r) { r.Ingr_Max_Pgm = 20000; }, PlanFault::InputRange, 0},
        FaultCase{"OutputCalibrationFlat",
                  [](ProgrammingRequest &r) {
                      r.Taratura_Uscita[2] = r.Taratura_Uscita[3];
                      r.trips.points.Soglia1_Alta = 5000; // no trip counts to compute
                  },
                  PlanFault::TableValue, static_cast<int>(PlanTable::Uscita)},
        FaultCase{"NoAttenuation",
                  [](ProgrammingRequest &r) {
                      r.Codice_Ingresso = ic::Voltage;
                      r.Flag_Pgm = 0;
                      r.Ingr_Max_Pgm = 1000;
                      r.linearVisible = false;
                      // NA600 equal to NA0: no attenuation can be derived
                      r.calibration.bytes[241 - kFactoryCalFirst] = r.calibration.bytes[239 - kFactoryCalFirst];
                      r.calibration.bytes[242 - kFactoryCalFirst] = r.calibration.bytes[240 - kFactoryCalFirst];
                  },
                  PlanFault::TableValue, static_cast<int>(PlanTable::Convertitore)},
        FaultCase{"CjcOffsetNoNumber", [](ProgrammingRequest &r) { r.valore_offset_cjc.reset(); }, PlanFault::CjcOffset,
                  0},
        FaultCase{"CustomEvenPointCount",
                  [](ProgrammingRequest &r) {
                      r.Ingresso_Custom = true;
                      r.Ultimo_Punto = 3;
                  },
                  PlanFault::PointCount, 0},
        FaultCase{"CustomTooManyPoints",
                  [](ProgrammingRequest &r) {
                      r.Ingresso_Custom = true;
                      r.Ultimo_Punto = 28; // 29 points on class 10
                  },
                  PlanFault::PointCount, 0},
        FaultCase{"CustomJunctionTooLong",
                  [](ProgrammingRequest &r) {
                      r.Ingresso_Custom = true;
                      r.Ultimo_Punto = 2;
                      r.Ultimo_Punto_Giunto = 6;
                  },
                  PlanFault::PointCount, 1}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

TEST(ProgrammingPlan, AnEarlyFaultHandsBackTheCallersValues)
{
    ProgrammingRequest r = Sample_Request();
    r.Ingresso_Custom = true;
    r.Ultimo_Punto = 3; // an even point count
    r.Ultimo_Punto_Giunto = 2;
    r.Soglia_Raw = {1, 2, 3, 4};
    r.Conf_Uscita = 0x42;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_TRUE(plan.error);
    EXPECT_EQ(plan.Flag_Pgm, r.Flag_Pgm);
    EXPECT_EQ(plan.Ingr_Max_Pgm, r.Ingr_Max_Pgm);
    EXPECT_EQ(plan.Ingr_Min_Pgm, r.Ingr_Min_Pgm);
    EXPECT_EQ(plan.Ultimo_Punto, 3);
    EXPECT_EQ(plan.Ultimo_Punto_Giunto, 2);
    EXPECT_EQ(plan.Conf_Uscita, 0x42);
    EXPECT_EQ(plan.Soglia_Raw, r.Soglia_Raw);
}

TEST(ProgrammingPlan, EdgesOfTheFaultsStillSend)
{
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{4, 10, 0, 13};
    r.trips = TripSettings{{600, 300, 200, 100}, 255.4f, 0};
    r.valore_damp = 0;
    r.Slider3 = -127;
    r.Slider4 = 128;
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error) << plan.error->name;
    const auto m = Image(plan.writes);
    EXPECT_EQ(m[227], 255);
    EXPECT_EQ(m[217], 0);
    EXPECT_EQ(m[218], 255);
    EXPECT_EQ(m[226], 0);
}

// Trips are entered in the unit the window shows the range in, and meet the range in the
// unit the run prepares it in. The words are worked out by hand for the sample calibration
// (family 4, 4..20 mA direct): k = (3392 - 808) / (19.987 - 4.012) = 161.7527 counts per mA,
// Dlo = 808 - k * (4.012 - 4) = 806.059 and Dhi = 3392 - k * (19.987 - 20) = 3394.103, so the
// span of the range covers 2588.044 counts.
struct TripUnitCase {
    const char *name;
    std::int16_t code;
    std::int16_t flags;
    float lower, upper;                // as the window shows them
    TripSettings trips;                // as the window shows them
    std::array<std::int16_t, 4> words; // trip 1 upper, trip 1 lower, trip 2 upper, trip 2 lower
};

class TripsInTheWindowsUnit : public ::testing::TestWithParam<TripUnitCase> {};

TEST_P(TripsInTheWindowsUnit, GiveTheWordsOfThePreparedRange)
{
    const TripUnitCase &c = GetParam();
    ProgrammingRequest r = Sample_Request();
    r.id = DeviceIdentity{4, 10, 0, 0};
    r.Codice_Ingresso = c.code;
    r.Flag_Pgm = c.flags;
    r.Ingr_Min_Pgm = c.lower;
    r.Ingr_Max_Pgm = c.upper;
    r.linearVisible = c.code <= ic::Ni1000;
    r.trips = c.trips;
    r.Soglia_Raw = {1, 2, 3, 4}; // what a read-back left: must not be sent
    const ProgrammingPlan plan = Plan_Programming(r);
    ASSERT_FALSE(plan.error) << plan.error->name;
    EXPECT_FALSE(plan.tripsLeft());
    EXPECT_EQ(plan.Soglia_Raw, c.words);
    const auto m = Image(plan.writes);
    EXPECT_EQ(m[223] + 256 * m[224], c.words[0]);
    EXPECT_EQ(m[225] + 256 * m[226], c.words[1]);
    EXPECT_EQ(m[219] + 256 * m[220], c.words[2]);
    EXPECT_EQ(m[221] + 256 * m[222], c.words[3]);
    EXPECT_EQ(Count(plan.buffer, kAddrModoSoglie), 1);

    // Just beyond the range's upper end in the window's unit is outside, and only that point.
    r.trips.points.Soglia2_Alta = c.upper + 0.5f;
    const ProgrammingPlan beyond = Plan_Programming(r);
    ASSERT_FALSE(beyond.error);
    EXPECT_EQ(beyond.tripOutside, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(beyond.Soglia_Raw, r.Soglia_Raw);
    EXPECT_EQ(Count(beyond.buffer, kAddrModoSoglie), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TripsInTheWindowsUnit,
                         ::testing::Values(
                             // 0..100 % is the fraction 0..1: 80 % gives 806.059 + 0.8 * 2588.044 = 2876.494, 75 %
                             // 2747.092, 20 % 1323.668, 15 % 1194.266.
                             TripUnitCase{"Potentiometer_percent",
                                          ic::Pot1,
                                          0,
                                          0,
                                          100,
                                          TripSettings{{80, 75, 20, 15}, 20, 0},
                                          {2876, 2747, 1324, 1194}},
                             // 32..400 degrees F is 0..204.444 degrees C; 300 F = 148.889 C gives
                             // 806.059 + 148.889 / 204.444 * 2588.044 = 2690.830, 290 F = 143.333 C 2620.503,
                             // 60 F = 15.556 C 1002.975, 50 F = 10 C 932.648.
                             TripUnitCase{"Pt100_fahrenheit",
                                          ic::Pt100,
                                          kFlagFahrenheit | kFlagLinearRtd,
                                          32,
                                          400,
                                          TripSettings{{300, 290, 60, 50}, 20, 0},
                                          {2691, 2621, 1003, 933}},
                             // 32..2000 degrees F is 0..1093.333 degrees C; 1500 F = 815.556 C gives 2736.571,
                             // 1490 F = 810 C 2723.421, 200 F = 93.333 C 1026.990, 190 F = 87.778 C 1013.839.
                             TripUnitCase{"TcK_fahrenheit",
                                          ic::TcK,
                                          kFlagFahrenheit | kFlagCjcInterno | kFlagLinearTc,
                                          32,
                                          2000,
                                          TripSettings{{1500, 1490, 200, 190}, 20, 0},
                                          {2737, 2723, 1027, 1014}}),
                         [](const ::testing::TestParamInfo<TripUnitCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace codec

namespace codec {
namespace {

namespace ic = input_code;

// Every input over its widest range on every kind of transmitter: the plan can be sent, and it
// writes only configuration addresses, its tables inside their area.
TEST(ProgrammingPlan, EveryInputOnEveryTransmitterStaysInItsArea)
{
    struct Input {
        std::int16_t code;
        float lower, upper;
        bool linearVisible;
    };
    const Input inputs[] = {
        {ic::TcK, -200, 1370, true},        {ic::TcJ, -210, 1200, true},   {ic::TcS, 0, 1767, true},
        {ic::TcR, -50, 1767, true},         {ic::TcB, 250, 1820, true},    {ic::TcE, -270, 1000, true},
        {ic::TcT, -270, 400, true},         {ic::TcN, -270, 1300, true},   {ic::Pt100, -200, 850, true},
        {ic::Pt1000, -200, 850, true},      {ic::Ni100, -60, 180, true},   {ic::Ni1000, -60, 180, true},
        {ic::Pot1, 0, 100, false},          {ic::Pot3, 0, 100, false},     {ic::Voltage, -10000, 10000, false},
        {ic::Voltage, 0, 2, false},         {ic::Current, -20, 20, false}, {ic::Resistance, 0, 2000, false},
        {ic::TempDifference, 0, 50, false},
    };
    const DeviceIdentity ids[] = {{1, 9, 2, 0},  {2, 9, 4, 0},  {3, 9, 0, 0},   {4, 9, 0, 0},
                                  {4, 10, 0, 0}, {4, 10, 5, 0}, {3, 10, 0, 13}, {4, 9, 0, 12}};
    for (const Input &in : inputs) {
        for (const DeviceIdentity &id : ids) {
            for (int variant = 0; variant < 4; ++variant) {
                ProgrammingRequest r = testing::Sample_Request();
                r.id = id;
                r.Codice_Ingresso = in.code;
                r.Flag_Pgm = in.code <= 8 ? kFlagCjcInterno : 1;
                r.Ingr_Min_Pgm = in.lower;
                r.Ingr_Max_Pgm = in.upper;
                r.linearVisible = in.linearVisible;
                r.linearOn = (variant & 1) != 0;
                r.mA4_20 = (variant & 2) != 0;
                // The temperature difference maps its span onto 0..800: trips cannot be placed.
                const bool tripsInside = in.code != ic::TempDifference;
                // Trips at the range's ends, in the range's own unit (percent for a potentiometer).
                r.trips = tripsInside ? TripSettings{{in.upper, in.lower, in.lower, in.lower}, 20, 0}
                                      : TripSettings{{-1, -1, -1, -1}, 20, 0};
                const ProgrammingPlan plan = Plan_Programming(r);
                const std::string where = std::to_string(in.code) + " on " + std::to_string(id.Famiglia_Disp) + "/"
                                          + std::to_string(id.Classe_Disp) + "/" + std::to_string(id.Modello_Disp)
                                          + " variant " + std::to_string(variant);
                ASSERT_FALSE(plan.error) << where << ": " << plan.error->name;
                const int tableEnd = plan.tables.layout.last;
                EXPECT_LE(tableEnd, id.Classe_Disp == 10 ? 216 : 225) << where;
                EXPECT_EQ(plan.Ultimo_Punto % 2, 0) << where;
                for (const BufferEntry &e : plan.writes) {
                    const int a = e.address;
                    const bool header = a >= 1 && a <= 15 && a != 13;
                    const bool tables = a >= kAddrTablesStart && a <= tableEnd;
                    const bool class10 = id.Classe_Disp == 10 && a >= 217 && a <= 227;
                    const bool damping = (id.Modello_Disp == 12 || id.Modello_Disp == 13) && a == 226;
                    EXPECT_TRUE(header || tables || class10 || damping) << where << ": address " << a;
                }
                // Every table point is written once, in its table's place.
                const std::size_t junction =
                    plan.Cjc_Interno ? 6u * static_cast<std::size_t>(plan.Ultimo_Punto_Giunto + 1) : 0u;
                const std::size_t tablesBytes = 6u * static_cast<std::size_t>(plan.Ultimo_Punto + 1) + junction
                                                + (in.code == ic::TempDifference ? 3u : 0u);
                const std::size_t tail = id.Classe_Disp == 10 ? 11u : 0u;
                const std::size_t extra =
                    (id.Modello_Disp == 13 ? 2u : 0u) + (id.Classe_Disp == 10 && tripsInside ? 1u : 0u);
                EXPECT_EQ(plan.buffer.size(), 13u + tablesBytes + tail + extra) << where;
            }
        }
    }
}

} // namespace
} // namespace codec

namespace codec {
namespace {

// A model-13 break-level list with no entry chosen (the families that offer no levels) chooses
// nothing: address 12 receives the level read, as it was.
TEST(ProgrammingPlan, ABreakLevelListWithNoEntryKeepsTheLevelRead)
{
    for (std::int16_t family : {1, 2, 3, 4})
        for (std::int16_t klass : {9, 10})
            for (int level : {kLivelloBrkNone, kLivelloBrkVoltage, kLivelloBrkCurrent, 0x25}) {
                ProgrammingRequest r = Sample_Request();
                r.id = DeviceIdentity{family, klass, 0, kModel13};
                r.valore_damp = 2.5;
                r.lev_brk_856 = -1;
                r.Livello_Brk = static_cast<std::int16_t>(level);
                const std::string where = "family " + std::to_string(family) + " class " + std::to_string(klass)
                                          + " level " + std::to_string(level);
                const ProgrammingPlan plan = Plan_Programming(r);
                ASSERT_FALSE(plan.error) << where;
                EXPECT_EQ(Image(plan.writes)[kAddrLivelloBrk], level) << where;
                EXPECT_EQ(plan.Livello_Brk, level) << where;
                // A chosen entry still decides the level.
                r.lev_brk_856 = 0;
                EXPECT_EQ(Image(Plan_Programming(r).writes)[kAddrLivelloBrk], kLivelloBrkNone) << where;
                r.lev_brk_856 = 1;
                EXPECT_EQ(Image(Plan_Programming(r).writes)[kAddrLivelloBrk], kLivelloBrkCurrent) << where;
            }
}

// Models 12 and 13 write the damping over the high byte of trip 1's lower word: the plan says
// when the transmitter will hold that word otherwise than computed.
TEST(ProgrammingPlan, SaysWhenTheDampingChangesTrip1Lower)
{
    for (std::int16_t model : {kModel12, kModel13}) {
        SCOPED_TRACE("model " + std::to_string(model));
        ProgrammingRequest r = Sample_Request();
        r.id = DeviceIdentity{4, 10, 0, model};
        r.trips = TripSettings{TripPoints{800, 776, 120, 100}, 20, 0};
        r.valore_damp = 0.0;
        const ProgrammingPlan typed = Plan_Programming(r);
        ASSERT_FALSE(typed.error) << typed.error->name;
        ASSERT_FALSE(typed.tripsLeft());
        const int high = static_cast<std::uint16_t>(typed.Soglia_Raw[1]) >> 8;
        ASSERT_NE(high, 0);
        EXPECT_TRUE(typed.trip1LowerUnderDamping);
        // Model 12 sends its damping in a frame of its own, after the buffer.
        EXPECT_EQ(typed.dampingFrame ? *typed.dampingFrame : Image(typed.writes)[226], 0);

        // A damping whose count is the word's high byte leaves the word as computed.
        r.valore_damp = high * Damping_Step(model);
        if (high < (model == kModel13 ? 255 : 101)) {
            const ProgrammingPlan same = Plan_Programming(r);
            ASSERT_FALSE(same.error);
            EXPECT_FALSE(same.trip1LowerUnderDamping);
        }

        // A damping beyond its limits is not written: the word's own high byte stays.
        r.valore_damp = 31.0;
        const ProgrammingPlan beyond = Plan_Programming(r);
        ASSERT_FALSE(beyond.error);
        ASSERT_TRUE(beyond.dampingLimitMessage);
        EXPECT_FALSE(beyond.trip1LowerUnderDamping);

        // Trip 1 lower outside the range is named by the trips left; trip 2 outside leaves the
        // words as read, whose high byte the damping changes all the same.
        r.valore_damp = 2.4;
        r.Soglia_Raw = {2500, 1100, 1200, 1000};
        r.trips.points.Soglia1_Bassa = -50;
        const ProgrammingPlan lowerOutside = Plan_Programming(r);
        ASSERT_FALSE(lowerOutside.error);
        EXPECT_TRUE(lowerOutside.tripOutside[1]);
        EXPECT_FALSE(lowerOutside.trip1LowerUnderDamping);
        r.trips.points.Soglia1_Bassa = 776;
        r.trips.points.Soglia2_Alta = 1300;
        const ProgrammingPlan trip2Outside = Plan_Programming(r);
        ASSERT_FALSE(trip2Outside.error);
        ASSERT_TRUE(trip2Outside.tripsLeft());
        EXPECT_TRUE(trip2Outside.trip1LowerUnderDamping); // 1100 has high byte 4
        r.Soglia_Raw[1] = static_cast<std::int16_t>(std::nearbyint(2.4 / Damping_Step(model)) * 256 + 0x4C);
        EXPECT_FALSE(Plan_Programming(r).trip1LowerUnderDamping);
    }

    // Other models keep no damping there, and class 9 has no trips.
    for (DeviceIdentity id : {DeviceIdentity{4, 10, 0, 0}, DeviceIdentity{4, 9, 0, kModel12}}) {
        ProgrammingRequest r = Sample_Request();
        r.id = id;
        r.trips = TripSettings{TripPoints{800, 776, 120, 100}, 20, 0};
        r.valore_damp = 0.0;
        const ProgrammingPlan plan = Plan_Programming(r);
        ASSERT_FALSE(plan.error);
        EXPECT_FALSE(plan.trip1LowerUnderDamping) << id.Classe_Disp << "/" << id.Modello_Disp;
    }
}

// A damping beyond its limits leaves the transmitter's damping as it is. On class 10, byte 226
// is also trip 1's lower high byte, written all the same: the count last read goes back there.
TEST(ProgrammingPlan, DampingBeyondItsLimitsKeepsTheReadCount)
{
    struct Case {
        std::int16_t model, classe;
        double seconds;
        std::optional<std::uint8_t> read;
        int held;          // what 226 holds after the run
        bool trip1Changed; // trip 1's lower word does not read back as computed
    };
    // The trips give trip 1's lower word a high byte of 9 on both models.
    const Case cases[] = {
        {kModel12, 10, 31.0, 7, 7, true},   {kModel12, 10, 31.0, std::nullopt, 9, false},
        {kModel12, 10, 2.4, 7, 8, true},    {kModel12, 9, 31.0, 7, -1, false},
        {kModel13, 10, 25.6, 40, 40, true}, {kModel13, 10, 25.6, std::nullopt, 9, false},
        {kModel13, 10, 2.5, 40, 25, true},  {kModel13, 9, 25.6, 40, -1, false},
        {kModel12, 10, 31.0, 9, 9, false},  {kModel13, 10, 99.0, 9, 9, false},
        {0, 10, 99.0, 7, 9, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " class " + std::to_string(c.classe) + " damping "
                     + std::to_string(c.seconds) + " read " + (c.read ? std::to_string(*c.read) : "none"));
        ProgrammingRequest r = Sample_Request();
        r.id = DeviceIdentity{4, c.classe, 0, c.model};
        r.trips = TripSettings{TripPoints{800, 776, 120, 100}, 20, 0};
        r.valore_damp = c.seconds;
        r.dampingCountRead = c.read;
        const ProgrammingPlan plan = Plan_Programming(r);
        ASSERT_FALSE(plan.error) << plan.error->name;
        if (c.classe == 10) {
            ASSERT_FALSE(plan.tripsLeft());
            ASSERT_EQ(static_cast<std::uint16_t>(plan.Soglia_Raw[1]) >> 8, 9);
        }
        const bool beyond = c.seconds / (c.model == kModel13 ? 0.1 : 0.3) >= (c.model == kModel13 ? 255 : 101);
        EXPECT_EQ(plan.dampingLimitMessage, Has_Damping(c.model) && beyond);
        // Model 12 sends its damping in a frame of its own after the buffer; model 13 queues it
        // after the trip words.
        if (c.model == kModel12) {
            EXPECT_EQ(plan.dampingFrame ? int(*plan.dampingFrame) : Image(plan.writes)[kAddrDamping], c.held);
        } else {
            EXPECT_FALSE(plan.dampingFrame);
            EXPECT_EQ(Image(plan.writes)[kAddrDamping], c.held);
            if (c.model == kModel13 && c.classe == 10) {
                EXPECT_GT(Nth_Entry(plan.writes, kAddrDamping, Count(plan.writes, kAddrDamping)),
                          Nth_Entry(plan.writes, kAddrTrip1Lower));
            }
        }
        EXPECT_EQ(plan.trip1LowerUnderDamping, c.trip1Changed);
    }
}

} // namespace
} // namespace codec
