/*
 * Checks how an input's code, wiring flags, range and device model become a sensor configuration
 * byte and its range multiplier. It covers three entry points: the ordinary one, which also takes
 * a device identity, the variant-5 one and the one for custom tables. A single case table, kCases,
 * feeds two tests: one checks the byte, the other checks which shared values the result carries
 * (internal cold junction, R0 factor, forced range), so each new row is tested both ways. Further
 * tests cover the point scale chosen when a byte is read back, that scale's coverage of every byte
 * the custom entry point sends, and the voltage limits of break detection.
 */
#include <gtest/gtest.h>

#include "codec/input_config.h"
#include "codec/memory_map.h"

namespace codec {
namespace {

namespace ic = input_code;

// Selects which of the three entry points Configure calls for a case.
enum class Variant { Ordinary, Var5, Custom };

// Gives the variant's name for the failure trace; the empty string after the switch is reached
// only for a value outside the three enumerators.
const char *Name(Variant v)
{
    switch (v) {
    case Variant::Ordinary: return "ordinary";
    case Variant::Var5: return "var5";
    case Variant::Custom: return "custom";
    }
    return "";
}

// One row of kCases: the inputs handed to the chosen entry point and the sensor byte it must give.
// model is read only by the ordinary variant.
struct Case {
    Variant variant;
    // An input_code value, or a bare number such as 0, 9 or 57 that no rule matches, for which the
    // expected byte is 0.
    std::int16_t code;
    std::int16_t flags;
    float maximum; // custom: electrical value of the last point
    float minimum; // custom: electrical value of the first point
    std::int16_t model;
    // The sensor byte the entry point must return; 0 means the inputs give no configuration.
    std::int16_t expected;
};

// Dispatches a case to its entry point. The ordinary one gets a default DeviceIdentity with only
// the model number set, so here only the model can change which table it uses. The custom one
// takes the first point's value before the last, so minimum is passed ahead of maximum, unlike the
// other two.
InputConfig Configure(const Case &c)
{
    switch (c.variant) {
    case Variant::Ordinary: {
        DeviceIdentity id;
        id.Modello_Disp = c.model;
        return Conf_Ingresso(c.code, c.flags, c.maximum, c.minimum, id);
    }
    case Variant::Var5: return Conf_Ingresso_Var5(c.code, c.flags, c.maximum, c.minimum);
    case Variant::Custom: return Conf_Ingresso_Custom(c.code, c.flags, c.minimum, c.maximum);
    }
    // Reached only for a Variant outside the enumerators, giving a default InputConfig.
    return {};
}

// Wires in flags bits 1-0.
constexpr std::int16_t W2 = 0, W3 = 1, W4 = 2, WNone = 3;

// Rows are grouped by variant, and neighbouring rows often sit on either side of a boundary. For
// example, Resistance on two wires gives 3 at maximum 212 and 67 at 213, and variant-5 Pt100 gives
// 3 at 700 and 131 at 701.
const Case kCases[] = {
    // Voltage, the twelve windows in order; the first holding one decides.
    {Variant::Ordinary, ic::Voltage, 0, 50, 0, 0, 7},
    {Variant::Ordinary, ic::Voltage, 0, 70, -15, 0, 7}, // window ends are inclusive
    {Variant::Ordinary, ic::Voltage, 0, 40, -40, 0, 6}, // the first window fails on its low end
    {Variant::Ordinary, ic::Voltage, 0, 100, -10, 0, 71},
    {Variant::Ordinary, ic::Voltage, 0, 130, -130, 0, 70},
    {Variant::Ordinary, ic::Voltage, 0, 840, -180, 0, 135},
    {Variant::Ordinary, ic::Voltage, 0, 510, -510, 0, 134},
    {Variant::Ordinary, ic::Voltage, 0, 1320, -280, 0, 9},
    {Variant::Ordinary, ic::Voltage, 0, 800, -800, 0, 8},
    {Variant::Ordinary, ic::Voltage, 0, 3900, -900, 0, 73},
    {Variant::Ordinary, ic::Voltage, 0, 2400, -2400, 0, 72},
    {Variant::Ordinary, ic::Voltage, 0, 10000, 0, 0, 137},
    {Variant::Ordinary, ic::Voltage, 0, 10000, -10000, 0, 136},
    {Variant::Ordinary, ic::Voltage, 0, 0, -12000, 0, 0},
    {Variant::Ordinary, ic::Voltage, 0, 100, -10, 12, 71}, // model 12 uses the common table
    // Voltage on model 13.
    {Variant::Ordinary, ic::Voltage, 0, 80, -80, 13, 7},
    {Variant::Ordinary, ic::Voltage, 0, 100, 0, 13, 135},
    {Variant::Ordinary, ic::Voltage, 0, 840, -100, 13, 135},
    {Variant::Ordinary, ic::Voltage, 0, 1000, 0, 13, 138},
    {Variant::Ordinary, ic::Voltage, 0, 900, -120, 13, 138},
    {Variant::Ordinary, ic::Voltage, 0, 900, -100, 13, 0},
    {Variant::Ordinary, ic::Voltage, 0, 900, -50, 13, 0},
    // Current.
    {Variant::Ordinary, ic::Current, 0, 20, 4, 0, 138},
    {Variant::Ordinary, ic::Current, 0, 20, 4, 12, 138},
    {Variant::Ordinary, ic::Current, 0, 20, 4, 13, 136},
    // RTD.
    {Variant::Ordinary, ic::Pt100, W3, 300, 0, 0, 2},
    {Variant::Ordinary, ic::Pt100, W3, 301, 0, 0, 66},
    {Variant::Ordinary, ic::Pt100, W2, 100, -50, 0, 3},
    {Variant::Ordinary, ic::Pt100, W4, 850, 0, 0, 68},
    {Variant::Ordinary, ic::Pt100, WNone, 100, 0, 0, 0},
    {Variant::Ordinary, ic::Ni100, W3, 5000, 0, 0, 2},
    {Variant::Ordinary, ic::Pt1000, W4, 100, 0, 0, 132},
    {Variant::Ordinary, ic::Ni1000, W2, 100, 0, 0, 131},
    {Variant::Ordinary, ic::Pt1000, WNone, 100, 0, 0, 0},
    // Resistance: class by the maximum and the model.
    {Variant::Ordinary, ic::Resistance, W2, 212, 0, 0, 3},
    {Variant::Ordinary, ic::Resistance, W2, 213, 0, 0, 67},
    {Variant::Ordinary, ic::Resistance, W3, 550, 0, 0, 66},
    {Variant::Ordinary, ic::Resistance, W2, 551, 0, 0, 131},
    {Variant::Ordinary, ic::Resistance, W2, 100, 0, 12, 131},
    {Variant::Ordinary, ic::Resistance, W4, 500, 0, 12, 132},
    {Variant::Ordinary, ic::Resistance, W2, 500, 0, 13, 3},
    {Variant::Ordinary, ic::Resistance, W2, 551, 0, 13, 131},
    {Variant::Ordinary, ic::Resistance, WNone, 100, 0, 0, 0},
    // Potentiometer, thermocouple, temperature difference, no rule.
    {Variant::Ordinary, ic::Pot1, 0, 1, 0, 0, 5},
    {Variant::Ordinary, ic::Pot2, 0, 1, 0, 0, 69},
    {Variant::Ordinary, ic::Pot3, 0, 1, 0, 0, 133},
    {Variant::Ordinary, ic::TcK, kFlagCjcInterno, 1200, 0, 0, 1},
    {Variant::Ordinary, ic::TcN, 0, 1200, 0, 0, 7},
    {Variant::Ordinary, ic::TcB, kFlagCjcInterno | kFlagLinearTc, 1800, 400, 0, 1},
    {Variant::Ordinary, ic::TempDifference, 0, 50, 0, 0, 75},
    {Variant::Ordinary, 0, 0, 10, 0, 0, 0},
    {Variant::Ordinary, 9, 0, 10, 0, 0, 0},
    {Variant::Ordinary, ic::NotConfigured, 0, 10, 0, 0, 0},

    // Class-10 transmitters of variant 5.
    {Variant::Var5, ic::Pot1, 0, 1, 0, 0, 5},
    {Variant::Var5, ic::Pot2, 0, 1, 0, 0, 5},
    {Variant::Var5, ic::Pot3, 0, 1, 0, 0, 133},
    {Variant::Var5, ic::Voltage, 0, 100, -100, 0, 6},
    {Variant::Var5, ic::Voltage, 0, 128, -128, 0, 6},
    {Variant::Var5, ic::Voltage, 0, 500, -500, 0, 134},
    {Variant::Var5, ic::Voltage, 0, 5000, -5000, 0, 136},
    {Variant::Var5, ic::Voltage, 0, 20000, 0, 0, 0},
    {Variant::Var5, ic::Current, 0, 20, 4, 13, 138},
    {Variant::Var5, ic::Pt100, W2, 701, 0, 0, 131},
    {Variant::Var5, ic::Pt100, W2, 700, 0, 0, 3},
    {Variant::Var5, ic::Ni100, W4, 100, 0, 0, 4},
    {Variant::Var5, ic::Ni100, WNone, 701, 0, 0, 128}, // the class stands without a wire kind
    {Variant::Var5, ic::Pt100, WNone, 100, 0, 0, 0},
    {Variant::Var5, ic::Pt1000, W3, 100, 0, 0, 130},
    {Variant::Var5, ic::Ni1000, WNone, 100, 0, 0, 0},
    {Variant::Var5, ic::Resistance, W4, 350, 0, 0, 4},
    {Variant::Var5, ic::Resistance, W4, 351, 0, 0, 132},
    {Variant::Var5, ic::Resistance, WNone, 351, 0, 0, 128},
    {Variant::Var5, ic::TempDifference, 0, 50, 0, 0, 139},
    {Variant::Var5, ic::TcJ, kFlagCjcInterno, 500, 0, 0, 1},
    {Variant::Var5, ic::TcJ, 0, 500, 0, 0, 7},
    {Variant::Var5, 57, 0, 500, 0, 0, 0},

    // Custom tables: the first and last electrical values stand in for the range.
    {Variant::Custom, ic::Pt100, W2, 175, 80, 0, 3},
    {Variant::Custom, ic::Pt100, W2, 213, 80, 0, 67},
    {Variant::Custom, ic::Ni1000, W4, 551, 80, 0, 132},
    {Variant::Custom, ic::Resistance, W3, 550, 0, 0, 66},
    {Variant::Custom, ic::Resistance, WNone, 550, 0, 0, 0},
    {Variant::Custom, ic::Voltage, 0, 50, 0, 0, 7},
    {Variant::Custom, ic::Voltage, 0, 800, -800, 0, 8},
    {Variant::Custom, ic::Current, 0, 20, 4, 0, 138},
    {Variant::Custom, ic::Pot2, 0, 100, 0, 0, 69},
    {Variant::Custom, ic::TcS, kFlagCjcInterno, 10, 0, 0, 1},
    {Variant::Custom, ic::TempDifference, 0, 50, 0, 0, 0},
};

// For each row, the byte must match and the multiplier must equal Moltiplicatore_Gamma of the
// expected byte, so the multiplier in the result is tied to the byte it came with.
TEST(InputConfig, ConfigurationBytes)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message() << Name(c.variant) << " code " << c.code << " flags " << c.flags << " range "
                                        << c.minimum << ".." << c.maximum << " model " << c.model);
        const InputConfig r = Configure(c);
        EXPECT_EQ(r.Codice_Sensore, c.expected);
        EXPECT_EQ(r.Moltiplicatore_Gamma, Moltiplicatore_Gamma(c.expected));
    }
}

// Pins the multiplier at the low and high end of three byte groups: 0 and 7 give 1, 64 and 71 give
// 3, 128 and 137 give 12.
TEST(InputConfig, RangeClassMultiplier)
{
    EXPECT_EQ(Moltiplicatore_Gamma(0), 1);
    EXPECT_EQ(Moltiplicatore_Gamma(7), 1);
    EXPECT_EQ(Moltiplicatore_Gamma(71), 3);
    EXPECT_EQ(Moltiplicatore_Gamma(64), 3);
    EXPECT_EQ(Moltiplicatore_Gamma(137), 12);
    EXPECT_EQ(Moltiplicatore_Gamma(128), 12);
}

// The values handed to the shared state: set only where the rules set them, so
// that the caller leaves the others as they were.
TEST(InputConfig, SharedValuesAreSetOnlyByTheirOwnInputs)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message() << Name(c.variant) << " code " << c.code << " flags " << c.flags);
        const InputConfig r = Configure(c);

        // Codes 1 to 8 count as thermocouples. Only they must carry a cold-junction setting, and
        // its value must equal flags bit 0. Every other code must leave it empty.
        const bool thermocouple = c.code >= 1 && c.code <= 8;
        ASSERT_EQ(r.Cjc_Interno.has_value(), thermocouple);
        if (thermocouple) {
            EXPECT_EQ(*r.Cjc_Interno, c.flags & 1);
        }

        // Codes 21 to 24 must carry an R0 factor: 10 for Pt1000 and Ni1000, 1 for the rest. The
        // custom entry point never sets it, even for these codes.
        const bool rtd = c.code >= 21 && c.code <= 24 && c.variant != Variant::Custom;
        ASSERT_EQ(r.Fattore_R0.has_value(), rtd);
        if (rtd) {
            EXPECT_EQ(*r.Fattore_R0, (c.code == ic::Pt1000 || c.code == ic::Ni1000) ? 10 : 1);
        }

        // Temperature difference outside custom tables forces the range to 800..0. Every other
        // case leaves range empty, so the caller keeps its own range.
        const bool forced = c.code == ic::TempDifference && c.variant != Variant::Custom;
        ASSERT_EQ(r.range.has_value(), forced);
        if (forced) {
            EXPECT_EQ(r.range->maximum, 800.0f);
            EXPECT_EQ(r.range->minimum, 0.0f);
        }
    }
}

// For each code and configuration byte, checks the point scale and whether points are whole. A
// byte that does not belong to the code gives scale 0; for example, Pot1 with byte 69 gives 0,
// while Pot2 with 69 gives 20.
TEST(InputConfig, ScalaIngresso)
{
    struct ScaleCase {
        std::int16_t code;
        int byte;
        std::int16_t scale;
        bool whole;
    };
    const ScaleCase cases[] = {
        {ic::Voltage, 8, 20, true},     {ic::Voltage, 9, 20, false},     {ic::Voltage, 7, 20, false},
        {ic::Voltage, 72, 20, true},    {ic::Voltage, 135, 400, false},  {ic::Voltage, 134, 400, false},
        {ic::Voltage, 137, 400, true},  {ic::Voltage, 136, 400, true},   {ic::Voltage, 0, 0, false},
        {ic::Voltage, 138, 0, false},   {ic::Current, 0, 400, false},    {ic::Current, 138, 400, false},
        {ic::Current, 255, 400, false}, {ic::Pot1, 5, 20, false},        {ic::Pot1, 69, 0, false},
        {ic::Pot2, 69, 20, false},      {ic::Pot3, 133, 400, false},     {ic::Pot3, 5, 0, false},
        {ic::Pt100, 2, 20, false},      {ic::Resistance, 67, 20, false}, {ic::Ni1000, 131, 400, false},
        {ic::Pt1000, 130, 400, false},  {ic::Pt100, 7, 0, false},        {ic::Resistance, 128, 0, false},
        {ic::TcK, 7, 0, false},         {ic::TcK, 1, 0, false},          {ic::TempDifference, 75, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " byte " << c.byte);
        const PointScale s = Scala_Ingresso(c.code, c.byte);
        EXPECT_EQ(s.Scala_Punti, c.scale);
        EXPECT_EQ(s.Punti_Interi, c.whole);
    }
}

// Whatever byte a custom configuration sends, the decoder finds a conversion for
// it when it reads the custom tables back.
TEST(InputConfig, EveryCustomByteHasAScaleOnTheWayBack)
{
    // The codes tried; thermocouple and temperature-difference codes are left out.
    const std::int16_t codes[] = {ic::Pt100, ic::Pt1000, ic::Ni100,   ic::Ni1000,  ic::Pot1,
                                  ic::Pot2,  ic::Pot3,   ic::Voltage, ic::Current, ic::Resistance};
    const float ends[] = {-10000, -3300, -2400, -900, -800, -510, -280, -180, -130, -45,  -42.5f, -15,  0,     20,
                          42.5f,  70,    130,   212,  215,  510,  550,  800,  840,  1320, 2400,   3900, 10000, 16700};
    int checked = 0;
    for (std::int16_t code : codes) {
        // Flags 0 to 2 are the two-, three- and four-wire kinds; 3, no wire kind, is left out.
        for (std::int16_t flags = 0; flags < 3; ++flags) {
            for (float lo : ends) {
                for (float hi : ends) {
                    // Only pairs with lo at or below hi are tried.
                    if (hi < lo)
                        continue;
                    const InputConfig r = Conf_Ingresso_Custom(code, flags, lo, hi);
                    // Byte 0 means no configuration, so there is no scale to look up and the pair
                    // is skipped.
                    if (r.Codice_Sensore == 0)
                        continue;
                    ++checked;
                    ASSERT_NE(Scala_Ingresso(code, r.Codice_Sensore).Scala_Punti, 0)
                        << "code " << code << " byte " << r.Codice_Sensore;
                }
            }
        }
    }
    // Guards against the loop passing with nothing checked, as it would if nearly every pair gave
    // byte 0.
    EXPECT_GT(checked, 1000);
}

// The break detection's limits hold at the limit itself and end just past it, on the upper end
// and on the span alike.
TEST(InputConfig, VoltageRangeBeyondBreakDetectionPastItsLimits)
{
    struct Row {
        double upper, lower;
        bool beyond;
    };
    // The rows put the upper-end limit at 700 and the span limit at 800, both inclusive. 700..-100
    // and -100..-900 span exactly 800 and pass, while 700..-100.01 spans 800.01 and is beyond.
    // 1000..900 spans only 100 but is beyond on its upper end alone.
    const Row rows[] = {
        {700, 0, false},     {700.001, 0, true},   {701, 0, true},     {750, 0, true},
        {700, -100, false},  {700, -100.01, true}, {600, -200, false}, {600, -200.5, true},
        {-100, -900, false}, {-100, -901, true},   {0, 0, false},      {1000, 900, true},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Voltage_Range_Beyond_Break_Detection(r.upper, r.lower), r.beyond) << r.lower << ".." << r.upper;
}

} // namespace
} // namespace codec
