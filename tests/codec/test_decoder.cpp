#include <gtest/gtest.h>

#include "codec/decoder.h"
#include "codec/memory_map.h"
#include "decoder_support.h"

namespace codec {
namespace {

using testing::Input;
using testing::kEnglish;
using testing::kItalian;
using testing::Res;

// Class 9, family 1, thermocouple K not custom, internal junction, linearisation on, degrees C,
// 0 to 1200, direct 4 to 20 mA, break bit clear, filter off.
DecoderInput Thermocouple_K(int offset) {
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

TEST(DecoderSummary, EightLinesInEnglish) {
    const DecodeResult r = Decodifica_Pgm(Thermocouple_K(kEnglish));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary,
              "Thermocouple Type K\r\n"
              "CJC : Internal\r\n"
              "Linearization ON\r\n"
              "Input Range: 0. to 1200.  °C\r\n"
              "Output Range: 4. to 20. mA\r\n"
              "Output signal: Direct\r\n"
              "Sensor Burn-out: Up\r\n"
              "Filter: OFF\r\n");
    EXPECT_EQ(r.lines.size(), 8u);
}

TEST(DecoderSummary, EightLinesInItalianWithTheLocaleSeparator) {
    DecoderInput in = Thermocouple_K(kItalian);
    in.decimalSeparator = ",";
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary,
              "Termocoppia Tipo K\r\n"
              "CJC : Interno\r\n"
              "Linearizzazione ON\r\n"
              "Campo Ingresso: 0, ÷ 1200,  °C\r\n"
              "Campo uscita: 4, ÷ 20, mA\r\n"
              "Segnale uscita: Diretto\r\n"
              "Allarme sensore: Alto\r\n"
              "Filtro: OFF\r\n");
}

TEST(DecoderSummary, ReverseOutputShowsTheUpperEndsOutputFirst) {
    DecoderInput in = Thermocouple_K(kEnglish);
    in.Flag_Letto |= kFlagReverse;
    in.Uscita_P_Corr = 20;
    in.Uscita_Q_Corr = 4.01f;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.lines[4], "Output Range: 4.01 to 20. mA");
    EXPECT_EQ(r.lines[5], "Output signal: Reverse");
    EXPECT_FALSE(r.config.mA4_20);
    EXPECT_TRUE(r.exitVersClick);  // the window was direct
}

DecoderInput Class10(int offset = kEnglish) {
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

TEST(DecoderSummary, ClassTenAddsRegulatorTripAndDelayLines) {
    DecoderInput in = Class10();
    in.Modo_Soglie = kModoSoglieTrip1Min;  // trip 1 Min, trip 2 Max
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.lines.size(), 10u);
    EXPECT_EQ(r.lines[0], "Input Range: 0. to 100.  mV");  // no kind line for plain voltage
    EXPECT_EQ(r.lines[2], "Reg. Zero: 0.5%");
    EXPECT_EQ(r.lines[3], "Reg. Span: -0.5%");
    EXPECT_EQ(r.lines[7], "Trip 1: 55.0 5.0 %- Min");
    EXPECT_EQ(r.lines[8], "Trip 2: 80.0 10.0 %- Max");
    EXPECT_EQ(r.lines[9], "Delay:  1 sec.");
    // The delay line ends the text without a line end.
    EXPECT_EQ(r.summary.substr(r.summary.size() - 16), "\r\nDelay:  1 sec.");
    EXPECT_EQ(r.config.trips.Soglia1_Alta, 60.f);
    EXPECT_EQ(r.config.trips.Soglia1_Bassa, 55.f);
    EXPECT_EQ(r.config.trips.Soglia2_Alta, 80.f);
    EXPECT_EQ(r.config.trips.Soglia2_Bassa, 70.f);
    EXPECT_TRUE(r.tripsSet);
}

TEST(DecoderSummary, TripOneAsMaxAndAShortDelay) {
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
    EXPECT_EQ(r.lines[9], "Delay:  .15 sec.");  // plain number: point whatever the locale
}

TEST(DecoderSummary, ZeroInputSpanGivesNoHysteresis) {
    DecoderInput in = Class10();
    in.Range_Letto0 = 50;
    in.Range_Letto1 = 50;
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.tripHysteresis1, 0);
    EXPECT_EQ(r.lines[7], "Trip 1: 60.0 0.0 %- Max");
    EXPECT_EQ(r.lines[8], "Trip 2: 80.0 0.0 %- Max");
}

TEST(DecoderSummary, ClassNineHasNoRegulatorOrTripLines) {
    DecoderInput in = Thermocouple_K(kEnglish);
    in.current.trips.Soglia1_Alta = 12;
    in.Valori_Soglie = {0, 60, 55, 80, 70, 20, 0};
    const DecodeResult r = Decodifica_Pgm(in);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.tripsSet);
    EXPECT_EQ(r.config.trips.Soglia1_Alta, 12.f);  // untouched
    for (const auto& l : r.lines) {
        EXPECT_EQ(l.find("Reg."), std::string::npos);
        EXPECT_EQ(l.find("Trip"), std::string::npos);
    }
}

}  // namespace
}  // namespace codec
