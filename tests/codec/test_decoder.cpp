#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "codec/decoder.h"
#include "codec/memory_map.h"
#include "codec/number_text.h"
#include "decoder_support.h"

namespace codec {
namespace {

using testing::Input;
using testing::kEnglish;
using testing::kItalian;
using testing::Res;

// Class 9, family 1, thermocouple K not custom, internal junction, linearisation on, degrees C,
// 0 to 1200, direct 4 to 20 mA, break bit clear, filter off.
DecoderInput Thermocouple_K(int offset)
{
    DecoderInput in = Input(1, offset);
    in.Cod_Ingr_Letto = input_code::TcK;
    in.Flag_Letto = kFlagCjcInterno | kFlagLinearTc;
    in.Conf_Adc = 32;
    in.Range_Letto0 = 1200;
    in.Range_Letto1 = 0;
    in.Uscita_P_Corr = 4;
    in.Uscita_Q_Corr = 20;
    return in;
}

TEST(DecoderSummary, EightLinesInEnglish)
{
    const DecodeResult r = Decodifica_Pgm(Thermocouple_K(kEnglish));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary, "Thermocouple Type K\r\n"
                         "CJC : Internal\r\n"
                         "Linearization ON\r\n"
                         "Input Range: 0. to 1200.  °C\r\n"
                         "Output Range: 4. to 20. mA\r\n"
                         "Output signal: Direct\r\n"
                         "Sensor Burn-out: Up\r\n"
                         "Filter: OFF\r\n");
    EXPECT_EQ(r.lines.size(), 8u);
}

TEST(DecoderSummary, EightLinesInItalianWithTheLocaleSeparator)
{
    DecoderInput in = Thermocouple_K(kItalian);
    in.decimalSeparator = ",";
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary, "Termocoppia Tipo K\r\n"
                         "CJC : Interno\r\n"
                         "Linearizzazione ON\r\n"
                         "Campo Ingresso: 0, ÷ 1200,  °C\r\n"
                         "Campo uscita: 4, ÷ 20, mA\r\n"
                         "Segnale uscita: Diretto\r\n"
                         "Allarme sensore: Alto\r\n"
                         "Filtro: OFF\r\n");
}

TEST(DecoderSummary, ReverseOutputShowsTheUpperEndsOutputFirst)
{
    DecoderInput in = Thermocouple_K(kEnglish);
    in.Flag_Letto |= kFlagReverse;
    in.Uscita_P_Corr = 20;
    in.Uscita_Q_Corr = 4.01f;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.lines[4], "Output Range: 4.01 to 20. mA");
    EXPECT_EQ(r.lines[5], "Output signal: Reverse");
    EXPECT_FALSE(r.config.mA4_20);
    EXPECT_TRUE(r.exitVersClick); // the window was direct
}

DecoderInput Class10(int offset = kEnglish)
{
    DecoderInput in = Input(4, offset, 10);
    in.Cod_Ingr_Letto = input_code::Voltage;
    in.Flag_Letto = 0;
    in.Range_Letto0 = 100;
    in.Range_Letto1 = 0;
    in.Indice_Cal_Uscita = 2;
    in.Valori_Soglie = {0, 60, 55, 80, 70, 20, 0};
    in.Modo_Soglie = 0;
    in.regZero = 0.5;
    in.regSpan = -0.5;
    return in;
}

TEST(DecoderSummary, ClassTenAddsRegulatorTripAndDelayLines)
{
    DecoderInput in = Class10();
    in.Modo_Soglie = kModoSoglieTrip1Min; // trip 1 Min, trip 2 Max
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.lines.size(), 10u);
    EXPECT_EQ(r.lines[0], "Input Range: 0. to 100.  mV"); // no kind line for plain voltage
    EXPECT_EQ(r.lines[2], "Reg. Zero: 0.5%");
    EXPECT_EQ(r.lines[3], "Reg. Span: -0.5%");
    EXPECT_EQ(r.lines[7], "Trip 1: 55.0 5.0 %- Min");
    EXPECT_EQ(r.lines[8], "Trip 2: 80.0 10.0 %- Max");
    EXPECT_EQ(r.lines[9], "Delay:  1 sec.");
    // The delay line ends the text without a line end.
    EXPECT_EQ(r.summary.substr(r.summary.size() - 16), "\r\nDelay:  1 sec.");
    EXPECT_EQ(r.config.trips.points.Soglia1_Alta, 60.f);
    EXPECT_EQ(r.config.trips.points.Soglia1_Bassa, 55.f);
    EXPECT_EQ(r.config.trips.points.Soglia2_Alta, 80.f);
    EXPECT_EQ(r.config.trips.points.Soglia2_Bassa, 70.f);
    EXPECT_TRUE(r.tripsSet);
}

TEST(DecoderSummary, TripOneAsMaxAndAShortDelay)
{
    DecoderInput in = Class10();
    in.Valori_Soglie[5] = 3;
    in.decimalSeparator = ",";
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.lines[2], "Reg. Zero: 0,5%");
    EXPECT_EQ(r.lines[3], "Reg. Span: -0,5%");
    EXPECT_EQ(r.lines[7], "Trip 1: 60,0 5,0 %- Max");
    EXPECT_EQ(r.tripSetPoint1, 60);
    EXPECT_EQ(r.tripHysteresis1, 5);
    EXPECT_EQ(r.lines[9], "Delay:  .15 sec."); // plain number: point whatever the locale
}

TEST(DecoderSummary, ZeroInputSpanGivesNoHysteresis)
{
    DecoderInput in = Class10();
    in.Range_Letto0 = 50;
    in.Range_Letto1 = 50;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.tripHysteresis1, 0);
    EXPECT_EQ(r.lines[7], "Trip 1: 60.0 0.0 %- Max");
    EXPECT_EQ(r.lines[8], "Trip 2: 80.0 0.0 %- Max");
}

// The memory holds the trips in the range's prepared unit, a fraction or degrees C; they are
// shown, and set, in the unit the window shows the range in.
struct ShownTripCase {
    const char *name;
    std::int16_t code;
    int flags;
    double lower, upper;               // as read
    std::array<double, 4> read;        // trip values as the read-back formed them
    std::array<float, 4> shown;        // the trip settings
    const char *trip1Line, *trip2Line; // trip 1 as Max, trip 2 as Min
};

class DecoderTrips : public ::testing::TestWithParam<ShownTripCase> {};

TEST_P(DecoderTrips, AreShownInTheRangesUnit)
{
    const ShownTripCase &c = GetParam();
    DecoderInput in = Class10();
    in.Cod_Ingr_Letto = c.code;
    in.Flag_Letto = c.flags;
    in.Range_Letto1 = c.lower;
    in.Range_Letto0 = c.upper;
    in.Valori_Soglie = {0, c.read[0], c.read[1], c.read[2], c.read[3], 20, 0};
    in.Modo_Soglie = kModoSoglieTrip2Min;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.tripsSet);
    EXPECT_FLOAT_EQ(r.config.trips.points.Soglia1_Alta, c.shown[0]);
    EXPECT_FLOAT_EQ(r.config.trips.points.Soglia1_Bassa, c.shown[1]);
    EXPECT_FLOAT_EQ(r.config.trips.points.Soglia2_Alta, c.shown[2]);
    EXPECT_FLOAT_EQ(r.config.trips.points.Soglia2_Bassa, c.shown[3]);
    auto lineStarting = [&r](const std::string &start) {
        for (const std::string &l : r.lines)
            if (l.rfind(start, 0) == 0)
                return l;
        return std::string();
    };
    EXPECT_EQ(lineStarting("Trip 1:"), c.trip1Line);
    EXPECT_EQ(lineStarting("Trip 2:"), c.trip2Line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecoderTrips,
    ::testing::Values(ShownTripCase{"Potentiometer",
                                    input_code::Pot1,
                                    0,
                                    0,
                                    1,
                                    {0.8, 0.75, 0.2, 0.15},
                                    {80, 75, 20, 15},
                                    "Trip 1: 80.0 5.0 %- Max",
                                    "Trip 2: 15.0 5.0 %- Min"},
                      // 32..400 degrees F is held as 0..204.444 degrees C; 148.889 C is 300 F.
                      ShownTripCase{"Pt100_fahrenheit",
                                    input_code::Pt100,
                                    kFlagFahrenheit | kFlagLinearRtd,
                                    0,
                                    (400 - 32) / 1.8,
                                    {(300 - 32) / 1.8, (290 - 32) / 1.8, (60 - 32) / 1.8, (50 - 32) / 1.8},
                                    {300, 290, 60, 50},
                                    "Trip 1: 300.0 2.7 %- Max",
                                    "Trip 2: 50.0 2.7 %- Min"},
                      ShownTripCase{"Pt100_celsius",
                                    input_code::Pt100,
                                    kFlagLinearRtd,
                                    0,
                                    200,
                                    {150, 140, 20, 10},
                                    {150, 140, 20, 10},
                                    "Trip 1: 150.0 5.0 %- Max",
                                    "Trip 2: 10.0 5.0 %- Min"}),
    [](const ::testing::TestParamInfo<ShownTripCase> &info) { return std::string(info.param.name); });

TEST(DecoderSummary, ClassNineHasNoRegulatorOrTripLines)
{
    DecoderInput in = Thermocouple_K(kEnglish);
    in.current.trips.points.Soglia1_Alta = 12;
    in.Valori_Soglie = {0, 60, 55, 80, 70, 20, 0};
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.tripsSet);
    EXPECT_EQ(r.config.trips.points.Soglia1_Alta, 12.f); // untouched
    for (const auto &l : r.lines) {
        EXPECT_EQ(l.find("Reg."), std::string::npos);
        EXPECT_EQ(l.find("Trip"), std::string::npos);
    }
}

// ---- Input section -----------------------------------------------------------------------

struct KindCase {
    std::int16_t code;
    InputKind kind;
    int kindText; // resource id, 0: no kind row
};

TEST(DecoderInput, CodesPickTheFirstKindRowThatHoldsThem)
{
    const KindCase cases[] = {
        {1, InputKind::Thermocouple, 31},
        {8, InputKind::Thermocouple, 31},
        {20, InputKind::Thermocouple, 31},
        {21, InputKind::Rtd, 32},
        {30, InputKind::Rtd, 32},
        {31, InputKind::Potentiometer, 33},
        {35, InputKind::Potentiometer, 33},
        {36, InputKind::Voltage, 34},
        {45, InputKind::Voltage, 34},
        {46, InputKind::Current, 35},
        {50, InputKind::Current, 35},
        {51, InputKind::Resistance, 154},
        {55, InputKind::Resistance, 154},
        {56, InputKind::TempDifference, 155},
        {60, InputKind::TempDifference, 155},
        {0, InputKind::None, 0},
        {61, InputKind::None, 0},
        {254, InputKind::None, 0},
    };
    for (const auto &c : cases) {
        DecoderInput in = Input(4);
        in.Cod_Ingr_Letto = c.code;
        in.current.kind = InputKind::Voltage;
        in.current.Tipo = 5;
        in.Unita_Display = "  Ohm";
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << c.code << ": " << r.error;
        EXPECT_EQ(r.kindMatched, c.kindText != 0) << c.code;
        if (c.kindText == 0) {
            // No input control changes, no input line, the unit text stays.
            EXPECT_EQ(r.config.kind, InputKind::Voltage) << c.code;
            EXPECT_EQ(r.config.Tipo, 5);
            EXPECT_EQ(r.unitaDisplay, "  Ohm");
            EXPECT_EQ(r.lines[0].rfind("Input Range: ", 0), 0u) << r.lines[0];
            EXPECT_FALSE(r.customPath);
        } else {
            EXPECT_EQ(r.config.kind, c.kind) << c.code;
            EXPECT_EQ(r.kindText, Res(c.kindText)) << c.code;
        }
    }
}

TEST(DecoderInput, NotConfiguredTransmitterReadsAsPt100)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::NotConfigured;
    in.current.Vuscite = 1;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.notConfigured);
    EXPECT_EQ(r.inputCode, 21);
    EXPECT_EQ(r.config.kind, InputKind::Rtd);
    EXPECT_EQ(r.config.pt, 0);
    EXPECT_EQ(r.lines[0], "RTD PT100 - 2 Wires");
    EXPECT_EQ(std::string(kNotConfiguredText), "Dispositivo non configurato");
}

TEST(DecoderInput, ThermocoupleJWithJunctionAndLinearisation)
{
    DecoderInput in = Input(1);
    in.Cod_Ingr_Letto = input_code::TcJ;
    in.Flag_Letto = 3;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.kindText, "Thermocouple");
    EXPECT_TRUE(r.setTipo);
    EXPECT_EQ(r.config.Tipo, 1);
    EXPECT_TRUE(r.config.giuntoInterno);
    EXPECT_TRUE(r.config.Linear);
    EXPECT_TRUE(r.cjcVisible);
    EXPECT_EQ(r.unitaDisplay, "  °C");
    EXPECT_FALSE(r.umisClick);
}

// A custom table does not hide the type: the window shows the one read (the window held
// another), so that the run writes it back.
TEST(DecoderInput, CustomThermocoupleShowsTheTypeRead)
{
    DecoderInput in = Input(1);
    in.Cod_Ingr_Letto = input_code::TcS;
    in.Flag_Letto = kFlagCustom;
    in.current.Tipo = 6;
    in.memory.put(1, 0); // refused addresses: no table decode, only the input section matters
    for (int a = 2; a <= 7; ++a)
        in.memory.put(a, 0);
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.setTipo);
    EXPECT_EQ(r.config.Tipo, input_code::TcS - 1);
    EXPECT_EQ(r.lines[0], "Thermocouple (Custom) ");
    EXPECT_EQ(r.lines[1], "CJC : External");
    EXPECT_EQ(r.lines[2], "Linearization OFF");
    EXPECT_TRUE(r.customPath);
}

TEST(DecoderInput, RtdInFahrenheitShowsConvertedEnds)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::Pt1000;
    in.Flag_Letto = 0x0D; // 3 wires, linearisation, degrees F
    in.Range_Letto0 = 100;
    in.Range_Letto1 = 0;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.config.pt, 1);
    EXPECT_EQ(r.config.fili, 1);
    EXPECT_TRUE(r.config.Linear);
    EXPECT_FALSE(r.cjcVisible);
    EXPECT_TRUE(r.umisClick); // the window was in degrees C
    EXPECT_FALSE(r.config.Centigradi);
    EXPECT_EQ(r.unitaDisplay, "  °F");
    EXPECT_EQ(r.inTextMin, "32.");
    EXPECT_EQ(r.inTextMax, "212.");
    EXPECT_EQ(r.config.inMax, 212);
    EXPECT_EQ(r.lines[0], "RTD PT1000 - 3 Wires");
    EXPECT_EQ(r.lines[1], "Linearization ON");
    EXPECT_EQ(r.lines[2], "Input Range: 32. to 212.  °F");
}

TEST(DecoderInput, WindowInFahrenheitSwitchesBackForACelsiusRead)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::TcK;
    in.current.Centigradi = false;
    in.Range_Letto0 = 400;
    in.Range_Letto1 = -50;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.umisClick);
    EXPECT_TRUE(r.config.Centigradi);
    EXPECT_EQ(r.inTextMin, "-50.");
    EXPECT_EQ(r.inTextMax, "400.");
}

TEST(DecoderInput, WindowAlreadyInTheReadUnitIsNotSwitched)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::Ni100;
    in.Flag_Letto = kFlagFahrenheit;
    in.current.Centigradi = false;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.umisClick);
}

TEST(DecoderInput, PotentiometerShowsPercent)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::Pot2;
    in.Range_Letto0 = 1;
    in.Range_Letto1 = 0;
    in.decimalSeparator = ",";
    DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.inTextMin, "0,");
    EXPECT_EQ(r.inTextMax, "100,");
    EXPECT_EQ(r.config.TypePot, 1);
    EXPECT_EQ(r.unitaDisplay, " %");
    EXPECT_EQ(r.lines[0], "Potentiometer 200 to 500 Ohm");
    EXPECT_EQ(r.lines[1], "Input Range: 0, to 100, %");

    in.Ingresso_Custom = true; // custom: the ends as read
    for (int a = 1; a <= 7; ++a)
        in.memory.put(a, 0);
    r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.inTextMax, "1,");
    EXPECT_EQ(r.lines[0], "Potentiometer (Custom) ");
}

struct LinesCase {
    std::int16_t code;
    int flags;
    bool custom;
    std::vector<std::string> firstLines;
    const char *unit;
};

TEST(DecoderInput, KindLinesForEveryKind)
{
    const LinesCase cases[] = {
        {input_code::Pt100, 1, true, {"RTD (Custom) PT100", " - 3 Wires", "Linearization OFF"}, "  °C"},
        {input_code::Resistance, 2, false, {"Resistance - 4 Wires"}, "  Ohm"},
        {input_code::Resistance, 0, true, {"Resistance (Custom) ", " - 2 Wires"}, "  Ohm"},
        {input_code::Voltage, 0, true, {"Voltage (Custom) "}, "  mV"},
        {input_code::Current, 0, false, {}, "  mA"},
        {input_code::Current, 0, true, {"Current (Custom) "}, "  mA"},
        {input_code::TempDifference, 0, false, {"Sub. of Temp."}, "  °C"},
        {input_code::TempDifference, kFlagCustom, true, {"Sub. of Temp. (Custom) "}, "  °C"},
        {input_code::TcN, 0, false, {"Thermocouple Type N", "CJC : External", "Linearization OFF"}, "  °C"},
        {20, 0, false, {"Thermocouple ", "CJC : External", "Linearization OFF"}, "  °C"}, // no such entry
    };
    for (const auto &c : cases) {
        DecoderInput in = Input(1);
        in.Cod_Ingr_Letto = c.code;
        in.Flag_Letto = static_cast<std::int16_t>(c.flags);
        in.Ingresso_Custom = c.custom;
        for (int a = 1; a <= 7; ++a)
            in.memory.put(a, 0);
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << c.code << ": " << r.error;
        ASSERT_GE(r.lines.size(), c.firstLines.size() + 1);
        for (std::size_t i = 0; i < c.firstLines.size(); ++i)
            EXPECT_EQ(r.lines[i], c.firstLines[i]) << c.code;
        const std::string &range = r.lines[c.firstLines.size()];
        EXPECT_EQ(range.rfind("Input Range: ", 0), 0u) << c.code;
        EXPECT_EQ(range.substr(range.size() - std::string(c.unit).size()), c.unit) << c.code;
        EXPECT_EQ(r.cjcVisible, c.code <= 20) << c.code;
        EXPECT_EQ(r.unitaDisplay, c.unit);
        EXPECT_EQ(r.customPath, c.custom);
    }
}

// ---- Output section ----------------------------------------------------------------------

struct OutputCase {
    int family;
    int outCode;
    float P, Q;
    const char *max;
    const char *min;
    const char *zero;
    const char *span;
    int vuscite;
};

TEST(DecoderOutput, NominalRangesAndRegulators)
{
    const OutputCase cases[] = {
        {4, 2, 4.08f, 19.92f, "20.", "4.", "0.5", "-0.5", 0}, // rows A1 and B1
        {4, 2, 4, 20, "20.", "4.", "0.", "0.", 0},
        {4, 2, 0.1f, 20, "20.", "0.", "0.5", "0.", 0},   // B2
        {4, 2, 3.15f, 20, "20.", "3.15", "0.", "0.", 0}, // 3.15 is outside every window
        {4, 2, 3.1501f, 20, "20.", "4.", "-5.3", "0.", 0},
        {4, 2, 5, 15, "15.", "5.", "0.", "0.", 0}, // as read
        {4, 1, 0, 10, "10.", "0.", "0.", "0.", 1}, // C1
        {4, 1, 0.2f, 9.9f, "10.", "0.", "2.", "-1.", 1},
        {4, 1, 1, 5, "5.", "1.", "0.", "0.", 1},       // C2
        {3, 2, 0, 10, "10.", "0.", "0.", "0.", 1},     // D2
        {3, 2, -10, 10, "10.", "-10.", "0.", "0.", 1}, // D1
        {3, 1, 4, 20, "20.", "4.", "0.", "0.", 0},     // E1
        {3, 1, 0, 20, "20.", "0.", "0.", "0.", 0},     // E2
        {3, 0, -20, 20, "20.", "-20.", "0.", "0.", 0}, // F1
        {3, 0, -19, 19.6f, "20.", "-20.", "2.5", "-1.", 0},
        {3, 0, 4, 20, "20.", "4.", "0.", "0.", 0}, // A1 kept, F rows miss
        {3, 3, 0, 10, "10.", "0.", "0.", "0.", 0}, // no family row: A only
        {1, 0, 4.016f, 20, "20.", "4.", "0.1", "0.", 0},
        {2, 1, 0, 20, "20.", "0.", "0.", "0.", 0}, // families 1, 2: A rows only
    };
    for (const auto &c : cases) {
        DecoderInput in = Input(c.family);
        in.Cod_Ingr_Letto = input_code::Voltage;
        in.Indice_Cal_Uscita = static_cast<std::uint8_t>(c.outCode);
        in.Uscita_P_Corr = c.P;
        in.Uscita_Q_Corr = c.Q;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string what = std::to_string(c.family) + "/" + std::to_string(c.outCode) + " " + std::to_string(c.P)
                                 + ".." + std::to_string(c.Q);
        EXPECT_EQ(r.outTextMax, c.max) << what;
        EXPECT_EQ(r.outTextMin, c.min) << what;
        EXPECT_EQ(r.adjMaxText, c.zero) << what;
        EXPECT_EQ(r.adjMinText, c.span) << what;
        EXPECT_EQ(r.config.Vuscite, c.vuscite) << what;
        EXPECT_EQ(r.outputUnit, c.vuscite ? " V" : " mA") << what;
    }
}

TEST(DecoderOutput, SlidersFollowTheRegulatorBoxes)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::Voltage;
    in.Uscita_P_Corr = 4.08f;
    in.Uscita_Q_Corr = 19.92f;
    in.decimalSeparator = ",";
    DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.adjMaxText, "0,5");
    EXPECT_EQ(r.adjMinText, "-0,5");
    EXPECT_EQ(r.config.Slider3, 5);
    EXPECT_EQ(r.config.Slider4, -5);
    EXPECT_EQ(r.config.AdjMax, 0.5);

    // 4.84 mA is +5.25 %: the slider stops at its end instead of refusing the position.
    in.Uscita_P_Corr = 4.84f;
    r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.adjMaxText, "5,3");
    EXPECT_EQ(r.config.Slider3, 50);
}

TEST(DecoderOutput, ClassTenRegulatorsShowTheStoredPercentages)
{
    DecoderInput in = Class10();
    in.Uscita_P_Corr = 4;
    in.Uscita_Q_Corr = 20;
    in.regZero = 0.3;
    in.regSpan = -1.2;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.adjMaxText, "0.3");
    EXPECT_EQ(r.adjMinText, "-1.2");
    EXPECT_EQ(r.config.Slider3, 3);
    EXPECT_EQ(r.config.Slider4, -12);
    EXPECT_EQ(r.lines[2], "Reg. Zero: 0.3%");

    in.regZero.reset(); // empty counts as 0
    in.regSpan = 12.8;  // byte 255: beyond the slider
    const DecodeResult e = Decodifica_Pgm(in);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.lines[2], "Reg. Zero: 0.0%");
    EXPECT_EQ(e.lines[3], "Reg. Span: 12.8%");
    EXPECT_EQ(e.config.Slider4, 50);
}

// Ends shown as read go to the boxes as texts with the read ends behind them (the larger one
// as maximum), which the run takes while the boxes still show those texts; a nominal range's
// texts are its ends, with nothing behind them.
TEST(DecoderOutput, EndsShownAsReadKeepTheReadEndsBehindTheirTexts)
{
    struct Case {
        float P, Q;
        bool reverse;
        bool asRead;
    };
    for (const Case &c : {Case{4, 24.4996f, false, true}, Case{24.4996f, 4, true, true}, Case{4, 20, false, false},
                          Case{6.0002f, 18, false, true}}) {
        DecoderInput in = Input(4);
        in.Cod_Ingr_Letto = input_code::Pt100;
        in.Flag_Letto = static_cast<std::int16_t>(c.reverse ? kFlagReverse : 0);
        in.current.mA4_20 = !c.reverse;
        in.Uscita_P_Corr = c.P;
        in.Uscita_Q_Corr = c.Q;
        in.exactOutputAtMin = c.P + 0.0003;
        in.exactOutputAtMax = c.Q + 0.0003;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string what = std::to_string(c.P) + ".." + std::to_string(c.Q);
        if (!c.asRead) {
            EXPECT_FALSE(r.exactOutMax) << what;
            EXPECT_FALSE(r.exactOutMin) << what;
            continue;
        }
        ASSERT_TRUE(r.exactOutMax && r.exactOutMin) << what;
        EXPECT_EQ(*r.exactOutMax, c.reverse ? *in.exactOutputAtMin : *in.exactOutputAtMax) << what;
        EXPECT_EQ(*r.exactOutMin, c.reverse ? *in.exactOutputAtMax : *in.exactOutputAtMin) << what;
        // The texts as before: the ends as read, to three decimals.
        EXPECT_EQ(r.outTextMax, Format_Pattern(std::max(c.P, c.Q), "####0.###", ".")) << what;
    }
    // None read: the texts stand for themselves.
    DecoderInput in = Input(4);
    in.Uscita_Q_Corr = 24.5f;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.exactOutMax);
}

TEST(DecoderOutput, ReverseFourToTwenty)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::Voltage;
    in.Flag_Letto = kFlagReverse;
    in.Uscita_P_Corr = 20;
    in.Uscita_Q_Corr = 4;
    in.current.mA4_20 = false;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.outTextMax, "20.");
    EXPECT_EQ(r.outTextMin, "4.");
    EXPECT_EQ(r.adjMaxText, "0.");
    EXPECT_EQ(r.adjMinText, "0.");
    EXPECT_FALSE(r.exitVersClick); // already reverse
    EXPECT_EQ(r.config.outMax, 20);
    EXPECT_EQ(r.config.outMin, 4);
}

// Ends near 4..20 mA, reverse: no nominal row sees a high end at the upper input end, so the
// boxes show what was read and the regulators stay at 0, on class 9 (where the rows give the
// regulators) as on class 10. A direct output with the same ends is taken as 4..20 mA with a
// zero regulator on class 9; class 10, whose regulators are stored apart, shows it as read.
TEST(DecoderOutput, ReverseNearFourToTwentyIsShownAsRead)
{
    for (const int klass : {9, 10}) {
        SCOPED_TRACE("class " + std::to_string(klass));
        DecoderInput in = Input(4, kEnglish, static_cast<std::int16_t>(klass));
        in.Cod_Ingr_Letto = input_code::Voltage;
        in.Indice_Cal_Uscita = 2;
        in.Flag_Letto = kFlagReverse;
        in.Uscita_P_Corr = 20;
        in.Uscita_Q_Corr = 3.95f;
        if (klass == 10) {
            in.regZero = 0;
            in.regSpan = 0;
        }
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.outTextMax, "20.");
        EXPECT_EQ(r.outTextMin, "3.95");
        EXPECT_FLOAT_EQ(static_cast<float>(r.config.outMin), 3.95f);
        EXPECT_EQ(r.adjMaxText, "0.");
        EXPECT_EQ(r.adjMinText, "0.");
        EXPECT_EQ(r.config.Slider3, 0);
        EXPECT_EQ(r.config.Slider4, 0);
        EXPECT_FALSE(r.config.mA4_20);
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "Output Range: 3.95 to 20. mA"), r.lines.end());

        in.Flag_Letto = 0;
        in.Uscita_P_Corr = 3.95f;
        in.Uscita_Q_Corr = 20;
        const DecodeResult direct = Decodifica_Pgm(in);
        ASSERT_TRUE(direct.ok) << direct.error;
        EXPECT_EQ(direct.outTextMin, klass == 9 ? "4." : "3.95");
        EXPECT_EQ(direct.outTextMax, "20.");
        EXPECT_EQ(direct.adjMaxText, klass == 9 ? "-0.3" : "0.");
        EXPECT_EQ(direct.config.Slider3, klass == 9 ? -3 : 0);
    }
}

// Class 10 stores its regulators apart and the read-back takes their shifts off the ends: the
// ends left are the user's, shown as read however near a nominal range they lie, with the
// stored regulators beside them. The nominal ends themselves still show as those ends.
TEST(DecoderOutput, ClassTenShowsEndsNearANominalRangeAsRead)
{
    struct Case {
        int family, outCode;
        float P, Q;
        bool reverse;
        double zero, span; // stored regulators, percent
        const char *max, *min, *zeroText, *spanText;
    };
    const Case cases[] = {
        {4, 2, 4, 19.5f, false, 0, 0, "19.5", "4.", "0.", "0."},
        {4, 2, 3.95f, 20, false, 0, 0, "20.", "3.95", "0.", "0."},
        {4, 2, 4.5f, 20, false, 0, 0, "20.", "4.5", "0.", "0."},
        {4, 2, 4, 20.05f, false, 0, 0, "20.05", "4.", "0.", "0."},
        {4, 2, 0, 19.5f, false, 0, 0, "19.5", "0.", "0.", "0."},
        {4, 1, 0, 9.8f, false, 0, 0, "9.8", "0.", "0.", "0."},
        {4, 1, 0, 10.5f, false, 0, 0, "10.5", "0.", "0.", "0."},
        {1, 0, 4, 19.5f, false, 0, 0, "19.5", "4.", "0.", "0."},
        {3, 0, -19.5f, 19.5f, false, 0, 0, "19.5", "-19.5", "0.", "0."},
        {3, 2, -9.8f, 9.8f, false, 0, 0, "9.8", "-9.8", "0.", "0."},
        {4, 2, 4, 19.5f, false, -0.5, 1.0, "19.5", "4.", "-0.5", "1."},
        {4, 2, 19.5f, 4, true, -0.5, 1.0, "19.5", "4.", "-0.5", "1."},
        {4, 2, 4, 20, false, -0.5, 1.0, "20.", "4.", "-0.5", "1."},
        {4, 1, 0, 10, false, 0, 0, "10.", "0.", "0.", "0."},
    };
    for (const Case &c : cases) {
        DecoderInput in = Input(c.family, kEnglish, 10);
        in.Cod_Ingr_Letto = input_code::Pt100;
        in.Range_Letto0 = 200;
        in.Range_Letto1 = 0;
        in.Indice_Cal_Uscita = static_cast<std::uint8_t>(c.outCode);
        in.Flag_Letto = static_cast<std::int16_t>(c.reverse ? kFlagReverse : 0);
        in.current.mA4_20 = !c.reverse;
        in.Valori_Soglie = {0, 140, 130, 40, 30, 20, 0};
        in.Uscita_P_Corr = c.P;
        in.Uscita_Q_Corr = c.Q;
        in.regZero = c.zero;
        in.regSpan = c.span;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string what = std::to_string(c.family) + "/" + std::to_string(c.outCode) + " " + std::to_string(c.P)
                                 + ".." + std::to_string(c.Q);
        EXPECT_EQ(r.outTextMax, c.max) << what;
        EXPECT_EQ(r.outTextMin, c.min) << what;
        EXPECT_EQ(r.adjMaxText, c.zeroText) << what;
        EXPECT_EQ(r.adjMinText, c.spanText) << what;
        EXPECT_EQ(r.config.Slider3, static_cast<std::int16_t>(std::lround(c.zero * 10))) << what;
        EXPECT_EQ(r.config.Slider4, static_cast<std::int16_t>(std::lround(c.span * 10))) << what;
    }
}

// The read ends behind the boxes come from the middles of their table steps, or from the value
// a typed text stands for: the boxes show those, not the value the stored bytes truncate them
// to.
TEST(DecoderOutput, ClassTenBoxesShowTheEndsKeptBehindThem)
{
    DecoderInput in = Input(3, kEnglish, 10);
    in.Cod_Ingr_Letto = input_code::Pt100;
    in.Indice_Cal_Uscita = 0;
    in.Valori_Soglie = {0, 60, 55, 20, 15, 20, 0};
    in.regZero = 0;
    in.regSpan = 0;
    in.Uscita_P_Corr = -19.4992f;
    in.Uscita_Q_Corr = 19.4995f;
    in.exactOutputAtMin = -19.5;
    in.exactOutputAtMax = 19.5;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outTextMin, "-19.5");
    EXPECT_EQ(r.outTextMax, "19.5");
    ASSERT_TRUE(r.exactOutMin && r.exactOutMax);
    EXPECT_EQ(*r.exactOutMin, -19.5);
    EXPECT_EQ(*r.exactOutMax, 19.5);
}

// The summary's output range line gives the ends the read-back kept, not the values the stored
// bytes truncate them to (-19.499 for -19.5 mA), on either class. A nominal range on class 9
// shows that range and hands on the ends held, which go behind its texts; ends shown as read
// hand on their own ends instead, and without ends kept the line gives the values read.
TEST(DecoderOutput, TheOutputRangeLineGivesTheEndsKept)
{
    struct Case {
        int klass;
        bool reverse, kept;
        float P, Q;
        const char *max, *min, *line;
        bool held; // the ends held are handed on beside the nominal texts
    };
    const Case cases[] = {
        {9, false, true, -19.4992f, 19.4995f, "20.", "-20.", "Output Range: -19.5 to 19.5 mA", true},
        {10, false, true, -19.4992f, 19.4995f, "19.5", "-19.5", "Output Range: -19.5 to 19.5 mA", false},
        {9, true, true, 19.4995f, -19.4992f, "19.5", "-19.5", "Output Range: -19.5 to 19.5 mA", false},
        {9, false, false, -19.4992f, 19.4995f, "20.", "-20.", "Output Range: -19.499 to 19.5 mA", false},
    };
    for (const Case &c : cases) {
        DecoderInput in = Input(3, kEnglish, static_cast<std::int16_t>(c.klass));
        in.Cod_Ingr_Letto = input_code::Pt100;
        in.Indice_Cal_Uscita = 0;
        in.Flag_Letto = static_cast<std::int16_t>(c.reverse ? kFlagReverse : 0);
        in.current.mA4_20 = !c.reverse;
        in.Valori_Soglie = {0, 60, 55, 20, 15, 20, 0};
        if (c.klass == 10) {
            in.regZero = 0;
            in.regSpan = 0;
        }
        in.Uscita_P_Corr = c.P;
        in.Uscita_Q_Corr = c.Q;
        if (c.kept) {
            in.exactOutputAtMin = c.reverse ? 19.5 : -19.5;
            in.exactOutputAtMax = c.reverse ? -19.5 : 19.5;
        }
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string what =
            "class " + std::to_string(c.klass) + (c.reverse ? " reverse" : "") + (c.kept ? " kept" : "");
        EXPECT_EQ(r.outTextMax, c.max) << what;
        EXPECT_EQ(r.outTextMin, c.min) << what;
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), c.line), r.lines.end()) << what;
        EXPECT_EQ(r.heldOutAtMin.has_value(), c.held) << what;
        EXPECT_EQ(r.heldOutAtMax.has_value(), c.held) << what;
        if (c.held) {
            EXPECT_EQ(*r.heldOutAtMin, -19.5) << what;
            EXPECT_EQ(*r.heldOutAtMax, 19.5) << what;
            EXPECT_FALSE(r.exactOutMin || r.exactOutMax) << what;
        }
    }
}

// A value that rounds to 0 in its box shows 0, not "-0.": an output end read a hair below 0
// (class 10 shows its ends as read, class 9 a reverse output), in its box and in the summary,
// and a class-9 regulator worked out a hair below 0 from an end a hair below its nominal value.
TEST(DecoderOutput, NoMinusZeroInTheOutputOrRegulatorBoxes)
{
    struct Case {
        int klass;
        bool reverse;
        float P, Q;
        std::optional<double> exactAtMin; // the read end kept behind the lower box's text
        const char *max, *min, *zero, *span;
    };
    const Case cases[] = {
        {10, false, -0.0002f, 19.5f, {}, "19.5", "0.", "0.", "0."},
        {10, false, 0.0001f, 20, -0.0001, "20.", "0.", "0.", "0."},
        {9, true, 20, -0.0003f, {}, "20.", "0.", "0.", "0."},
        {9, false, -0.0004f, 20.0004f, {}, "20.", "0.", "0.", "0."},  // 0..20 mA, zero -0.002 %
        {9, false, 3.99996f, 19.99995f, {}, "20.", "4.", "0.", "0."}, // 4..20 mA, both a hair below
    };
    for (const Case &c : cases) {
        DecoderInput in = Input(4, kEnglish, static_cast<std::int16_t>(c.klass));
        in.Cod_Ingr_Letto = input_code::Pt100;
        in.Flag_Letto = static_cast<std::int16_t>(c.reverse ? kFlagReverse : 0);
        in.current.mA4_20 = !c.reverse;
        in.Valori_Soglie = {0, 60, 55, 20, 15, 20, 0};
        in.Uscita_P_Corr = c.P;
        in.Uscita_Q_Corr = c.Q;
        if (c.exactAtMin) {
            in.exactOutputAtMin = c.exactAtMin;
            in.exactOutputAtMax = c.Q;
        }
        if (c.klass == 10) {
            in.regZero = 0;
            in.regSpan = 0;
        }
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string what = std::to_string(c.klass) + " " + std::to_string(c.P) + ".." + std::to_string(c.Q);
        EXPECT_EQ(r.outTextMax, c.max) << what;
        EXPECT_EQ(r.outTextMin, c.min) << what;
        EXPECT_EQ(r.adjMaxText, c.zero) << what;
        EXPECT_EQ(r.adjMinText, c.span) << what;
        EXPECT_EQ(r.config.Slider3, 0) << what;
        EXPECT_EQ(r.config.Slider4, 0) << what;
        // The summary's output range line likewise.
        const auto outputLine = std::find_if(r.lines.begin(), r.lines.end(),
                                             [](const std::string &l) { return l.rfind("Output Range: ", 0) == 0; });
        ASSERT_NE(outputLine, r.lines.end()) << what;
        EXPECT_EQ(outputLine->find("-0."), std::string::npos) << what << ": " << *outputLine;
    }
}

// The range texts round the read ends to three decimals (and degrees F to a single first);
// the ends behind them come along unrounded, for the window to hand back unchanged.
TEST(DecoderInputRange, TheExactEndsComeWithTheRoundedTexts)
{
    DecoderInput pot = Input(4);
    pot.Cod_Ingr_Letto = input_code::Pot1;
    pot.Flag_Letto = 0;
    pot.Range_Letto0 = 7372 / 8192.0; // 89.990234375 %
    pot.Range_Letto1 = 819 / 8192.0;  // 9.99755859375 %
    const DecodeResult p = Decodifica_Pgm(pot);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.inTextMax, "89.99");
    EXPECT_EQ(p.inTextMin, "9.998");
    EXPECT_EQ(p.exactMax, 89.990234375);
    EXPECT_EQ(p.exactMin, 819 / 8192.0 * 100);

    DecoderInput rtd = Input(4);
    rtd.Cod_Ingr_Letto = input_code::Pt100;
    rtd.Flag_Letto = kFlagFahrenheit | kFlagLinearRtd | 1;
    rtd.Range_Letto0 = 204.4375;
    rtd.Range_Letto1 = 0;
    const DecodeResult f = Decodifica_Pgm(rtd);
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.inTextMax, "399.987"); // the single 399.98749
    EXPECT_EQ(f.inTextMin, "32.");
    EXPECT_EQ(f.exactMax, 204.4375 * 9.0 / 5.0 + 32.0);
    EXPECT_EQ(f.exactMin, 32.0);
}

struct BreakCase {
    int family;
    int outCode;
    int confAdc;
    bool before;
    bool breakDown;
};

TEST(DecoderOutput, SensorBreakDirectionByFamilyAndOutput)
{
    const BreakCase cases[] = {
        {4, 2, 160, false, true},  {4, 2, 32, true, false},  {4, 1, 32, false, true}, {4, 1, 160, true, false},
        {4, 0, 32, false, true},   {3, 1, 160, true, false}, {3, 0, 33, false, true}, {1, 0, 160, false, true},
        {2, 0, 32, true, false},   {5, 0, 160, true, true}, // unknown family: as it was
        {5, 0, 160, false, false},
    };
    for (const auto &c : cases) {
        DecoderInput in = Input(c.family == 5 ? 4 : c.family);
        in.id.Famiglia_Disp = static_cast<std::int16_t>(c.family);
        in.Cod_Ingr_Letto = input_code::TcK;
        in.Indice_Cal_Uscita = static_cast<std::uint8_t>(c.outCode);
        in.Conf_Adc = static_cast<std::uint8_t>(c.confAdc);
        in.current.BreakDown = c.before;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.config.BreakDown, c.breakDown) << c.family << "/" << c.outCode << " " << c.confAdc;
        const std::string caption = Res(c.breakDown ? 175 : 176);
        EXPECT_EQ(r.label9Caption, caption);
        EXPECT_EQ(r.lines[6], caption);
    }
}

TEST(DecoderOutput, LanguageSwitchWithoutConverterByteShowsFilterOff)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::TcK;
    in.Indice_Cal_Uscita = 1;
    in.Conf_Adc.reset();
    in.current.filter = true;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.config.filter);
    EXPECT_TRUE(r.config.BreakDown); // as for a clear break bit on a voltage output
    EXPECT_EQ(r.lines.back(), "Filter: OFF");
}

TEST(DecoderOutput, ModelThirteenBreakLevelList)
{
    DecoderInput in = Input(3);
    in.id.Modello_Disp = 13;
    in.Cod_Ingr_Letto = input_code::TcK;
    in.Conf_Adc = 160;
    in.Livello_Brk = kLivelloBrkCurrent;
    DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.breakLevelList);
    EXPECT_EQ(r.breakLevelEntries, (std::vector<std::string>{"None", "Max"}));
    EXPECT_EQ(r.config.breakLevel, 1);

    in.Conf_Adc = 32;
    in.Livello_Brk = 0;
    r = Decodifica_Pgm(in);
    EXPECT_EQ(r.breakLevelEntries, (std::vector<std::string>{"None", "Min"}));
    EXPECT_EQ(r.config.breakLevel, 0);

    in.id.Famiglia_Disp = 4; // only family 3 has the list
    r = Decodifica_Pgm(in);
    EXPECT_FALSE(r.breakLevelList);
}

TEST(DecoderOutput, WideVoltageInputHidesTheBreakControls)
{
    struct Case {
        double lo, hi;
        bool hidden;
    } cases[] = {{0, 1000, true},    {0, 700, false},    {0, 701, true},    {0, 750, true},      {-200, 650, true},
                 {-100, 700, false}, {-101, 699, false}, {-110, 699, true}, {0, 700.0004, false}};
    for (const auto &c : cases) {
        DecoderInput in = Input(4);
        in.Cod_Ingr_Letto = input_code::Voltage;
        in.Range_Letto0 = c.hi;
        in.Range_Letto1 = c.lo;
        const DecodeResult r = Decodifica_Pgm(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.hideBreakControls, c.hidden) << c.lo << ".." << c.hi;
    }
    // Not a voltage input: never hidden.
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::Current;
    in.Range_Letto0 = 1000;
    EXPECT_FALSE(Decodifica_Pgm(in).hideBreakControls);
    // An input code in no kind row goes by the kind the window shows.
    in.Cod_Ingr_Letto = 0;
    in.lists.strumentoText = Res(34);
    EXPECT_TRUE(Decodifica_Pgm(in).hideBreakControls);
}

TEST(DecoderOutput, FilterFollowsBitZero)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::TcK;
    in.Conf_Adc = kConfAdcFilterOn;
    DecodeResult r = Decodifica_Pgm(in);
    EXPECT_TRUE(r.config.filter);
    EXPECT_EQ(r.lines.back(), "Filter: ON");
    in.Conf_Adc = 32;
    r = Decodifica_Pgm(in);
    EXPECT_FALSE(r.config.filter);
}

TEST(DecoderFaults, AValueNoTextCanShowIsReportedNotThrown)
{
    DecoderInput in = Input(4);
    in.Cod_Ingr_Letto = input_code::TcK;
    in.Uscita_P_Corr = std::numeric_limits<float>::quiet_NaN();
    const DecodeResult r = Decodifica_Pgm(in);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.summary.empty());

    in = Input(4);
    in.Cod_Ingr_Letto = input_code::NotConfigured;
    in.Range_Letto0 = 1e300;
    in.Flag_Letto = kFlagFahrenheit; // beyond a single after the conversion
    const DecodeResult f = Decodifica_Pgm(in);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.inputCode, 21); // the code was replaced before the fault
}

// The input code's bands, at both ends of each: the bands share their ends, and the first
// that holds a code wins.
TEST(Decoder, InputKindOfCodeByItsBand)
{
    const std::pair<int, InputKind> cases[] = {
        {-1, InputKind::None},           {0, InputKind::None},           {1, InputKind::Thermocouple},
        {20, InputKind::Thermocouple},   {21, InputKind::Rtd},           {30, InputKind::Rtd},
        {31, InputKind::Potentiometer},  {35, InputKind::Potentiometer}, {36, InputKind::Voltage},
        {45, InputKind::Voltage},        {46, InputKind::Current},       {50, InputKind::Current},
        {51, InputKind::Resistance},     {55, InputKind::Resistance},    {56, InputKind::TempDifference},
        {60, InputKind::TempDifference}, {61, InputKind::None},          {255, InputKind::None},
    };
    for (const auto &[code, kind] : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        EXPECT_EQ(Input_Kind_Of_Code(code), kind);
    }
    EXPECT_EQ(Input_Kind_Of_Code(input_code::TempDifference), InputKind::TempDifference);
}

TEST(Decoder, CustomPathForAKindWithTheCustomBitOrChoice)
{
    struct Case {
        int code, flags;
        bool ingressoCustom, custom;
    };
    const Case cases[] = {
        {input_code::Pt100, kFlagCustom, false, true},
        {input_code::Pt100, 0, false, false},
        {input_code::Pt100, 0, true, true},                     // the editor's own choice
        {input_code::Pt100, 0xFF & ~kFlagCustom, false, false}, // every other flag
        {60, kFlagCustom, false, true},
        {61, kFlagCustom, true, false}, // no kind
        {0, kFlagCustom, true, false},
        {input_code::NotConfigured, kFlagCustom, false, true}, // taken as 21
        {input_code::NotConfigured, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "code " << c.code << " flags " << c.flags << " choice " << c.ingressoCustom);
        EXPECT_EQ(Takes_Custom_Path(c.code, c.flags, c.ingressoCustom), c.custom);
    }
}

// A point and a range end read agree within 1e-4 of the span, whichever way the ends are given.
TEST(Decoder, PointAgreesWithRangeEndReadWithinItsTolerance)
{
    struct Case {
        double point, end, rangeMin, rangeMax;
        bool agree;
    };
    const Case cases[] = {
        {100, 100.009, 0, 100, true},
        {100, 99.991, 0, 100, true},
        {100, 100.011, 0, 100, false},
        {100, 100.011, 100, 0, false}, // the span by its size
        {100, 100.009, 100, 0, true},
        {4.6, 4.615, 0, 100, false}, // a point's text is no end read
        {5, 5, 5, 5, true},          // no span: only the same value
        {5, 5.000001, 5, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.point << " and " << c.end << " over " << c.rangeMin << ".." << c.rangeMax);
        EXPECT_EQ(Agrees_With_Range_End_Read(c.point, c.end, c.rangeMin, c.rangeMax), c.agree);
    }
}
} // namespace
} // namespace codec
