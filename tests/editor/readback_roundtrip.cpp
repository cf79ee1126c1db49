// Round trips against the simulated transmitter: a memory image written from the memory layout
// for each input kind, unit, direction and family, read back into the window; the controls and
// the summary must show the configuration the image holds.
#include "readback_fixture.h"

#include "link/temperature.h"

#include <QStringList>

namespace {

// The test compares these values with the input list's index, so kDiff's -1 is what Strumento must
// report for the temperature difference.
constexpr int kTc = 0, kRtd = 1, kPot = 2, kVolt = 3, kRes = 4, kCurr = 5, kDiff = -1;

struct Case {
    const char *name;
    // family and klass are also the first two identification bytes passed to connect, with the
    // model byte left at 0.
    int family, klass;
    // buildImage stores code at address 10, flags at 11, confAdc at 6 and outputCode at 7.
    int code, flags, confAdc, outputCode;
    double inMin, inMax;   // as stored: degrees C, the potentiometer as a fraction
    double outP, outQ;     // output at the lower and the upper range end (a zero end a little
                           // above 0: the stored count is truncated, and -0 shows its sign)
    double boxMax, boxMin; // what the output range boxes show
    // A custom case writes the sample point tables instead of the two output ends, and the test
    // then checks the editor's tables against them.
    bool custom = false;
    // Drives both the resource texts tr picks and the shell's Offset_Lingua, which is 0 for
    // Italian and 300 for English.
    bool italian = false;
};

// Resource text in the case's language.
bool italianTexts = false;
// italianTexts is a global that each test sets before building its expectations, so every tr call
// sees the case's language.
QString tr(int id)
{
    return italianTexts ? it(id) : en(id);
}

// Custom tables: the sample tables of the images.
constexpr int kPoints = images::kCustomPoints, kJunction = images::kCustomJunction;
// These point into the images' tables; the test reads only the first kPoints entries, and
// kJunction for the junction tables.
constexpr const double *kPhysical = images::kCustomPhysical;
constexpr const double *kMillivolts = images::kCustomMillivolts;
constexpr const double *kJunctionTemps = images::kCustomJunctionTemps;
constexpr const double *kJunctionMillivolts = images::kCustomJunctionMillivolts;

// Each test relies on the one before it to rule out lower codes: 21 gives kRtd, 36 kVolt, 46
// kCurr, 51 kRes, and anything above 55 kDiff.
int kindOf(int code)
{
    if (code >= 1 && code <= 20)
        return kTc;
    if (code <= 30)
        return kRtd;
    if (code <= 35)
        return kPot;
    if (code <= 45)
        return kVolt;
    if (code <= 50)
        return kCurr;
    if (code <= 55)
        return kRes;
    return kDiff;
}

// Starts from the simulator's default memory and overwrites only the bytes the read-back must
// interpret.
sim::Memory buildImage(const Case &c)
{
    sim::Memory m = sim::defaultMemory();
    m[5] = 1;
    m[6] = uint8_t(c.confAdc);
    m[7] = uint8_t(c.outputCode);
    m[10] = uint8_t(c.code);
    m[11] = uint8_t(c.flags);
    m[12] = 0;
    // 127 is the regulators' zero position, so class 10 summaries show both regulators at 0 and
    // both sliders stand at 0.
    m[217] = m[218] = 127;
    // putRange takes the upper end first.
    images::putRange(m, c.inMax, c.inMin);
    const images::OutputCal cal = images::putOutputCalibration(m, c.family, c.outputCode);
    if (!c.custom) {
        // The output table runs from the address held at m[3] up to the one at m[4], in 3-byte
        // entries: its first entry holds the lower end's count and m[4]-3 the upper end's.
        images::putFloat24(m, m[3], images::outputCount(cal, c.outP));
        images::putFloat24(m, m[4] - 3, images::outputCount(cal, c.outQ));
        return m;
    }

    images::putCustomTables(m, cal, c.inMin, c.inMax, c.outP, c.outQ);
    return m;
}

// Shows at most three decimals and drops trailing zeros, so 1093.3333 reads "1093.333".
QString fmt(double v)
{
    return platform::Format(v, QStringLiteral("####0.###"));
}

// What the window must show, from the case alone.
struct Expected {
    QStringList lines;
    QString unit;
    double shownMin = 0, shownMax = 0;
};

// Builds the summary lines in the order the window writes them, followed by the unit that
// state::editor().Unita_Display must hold.
Expected expectedFor(const Case &c)
{
    const int kind = kindOf(c.code);
    // Bit 8 selects Fahrenheit only for the temperature kinds; for example TcJ_f1 with flags 0x09
    // shows Cent_Fahr of 0 and 750.
    const bool fahrenheit = (c.flags & 8) && (kind == kTc || kind == kRtd || kind == kDiff);
    const bool reverse = c.flags & 64;
    Expected e;
    e.shownMin = c.inMin;
    e.shownMax = c.inMax;
    if (fahrenheit) {
        e.shownMin = Cent_Fahr(c.inMin);
        e.shownMax = Cent_Fahr(c.inMax);
    } else if (kind == kPot) {
        // A potentiometer stores its range as a fraction but shows a percent: Pot2's 0.25..0.75
        // becomes 25..75.
        e.shownMin = c.inMin * 100;
        e.shownMax = c.inMax * 100;
    }
    // The low two flag bits select the wiring text: flags 0x06 gives text 51.
    const QString wires = tr(49 + (c.flags & 3));
    const QString cjc = tr(c.flags & 1 ? 91 : 92);
    switch (kind) {
    case kTc:
        // Thermocouple code 8 has its own text (183); the others use 35 + code, so type code 1
        // uses text 36.
        e.lines << (c.custom ? tr(31) + QStringLiteral(" (Custom) ")
                             : tr(31) + QStringLiteral(" ") + tr(c.code == 8 ? 183 : 35 + c.code))
                << cjc << tr(c.flags & 2 ? 89 : 90);
        e.unit = fahrenheit ? QStringLiteral("  °F") : QStringLiteral("  °C");
        break;
    case kRtd:
        // The RTD text is 43 plus the offset from code 21, so Pt1000 (22) uses text 44.
        e.lines << tr(32) + QStringLiteral(" ") + tr(43 + c.code - 21) + QStringLiteral(" - ") + wires
                << tr(c.flags & 4 ? 89 : 90);
        e.unit = fahrenheit ? QStringLiteral("  °F") : QStringLiteral("  °C");
        break;
    case kPot:
        // Code 33 on family 2 uses text 204; the other codes use 201 + code - 31.
        e.lines << tr(33) + QStringLiteral(" ") + tr(c.code == 33 && c.family == 2 ? 204 : 201 + c.code - 31);
        e.unit = QStringLiteral(" %");
        break;
    // Voltage and current add no input line before the range line.
    case kVolt: e.unit = QStringLiteral("  mV"); break;
    case kCurr: e.unit = QStringLiteral("  mA"); break;
    case kRes:
        e.lines << tr(154) + QStringLiteral(" - ") + wires;
        e.unit = QStringLiteral("  Ohm");
        break;
    default:
        e.lines << tr(155);
        e.unit = fahrenheit ? QStringLiteral("  °F") : QStringLiteral("  °C");
        break;
    }
    e.lines << tr(208) + QStringLiteral(": ") + fmt(e.shownMin) + tr(210) + fmt(e.shownMax) + e.unit;
    // A volt output is output code 2 on family 3 or output code 1 on family 4; every other
    // combination reads in mA.
    const bool volts = (c.family == 3 && c.outputCode == 2) || (c.family == 4 && c.outputCode == 1);
    const QString outUnit = volts ? QStringLiteral(" V") : QStringLiteral(" mA");
    // For a reverse output the line lists outQ first, so TcS_f2 (outP 20, outQ 4) still reads "4
    // ... 20".
    e.lines << tr(215) + QStringLiteral(": ")
                   + (reverse ? fmt(c.outQ) + tr(210) + fmt(c.outP) : fmt(c.outP) + tr(210) + fmt(c.outQ)) + outUnit;
    // Built with the current locale's decimal point, so it is "0.0%" or "0,0%" depending on the
    // locale.
    const QString zero = QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("0%");
    if (c.klass == 10)
        e.lines << QStringLiteral("Reg. Zero: ") + zero << QStringLiteral("Reg. Span: ") + zero;
    e.lines << tr(reverse ? 178 : 177);
    const bool bit7 = c.confAdc & 128;
    // Bit 7's sense flips by family: on families 1 and 2, and on family 4 with output code 2, a
    // set bit gives text 175. Elsewhere a set bit gives 176, so TcB_f3 (confAdc 160) expects 176.
    const bool breakDown = (c.family == 1 || c.family == 2 || (c.family == 4 && c.outputCode == 2)) ? bit7 : !bit7;
    e.lines << tr(breakDown ? 175 : 176);
    // Bit 0 of the converter byte is the filter; SmChk must match it as well.
    e.lines << tr(228) + (c.confAdc & 1 ? QStringLiteral(": ON") : QStringLiteral(": OFF"));
    return e;
}

const Case cases[] = {
    // Thermocouples: every type, across families, units, directions and outputs.
    {"TcK_f4c10", 4, 10, 1, 0x03, 32, 2, 0, 1200, 4, 20, 20, 4},
    {"TcJ_f1_F_filter_down", 1, 9, 2, 0x09, 0xA1, 0, 0, 750, 4, 20, 20, 4},
    {"TcS_f2_external_reverse", 2, 9, 3, 0x42, 32, 0, 0, 1600, 20, 4, 20, 4},
    {"TcR_f3_current_F", 3, 9, 4, 0x0B, 32, 1, 0, 1700, 4, 20, 20, 4},
    {"TcB_f3c10_volts", 3, 10, 5, 0x03, 160, 2, 250, 1800, 0.0002, 10, 10, 0},
    {"TcE_f4_volts_reverse", 4, 9, 6, 0x41, 32, 1, -100, 900, 10, 0.0002, 10, 0},
    {"TcT_f3_bipolar", 3, 9, 7, 0x01, 32, 0, -200, 400, -20, 20, 20, -20},
    {"TcN_f4_zero_based", 4, 9, 8, 0x03, 33, 2, 0, 1300, 0.0002, 20, 20, 0},
    // RTDs, each with 2, 3 and 4 wires.
    {"Pt100_2w", 4, 10, 21, 0x04, 32, 2, -200, 850, 4, 20, 20, 4},
    {"Pt100_3w_F", 4, 9, 21, 0x0D, 32, 2, 0, 100, 4, 20, 20, 4},
    {"Pt100_4w", 1, 9, 21, 0x06, 32, 0, -50, 150, 4, 20, 20, 4},
    {"Pt1000_2w", 3, 9, 22, 0x00, 32, 1, 0, 400, 4, 20, 20, 4},
    {"Pt1000_3w", 4, 9, 22, 0x05, 32, 2, -100, 300, 4, 20, 20, 4},
    {"Pt1000_4w_reverse", 4, 9, 22, 0x46, 32, 2, 0, 500, 20, 4, 20, 4},
    {"Ni100_2w", 2, 9, 23, 0x04, 32, 0, -60, 180, 4, 20, 20, 4},
    {"Ni100_3w_F", 4, 9, 23, 0x0D, 32, 2, -50, 150, 4, 20, 20, 4},
    {"Ni100_4w", 3, 10, 23, 0x06, 32, 1, 0, 200, 4, 20, 20, 4},
    {"Ni1000_2w", 4, 10, 24, 0x00, 32, 2, 0, 100, 4, 20, 20, 4},
    {"Ni1000_3w", 1, 9, 24, 0x05, 32, 0, -60, 180, 4, 20, 20, 4},
    {"Ni1000_4w_volts", 4, 9, 24, 0x06, 32, 1, 0, 150, 0.0002, 10, 10, 0},
    // Potentiometers, voltage, current, resistance, temperature difference.
    {"Pot1", 4, 9, 31, 0x00, 5, 2, 0, 1, 4, 20, 20, 4},
    {"Pot2_reverse", 3, 9, 32, 0x40, 69, 1, 0.25, 0.75, 20, 4, 20, 4},
    {"Pot3_family2", 2, 9, 33, 0x00, 133, 0, 0, 1, 4, 20, 20, 4},
    {"Voltage", 4, 10, 36, 0x00, 7, 2, 0, 100, 4, 20, 20, 4},
    {"Current", 1, 9, 46, 0x00, 33, 0, 4, 20, 4, 20, 20, 4},
    {"Resistance_2w", 4, 9, 51, 0x00, 3, 2, 0, 400, 4, 20, 20, 4},
    {"Resistance_3w", 3, 9, 51, 0x01, 3, 1, 100, 300, 4, 20, 20, 4},
    {"Resistance_4w_volts", 4, 9, 51, 0x02, 3, 1, 0, 2000, 0.0002, 10, 10, 0},
    {"TempDifference", 4, 9, 56, 0x00, 32, 2, -50, 50, 4, 20, 20, 4},
    {"TempDifference_F", 1, 9, 56, 0x08, 32, 0, 0, 100, 4, 20, 20, 4},
    // Custom point tables with an internal and an external cold junction.
    {"CustomTc_internal", 4, 9, 1, 0x23, 32, 2, 0, 600, 4, 20, 20, 4, true},
    {"CustomTc_external", 1, 10, 2, 0x22, 32, 0, 0, 600, 4, 20, 20, 4, true},
    // The summary in Italian.
    {"TcK_family1_Italian", 1, 9, 1, 0x03, 32, 0, 0, 1200, 4, 20, 20, 4, false, true},
    {"Pt100_3w_Italian_class10", 4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 20, 4, false, true},
};

} // namespace

class RoundTrip : public ReadBackFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(RoundTrip, WindowShowsWhatTheMemoryHolds)
{
    const Case &c = GetParam();
    // Must run before expectedFor and any tr call, and before the read builds its summary.
    italianTexts = c.italian;
    state::shell().Offset_Lingua = c.italian ? 0 : 300;
    // The identification bytes are family, class, 0 and model 0, followed by the image the
    // simulated transmitter holds.
    connect({uint8_t(c.family), uint8_t(c.klass), 0, 0}, buildImage(c));
    // The window starts from the opposite unit and direction to those read.
    if (c.flags & 8)
        ASSERT_TRUE(p->Centigradi);
    else
        p->umis_Click();
    if (!(c.flags & 64))
        p->ExitVers_Click();
    state::editor().Modo_Interattivo = true;

    p->Leggi_Pgm();

    // The streamed text indexes boxes()[0], but it is only evaluated when the assertion fails, so
    // an empty list is never indexed.
    ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    const Expected e = expectedFor(c);
    // The class-9 summary ends with a line end, so splitting on CRLF leaves one empty last
    // element.
    const QStringList lines = p->RichTextBox1->Text().split(QStringLiteral("\r\n"));
    // ASSERT_LT stops the test before lines[i] could index past a shorter summary.
    for (int i = 0; i < e.lines.size(); ++i) {
        ASSERT_LT(i, lines.size());
        EXPECT_EQ(lines[i], e.lines[i]) << "line " << i;
    }
    // Class 10 goes on with the trips and ends with the delay, without a line end.
    if (c.klass == 10) {
        // For TcK_f4c10 that is 10 expected lines plus the two trip lines and the delay line, 13
        // in all.
        EXPECT_EQ(lines.size(), e.lines.size() + 3);
        EXPECT_TRUE(lines.back().startsWith(tr(224) + QStringLiteral(": ")));
    } else {
        EXPECT_EQ(lines.size(), e.lines.size() + 1);
        EXPECT_TRUE(lines.back().isEmpty());
    }

    const int kind = kindOf(c.code);
    // The read must select the list entry for the kind, which is -1 for the temperature
    // difference.
    EXPECT_EQ(p->Strumento->ListIndex(), kind);
    EXPECT_EQ(p->CtlRangeIn->TextMinP(), fmt(e.shownMin));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), fmt(e.shownMax));
    EXPECT_EQ(state::editor().Unita_Display, e.unit);
    // Only the temperature kinds carry a unit toggle and its caption.
    if (kind == kTc || kind == kRtd || kind == kDiff) {
        EXPECT_EQ(p->Centigradi, !(c.flags & 8));
        EXPECT_EQ(p->Label5->Caption(), tr(c.flags & 8 ? 109 : 108));
    }
    if (kind == kTc) {
        // A custom thermocouple's type list is not checked, as its points replace the type.
        if (!c.custom) {
            EXPECT_EQ(p->Tipo->ListIndex(), c.code - 1);
        }
        EXPECT_EQ(p->Giunto[0]->Value(), c.flags & 1);
        EXPECT_EQ(p->Linear->Value(), (c.flags & 2) ? 1 : 0);
    } else if (kind == kRtd) {
        EXPECT_EQ(p->pt->ListIndex(), c.code - 21);
        EXPECT_EQ(p->fili->ListIndex(), c.flags & 3);
        EXPECT_EQ(p->Linear->Value(), (c.flags & 4) ? 1 : 0);
    } else if (kind == kRes) {
        EXPECT_EQ(p->fili->ListIndex(), c.flags & 3);
    } else if (kind == kPot) {
        EXPECT_EQ(p->TypePot->ListIndex(), c.code - 31);
    }
    // The cold-junction offset box is shown only for thermocouples.
    EXPECT_EQ(p->valore_offset_cjc->isHidden(), kind != kTc);

    const bool volts = (c.family == 3 && c.outputCode == 2) || (c.family == 4 && c.outputCode == 1);
    EXPECT_EQ(p->Vuscite->ListIndex(), volts ? 1 : 0);
    EXPECT_EQ(p->CtlRangeOut->TextMaxP(), fmt(c.boxMax));
    EXPECT_EQ(p->CtlRangeOut->TextMinP(), fmt(c.boxMin));
    EXPECT_EQ(p->mA4_20, !(c.flags & 64));
    EXPECT_EQ(p->Label15->Caption(), tr(c.flags & 64 ? 178 : 177));
    EXPECT_EQ(p->SmChk->Value(), c.confAdc & 1);
    // Both sliders stand at 0 because buildImage stored 127 in both regulator bytes.
    EXPECT_EQ(p->Slider3->Value(), 0);
    EXPECT_EQ(p->Slider4->Value(), 0);
    EXPECT_TRUE(state::editor().Modo_Interattivo);

    const auto &ed = state::editor();
    EXPECT_EQ(p->Custom->Value(), c.custom ? 1 : 0);
    // A custom input locks the input list.
    EXPECT_EQ(p->Strumento->isEnabled(), !c.custom);
    if (c.custom) {
        EXPECT_EQ(ed.Num_Punti, kPoints);
        EXPECT_EQ(ed.Num_Punti_Giunto, kJunction);
        EXPECT_FALSE(ed.Punto_Aggiunto);
        for (int i = 0; i < kPoints; ++i) {
            // The editor holds the points as float, so the expected doubles are narrowed before
            // comparing.
            EXPECT_FLOAT_EQ(ed.Punti_Fisico[size_t(i)], float(kPhysical[i])) << i;
            EXPECT_FLOAT_EQ(ed.Punti_Ingresso[size_t(i)], float(kMillivolts[i])) << i;
        }
        // Only an internal junction has junction tables the run wrote; with an external one the
        // window keeps the junction rows it held (a fresh window's are empty).
        const bool junctionWritten = c.flags & 0x01;
        for (int j = 0; j < kJunction; ++j) {
            EXPECT_FLOAT_EQ(ed.Giunto_Fisico[size_t(j)], junctionWritten ? float(kJunctionTemps[j]) : 0.f) << j;
            EXPECT_FLOAT_EQ(ed.Giunto_Ingresso[size_t(j)], junctionWritten ? float(kJunctionMillivolts[j]) : 0.f) << j;
        }
    }
}

// Each instance is named by its Case::name, so the names must stay unique and valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Images, RoundTrip, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
