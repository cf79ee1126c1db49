#include "codec/decoder.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "codec/device_numbers.h"
#include "codec/input_config.h"
#include "codec/number_text.h"

namespace codec {

namespace {

// A fault that ends the decode: the window reports the configuration as not decodable.
struct DecodeFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char *kCrLf = "\r\n";
constexpr const char *kRangePattern = "####0.###";

bool In(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// Stores a number in a 32-bit float: a value beyond the type is an overflow fault, not an
// infinity, so that the decode fails instead of printing a value no transmitter holds.
float To_Single(double v)
{
    if (std::isnan(v))
        throw DecodeFault("value is not a number");
    if (std::fabs(v) > FLT_MAX) {
        if (std::fabs(v) < 0x1.ffffffp127)
            return std::copysign(FLT_MAX, static_cast<float>(v > 0 ? 1 : -1));
        throw DecodeFault("value overflows a single");
    }
    return static_cast<float>(v);
}

// Whole number, halves to even, as a 16-bit integer (overflow is a fault).
std::int16_t To_Int16(double v)
{
    if (!std::isfinite(v))
        throw DecodeFault("value overflows an integer");
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    if (r < -32768.0 || r > 32767.0)
        throw DecodeFault("value overflows an integer");
    return static_cast<std::int16_t>(r);
}

std::string Entry(const std::vector<std::string> &list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<std::size_t>(index)];
}

// Converter voltage of a count.
double Converter_Volts(double count)
{
    return 1.1 * count / 4096 - 0.1;
}

bool Is_Thermocouple(int code)
{
    return In(code, 1, 20);
}
bool Is_Resistive(int code)
{
    return In(code, 21, 24) || code == input_code::Resistance;
}
bool Is_Current_Row(int code, int family)
{
    return code == input_code::Current && (family == 1 || family == 4);
}

// The output calibration bytes of a family and output code (g, b, h) and the constants around
// them; `found` false when no calibration set applies.
struct OutputCalSet {
    bool found = false;
    int g = 0, b = 0, h = 0;
    double offsetHigh = 0, offsetLow = 0;
    double C0 = 0, C1 = 0;
};

OutputCalSet Output_Cal_Set(int family, int code)
{
    auto set = [](int g, int b, int h, double oh, double ol, double c0, double c1) {
        return OutputCalSet{true, g, b, h, oh, ol, c0, c1};
    };
    if (family == 3) {
        if (code == 0)
            return set(232, 231, 248, 8000, -12000, 2800, 1316);
        if (code == 1)
            return set(252, 249, 253, 16000, 0, 3412, 1044);
        if (code == 2)
            return set(229, 228, 230, 3000, -7000, 2848, 1280);
    } else if (family == 4) {
        if (code == 2)
            return set(252, 249, 253, 16000, 0, 808, 3392);
        if (code == 1)
            return set(229, 228, 230, 6000, 0, 3148, 944);
    }
    return {};
}

class Decoder {
public:
    explicit Decoder(const DecoderInput &in) : in_(in) {}

    DecodeResult run();

private:
    const DecoderInput &in_;
    DecodeResult r_;
    std::int16_t code_ = 0;
    int flags_ = 0;
    bool custom_ = false;
    bool degree_ = false;
    bool percent_ = false;
    double shownLow_ = 0, shownHigh_ = 0;
    double exactLow_ = 0, exactHigh_ = 0; // the same, not rounded to singles

    std::string text(int id) const { return in_.text ? in_.text(id) : std::string(); }
    std::string fmt(double v, const char *pattern) const { return Format_Pattern(v, pattern, in_.decimalSeparator); }
    double number(const std::string &t) const
    {
        const auto v = Parse_Number(t, in_.decimalSeparator);
        if (!v)
            throw DecodeFault("text is not a number: " + t);
        return *v;
    }
    void line(std::string s) { r_.lines.push_back(std::move(s)); }

    std::uint8_t mem(int address) const
    {
        if (!in_.memory.has(address))
            throw DecodeFault("byte " + std::to_string(address) + " was not read");
        return in_.memory.bytes[static_cast<std::size_t>(address)];
    }
    // Word formed in 16-bit arithmetic: a high byte of 128 or more does not fit.
    int word16(int address) const
    {
        const int high = mem(address + 1);
        if (high >= 128)
            throw DecodeFault("calibration word at " + std::to_string(address) + " overflows");
        return mem(address) + 256 * high;
    }
    double wordF(int address) const { return mem(address) + 256.0 * mem(address + 1); }
    double float24(int a) const { return Decodifica_Float(mem(a + 1), mem(a), mem(a + 2)); }

    void inputSection();
    void unitRule();
    void inputRange();
    void outputSection();
    void customTables();
};

DecodeResult Decoder::run()
{
    r_.config = in_.current;
    r_.unitaDisplay = in_.Unita_Display;
    code_ = in_.Cod_Ingr_Letto;
    flags_ = in_.Flag_Letto;
    if (code_ == input_code::NotConfigured) {
        code_ = input_code::Pt100;
        r_.notConfigured = true;
        r_.config.Vuscite = 0;
    }
    r_.inputCode = code_;
    try {
        inputSection();
        inputRange();
        outputSection();
        if (custom_)
            customTables();
        else
            r_.config.Custom = false;
    } catch (const std::exception &e) {
        DecodeResult failed;
        failed.inputCode = code_;
        failed.notConfigured = r_.notConfigured;
        failed.error = e.what();
        return failed;
    }
    for (std::size_t i = 0; i < r_.lines.size(); ++i) {
        r_.summary += r_.lines[i];
        const bool delayLine = in_.id.Classe_Disp == 10 && i + 1 == r_.lines.size();
        if (!delayLine)
            r_.summary += kCrLf;
    }
    r_.ok = true;
    return r_;
}

void Decoder::inputSection()
{
    namespace dt = decoder_text;
    const int c = code_;
    // The kind by the input code's band; the bands share their ends, and the first that
    // holds the code wins.
    struct KindBand {
        int lo, hi;
        InputKind kind;
        int textId;
    };
    static constexpr KindBand bands[] = {
        {1, 20, InputKind::Thermocouple, dt::kThermocouple},
        {20, 30, InputKind::Rtd, dt::kRtd},
        {30, 35, InputKind::Potentiometer, dt::kPotentiometer},
        {35, 45, InputKind::Voltage, dt::kVoltage},
        {45, 50, InputKind::Current, dt::kCurrent},
        {50, 55, InputKind::Resistance, dt::kResistance},
        {55, 60, InputKind::TempDifference, dt::kTempDifference},
    };
    InputKind kind = InputKind::None;
    int kindId = 0;
    for (const KindBand &band : bands)
        if (In(c, band.lo, band.hi)) {
            kind = band.kind;
            kindId = band.textId;
            break;
        }

    shownLow_ = exactLow_ = in_.Range_Letto1;
    shownHigh_ = exactHigh_ = in_.Range_Letto0;
    if (kind == InputKind::None)
        return;

    Configuration &cfg = r_.config;
    r_.kindMatched = true;
    r_.kindText = text(kindId);
    cfg.kind = kind;
    custom_ = (flags_ & kFlagCustom) == kFlagCustom || in_.Ingresso_Custom;
    const std::string kindText = r_.kindText;
    const std::string customMark = " (Custom) ";
    const std::string wires = Entry(in_.lists.fili, flags_ & kFlagWiresMask);

    switch (kind) {
    case InputKind::Thermocouple:
        if (!custom_) {
            cfg.Tipo = static_cast<std::int16_t>(c - 1);
            r_.setTipo = true;
            line(kindText + " " + Entry(in_.lists.Tipo, c - 1));
        } else {
            line(kindText + customMark);
        }
        cfg.giuntoInterno = (flags_ & kFlagCjcInterno) != 0;
        cfg.Linear = (flags_ & kFlagLinearTc) != 0;
        line(text(cfg.giuntoInterno ? dt::kCjcInternal : dt::kCjcExternal));
        line(text(cfg.Linear ? dt::kLinearOn : dt::kLinearOff));
        unitRule();
        r_.cjcVisible = true;
        break;
    case InputKind::Rtd:
        cfg.pt = static_cast<std::int16_t>(c - 21);
        cfg.fili = static_cast<std::int16_t>(flags_ & kFlagWiresMask);
        cfg.Linear = (flags_ & kFlagLinearRtd) != 0;
        if (!custom_) {
            line(kindText + " " + Entry(in_.lists.pt, c - 21) + " - " + wires);
        } else {
            line(kindText + customMark + Entry(in_.lists.pt, c - 21));
            line(" - " + wires);
        }
        line(text(cfg.Linear ? dt::kLinearOn : dt::kLinearOff));
        unitRule();
        break;
    case InputKind::Potentiometer:
        // The memory holds the percentage range divided by 100.
        if (!custom_) {
            shownLow_ = exactLow_ = in_.Range_Letto1 * 100;
            shownHigh_ = exactHigh_ = in_.Range_Letto0 * 100;
            line(kindText + " " + Entry(in_.lists.TypePot, c - 31));
        } else {
            line(kindText + customMark);
        }
        cfg.TypePot = static_cast<std::int16_t>(c - 31);
        percent_ = true;
        r_.unitaDisplay = " %";
        break;
    case InputKind::Voltage:
    case InputKind::Current:
        if (custom_)
            line(kindText + customMark);
        r_.unitaDisplay = kind == InputKind::Voltage ? "  mV" : "  mA";
        break;
    case InputKind::Resistance:
        cfg.fili = static_cast<std::int16_t>(flags_ & kFlagWiresMask);
        if (!custom_) {
            line(kindText + " - " + wires);
        } else {
            line(kindText + customMark);
            line(" - " + wires);
        }
        r_.unitaDisplay = "  Ohm";
        break;
    case InputKind::TempDifference:
        line(custom_ ? kindText + customMark : kindText);
        unitRule();
        break;
    case InputKind::None: break;
    }
}

// Temperature unit from flags bit 3; the window is switched when its unit differs.
void Decoder::unitRule()
{
    Configuration &cfg = r_.config;
    const bool fahrenheit = (flags_ & kFlagFahrenheit) != 0;
    r_.umisClick = in_.current.Centigradi == fahrenheit;
    cfg.Centigradi = !fahrenheit;
    r_.unitaDisplay = fahrenheit ? "  °F" : "  °C";
    if (fahrenheit) {
        auto centFahr = [](double x) { return x * 9.0 / 5.0 + 32.0; };
        exactLow_ = centFahr(in_.Range_Letto1);
        exactHigh_ = centFahr(in_.Range_Letto0);
        shownLow_ = To_Single(exactLow_);
        shownHigh_ = To_Single(exactHigh_);
        degree_ = true;
        r_.fahrenheit = true;
    }
}

void Decoder::inputRange()
{
    namespace dt = decoder_text;
    r_.inTextMin = fmt(shownLow_, kRangePattern);
    r_.inTextMax = fmt(shownHigh_, kRangePattern);
    r_.inExactMin = exactLow_;
    r_.inExactMax = exactHigh_;
    r_.config.inMin = number(r_.inTextMin);
    r_.config.inMax = number(r_.inTextMax);
    line(text(dt::kInputRange) + ": " + r_.inTextMin + text(dt::kRangeSeparator) + r_.inTextMax + r_.unitaDisplay);
}

void Decoder::outputSection()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    const int family = in_.id.Famiglia_Disp;
    const int outCode = in_.Indice_Cal_Uscita;
    const bool class10 = in_.id.Classe_Disp == 10;

    // Output type.
    r_.outputUnit = " mA";
    cfg.Vuscite = 0;
    if ((family == 3 && outCode == 2) || (family == 4 && outCode == 1)) {
        r_.outputUnit = " V";
        cfg.Vuscite = 1;
    }

    // Nominal output range and regulator percentages: each row that fires replaces what an
    // earlier one set. P and Q are the outputs at the lower and the upper input end, in either
    // direction: the rows look for a nominal range's high end in Q, so a reverse output never
    // matches one and is shown as read. Turned round before the rows, ends near 4..20 mA
    // (3.95 mA) would snap to it and the next save would write the nominal end. A class-10
    // reverse output still shows its nominal ends, since the read-back takes each stored
    // regulator's shift off the output end it moved.
    const bool reverse = (flags_ & kFlagReverse) != 0;
    const double P = in_.Uscita_P_Corr;
    const double Q = in_.Uscita_Q_Corr;
    double Lo = 0, Hi = 0;
    std::string zeroText, spanText;
    auto nominal = [&](double lo, double hi, double u) {
        Lo = lo;
        Hi = hi;
        zeroText = fmt((P - Lo) / u / 10, "#0.#");
        spanText = fmt((Q - Hi) / u / 10, "#0.#");
    };
    auto asRead = [&] {
        Lo = P;
        Hi = Q;
        zeroText = fmt(0, "#0.#");
        spanText = zeroText;
    };
    // The end values are singles: the window edges are compared as singles too, so an end
    // value on an edge (3.15 mA) lies outside the window.
    auto between = [](double v, double lo, double hi) {
        return static_cast<float>(lo) < v && v < static_cast<float>(hi);
    };
    auto below = [](double v, double edge) { return v < static_cast<float>(edge); };
    auto above = [](double v, double edge) { return v > static_cast<float>(edge); };
    const bool mA4_20 = between(Q, 19.15, 20.85) && between(P, 3.15, 4.85);
    const bool mA0_20 = between(Q, 18.85, 21.15) && between(P, -1.15, 1.15);
    const bool v0_10 = between(Q, 9.45, 10.55) && between(P, -0.55, 0.55);
    // A current output: 4-20 or 0-20 mA where the ends read near them, otherwise as read.
    auto currentOutput = [&] {
        if (mA4_20)
            nominal(4, 20, 0.016);
        if (mA0_20)
            nominal(0, 20, 0.02);
        if (below(Q, 18.85) && above(P, -1.15))
            asRead();
    };
    mA4_20 ? nominal(4, 20, 0.016) : asRead();
    if (family == 4 && outCode == 2) {
        currentOutput();
    } else if (family == 4 && outCode == 1) {
        v0_10 ? nominal(0, 10, 0.01) : asRead();
    } else if (family == 3 && outCode == 2) {
        if (between(Q, 9.45, 10.55) && between(P, -10.55, -9.45))
            nominal(-10, 10, 0.02);
        if (v0_10)
            nominal(0, 10, 0.01);
        if (below(Q, 9.45) && above(P, -9.45))
            asRead();
    } else if (family == 3 && outCode == 1) {
        currentOutput();
    } else if (family == 3 && outCode == 0) {
        if (between(Q, 17.85, 22.15) && between(P, -22.15, -17.85))
            nominal(-20, 20, 0.04);
        if (below(Q, 17.85) && above(P, -17.85))
            asRead();
    }

    // Output range boxes: a reverse output's ends are turned round, so that the larger value
    // is the maximum.
    r_.outTextMax = fmt(reverse ? Lo : Hi, kRangePattern);
    r_.outTextMin = fmt(reverse ? Hi : Lo, kRangePattern);
    cfg.outMax = number(r_.outTextMax);
    cfg.outMin = number(r_.outTextMin);

    // Regulators. On class 10 the end points come with the stored shift removed, so the
    // percentages above are near 0; the boxes and sliders show the stored regulators instead,
    // which is also what the next programming run writes back.
    if (class10) {
        zeroText = fmt(in_.regZero.value_or(0), "#0.#");
        spanText = fmt(in_.regSpan.value_or(0), "#0.#");
    }
    r_.adjMaxText = zeroText;
    r_.adjMinText = spanText;
    cfg.AdjMax = number(zeroText);
    cfg.AdjMin = number(spanText);
    // The sliders take -50..50 only; a nominal range recognised near the edge of its window
    // (4.84 mA is +5.25 %) would otherwise be refused by the slider.
    auto position = [](double percent) {
        const std::int16_t p = To_Int16(percent * 10);
        return static_cast<std::int16_t>(p < -50 ? -50 : p > 50 ? 50 : p);
    };
    cfg.Slider4 = position(cfg.AdjMin);
    cfg.Slider3 = position(cfg.AdjMax);

    // The summary gives the lower output end first in either direction.
    line(text(dt::kOutputRange) + ": " + fmt(reverse ? Q : P, kRangePattern) + text(dt::kRangeSeparator)
         + fmt(reverse ? P : Q, kRangePattern) + r_.outputUnit);
    if (class10) {
        line("Reg. Zero: " + fmt(in_.regZero.value_or(0), "0.0") + "%");
        line("Reg. Span: " + fmt(in_.regSpan.value_or(0), "0.0") + "%");
    }

    // Output direction.
    line(text(reverse ? dt::kReverse : dt::kDirect));
    r_.exitVersClick = in_.current.mA4_20 == reverse;
    cfg.mA4_20 = !reverse;

    // Sensor-break direction; its sense depends on the family and the output.
    const bool breakBit = (in_.Conf_Adc.value_or(0) & kConfAdcBreakBit) == kConfAdcBreakBit;
    bool breakDown = in_.current.BreakDown;
    if (family == 4)
        breakDown = outCode == 2 ? breakBit : !breakBit;
    else if (family == 3)
        breakDown = !breakBit;
    else if (family == 1 || family == 2)
        breakDown = breakBit;
    if (family == 3 && in_.id.Modello_Disp == 13) {
        r_.breakLevelList = true;
        r_.breakLevelEntries = {"None", breakBit ? "Max" : "Min"};
        if (in_.Livello_Brk == 0)
            cfg.breakLevel = 0;
        else if (in_.Livello_Brk > 0)
            cfg.breakLevel = 1;
    }
    cfg.BreakDown = breakDown;
    line(text(breakDown ? dt::kBreakDown : dt::kBreakUp));
    r_.label9Caption = text(breakDown ? dt::kBreakDown : dt::kBreakUp);

    // A voltage input beyond what the break detection covers has no break controls.
    const std::string strumento = r_.kindMatched ? r_.kindText : in_.lists.strumentoText;
    if (strumento == Entry(in_.lists.Strumento, 3)) {
        const double rmax = number(r_.inTextMax), rmin = number(r_.inTextMin);
        if (rmax > 700 || rmax - rmin > 800)
            r_.hideBreakControls = true;
    }

    // Filter.
    cfg.filter = (in_.Conf_Adc.value_or(0) & 1) != 0;
    line(text(dt::kFilter) + (cfg.filter ? ": ON" : ": OFF"));

    // Trips.
    if (!class10)
        return;
    const auto &V = in_.Valori_Soglie;
    const double span = in_.Range_Letto0 - in_.Range_Letto1;
    // Equal range ends leave no span to measure the hysteresis against.
    auto hysteresis = [span](double upper, double lower) {
        return span == 0 ? 0.0 : std::fabs(100 * (upper - lower) / span);
    };
    auto tripLine = [&](const char *which, double setPoint, double h, bool min) {
        line(text(dt::kTrip) + which + fmt(setPoint, "####0.0##") + " " + fmt(h, "####0.0") + " %"
             + (min ? "- Min" : "- Max"));
    };
    const bool min1 = (in_.Modo_Soglie & kModoSoglieTrip1Min) != 0;
    const bool min2 = (in_.Modo_Soglie & kModoSoglieTrip2Min) != 0;
    r_.tripHysteresis1 = hysteresis(V[1], V[2]);
    r_.tripSetPoint1 = min1 ? V[2] : V[1];
    cfg.trips.Soglia1_Alta = To_Single(V[1]);
    cfg.trips.Soglia1_Bassa = To_Single(V[2]);
    tripLine(" 1: ", r_.tripSetPoint1, r_.tripHysteresis1, min1);
    r_.tripHysteresis2 = hysteresis(V[3], V[4]);
    r_.tripSetPoint2 = min2 ? V[4] : V[3];
    cfg.trips.Soglia2_Alta = To_Single(V[3]);
    cfg.trips.Soglia2_Bassa = To_Single(V[4]);
    tripLine(" 2: ", r_.tripSetPoint2, r_.tripHysteresis2, min2);
    r_.tripsSet = true;
    line(text(dt::kDelay) + ": " + Str_Plain(V[5] * 0.05) + " sec.");
}

void Decoder::customTables()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    r_.customPath = true;
    cfg.Custom = true;
    const int family = in_.id.Famiglia_Disp;

    const int A1 = mem(1), A2 = mem(2), A3 = mem(3), A4 = mem(4);
    const CustomTableReads plan =
        Custom_Table_Reads(in_.id, code_, static_cast<std::uint8_t>(A1), static_cast<std::uint8_t>(A2),
                           static_cast<std::uint8_t>(A3), static_cast<std::uint8_t>(A4), mem(kAddrOutputByte));
    if (!plan.valid) {
        r_.customTablesRead = false;
        r_.customTablesFault = plan.fault;
        return;
    }

    // Tables, each entry a Float_24; index 1 is the first entry.
    std::array<double, 31> even{}, odd{}, T{}, D{};
    std::array<double, 8> diode{}, emf{};
    int n = 0;
    int idx = 1;
    for (int j = 0; j < A1 - kAddrTablesStart; j += 3, ++n)
        even[static_cast<std::size_t>(idx++)] = float24(kAddrTablesStart + j);
    idx = 1;
    for (int j = 0; j < A3 - A2; j += 3, ++n)
        odd[static_cast<std::size_t>(idx++)] = float24(A2 + j);
    for (int k = 1; k <= n; ++k)
        T[static_cast<std::size_t>(k)] =
            (k % 2 == 1) ? odd[static_cast<std::size_t>((k + 1) / 2)] : even[static_cast<std::size_t>(k / 2)];
    idx = 1;
    for (int j = 0; j < A4 - A3; j += 3)
        D[static_cast<std::size_t>(idx++)] = float24(A3 + j);
    int m = 0;
    idx = 1;
    for (int j = 0; j < A2 - A1; j += 3, ++m)
        diode[static_cast<std::size_t>(idx++)] = float24(A1 + j);
    idx = 1;
    for (int j = 0; j < A2 - A1; j += 3)
        emf[static_cast<std::size_t>(idx++)] = float24(A4 + j);
    r_.pointsRead = static_cast<std::int16_t>(n);
    r_.junctionPointsRead = static_cast<std::int16_t>(m);

    // Sensor-break direction again, from the converter byte as stored now (the summary line
    // stays as written).
    const int c6 = mem(kAddrConfAdc);
    const int c7 = mem(kAddrOutputByte) & kOutputCodeMask;
    const bool above = c6 > 128;
    auto caption = [&] { r_.label9Caption = text(cfg.BreakDown ? dt::kBreakDown : dt::kBreakUp); };
    if (family == 1 || family == 2) {
        cfg.BreakDown = above;
    } else if (family == 3 || (family == 4 && c7 == 1)) {
        cfg.BreakDown = !above;
        caption();
    } else if (family == 4 && c7 == 2) {
        cfg.BreakDown = above;
        caption();
    }

    // Calibration.
    const double N20 = word16(kAddrN20) / 16.0;
    const double N0 = word16(kAddrN0) / 16.0;
    double Vr1 = Converter_Volts(N20), Vr0 = Converter_Volts(N0);
    const double rmin = number(r_.inTextMin), rmax = number(r_.inTextMax);
    double NA20 = 0, NA0 = 0, NA600 = 0;
    double L = 0, H = 0;
    bool slopeOk = false;
    int codiceSensore = 0;
    if (In(family, 1, 4)) {
        codiceSensore = mem(kAddrCodiceSensore);
        NA20 = wordF(kAddrNA20) / 10;
        NA0 = wordF(kAddrNA0) / 16;
        NA600 = wordF(kAddrNA600) / 16;
        double C0 = 0, C1 = 0, C2 = 0, C3 = 0;
        if (family == 1 || family == 2) {
            C2 = word16(kAddrOutputCalSecond) / 1000.0;
            C3 = word16(kAddrOutputCalSecond + 4) / 1000.0;
            C0 = N0;
            C1 = N20;
        } else {
            const OutputCalSet s = Output_Cal_Set(family, c7);
            if (s.found) {
                const int g = mem(s.g), b = mem(s.b), h = mem(s.h);
                C2 = ((g & 15) * 256 + b + s.offsetHigh) / 1000;
                C3 = ((g & 240) * 16 + h + s.offsetLow) / 1000;
                C0 = s.C0;
                C1 = s.C1;
            }
        }
        // Without a calibration set the slope is 0 / 0; the points cannot be placed then.
        if (C2 != C3) {
            const double k = (C1 - C0) / (C2 - C3);
            L = C0 + k * (static_cast<double>(in_.Uscita_P_Corr) - C3);
            H = C1 + k * (static_cast<double>(in_.Uscita_Q_Corr) - C2);
            slopeOk = true;
        }
    }
    const PointScale scale = Scala_Ingresso(code_, codiceSensore);
    if (scale.Scala_Punti == 400) {
        Vr0 = Converter_Volts(NA0);
        Vr1 = Converter_Volts(NA600);
    } else if (scale.Scala_Punti == 20) {
        Vr0 = Converter_Volts(N0);
        Vr1 = Converter_Volts(N20);
    }

    // Conversion into working copies; they replace the tables only when every division had a
    // divisor, otherwise the tables keep what they held.
    PointTables &pts = cfg.points;
    auto fis = pts.fisico;
    auto ing = pts.ingresso;
    auto gFis = pts.giuntoFisico;
    auto gIng = pts.giuntoIngresso;
    bool row = true;
    bool divisible = slopeOk && H != L;
    auto physical = [&](const char *pattern) {
        if (!divisible)
            return;
        for (int i = 1; i <= n; ++i) {
            float x = To_Single(D[static_cast<std::size_t>(i)]);
            x = To_Single(x - L);
            x = To_Single(x * (rmax - rmin));
            x = To_Single(x / (H - L));
            x = To_Single(x + rmin);
            fis[static_cast<std::size_t>(i - 1)] = To_Single(Round_Through(x, pattern));
        }
    };
    // (T(i) - Vr0) / (Vr1 - Vr0): where the point lies between the two references.
    auto relative = [&](int i) {
        float e = To_Single(T[static_cast<std::size_t>(i)] - Vr0);
        return To_Single(e / (Vr1 - Vr0));
    };
    const bool refsOk = Vr1 != Vr0;

    if (code_ == input_code::Voltage) {
        const bool wide = scale.Punti_Interi && rmax - rmin > 1600;
        physical(wide ? "####0" : "####0.#");
        const bool attOk = NA20 != N0;
        divisible = divisible && refsOk && (!scale.Punti_Interi || attOk);
        const double att18 = attOk ? 20 * (NA600 - NA0) / (NA20 - N0) : 0;
        for (int i = 1; divisible && i <= n; ++i) {
            float e = relative(i);
            e = To_Single(e * scale.Scala_Punti);
            if (scale.Punti_Interi)
                e = To_Single(e * att18);
            ing[static_cast<std::size_t>(i - 1)] =
                To_Single(Round_Through(e, scale.Punti_Interi ? "####0" : "####0.#"));
        }
    } else if (Is_Thermocouple(code_)) {
        const double temp25 = (mem(kAddrTemp25) + 100) / 10.0;
        const double nDiodo = wordF(kAddrNDiodo) / 16;
        physical("####0.#");
        divisible = divisible && refsOk && N20 != N0;
        for (int i = 1; divisible && i <= n; ++i) {
            float e = To_Single(T[static_cast<std::size_t>(i)] - Vr0);
            e = To_Single(20 * e);
            e = To_Single(e / (Vr1 - Vr0));
            ing[static_cast<std::size_t>(i - 1)] = To_Single(Round_Through(e, "####0.#"));
        }
        for (int j = 1; divisible && j <= m; ++j) {
            // The EMF table holds each junction EMF as a converter-voltage difference, scaled
            // without the converter's zero (as the run builds it): taking Vr0 off as for the
            // sensor points would add about 0.006 mV and, through the rounding, raise every
            // junction point by 0.01 mV at each unchanged save.
            const double emfJ = emf[static_cast<std::size_t>(j)];
            gIng[static_cast<std::size_t>(j - 1)] =
                To_Single(Round_Through(To_Single(20 * emfJ / (Vr1 - Vr0)), "####0.##"));
            const double vd0 = 20 * (nDiodo - N0) / (N20 - N0);
            const double s = -10 / 15.6666;
            const double c = (diode[static_cast<std::size_t>(j)] + 0.1) / 1.1 * 4096;
            const double vd = 20 * (c - N0) / (N20 - N0);
            gFis[static_cast<std::size_t>(j - 1)] =
                To_Single(Round_Through(To_Single(temp25 + (vd0 - vd) / s), "####0.#"));
        }
    } else if (Is_Resistive(code_)) {
        const double nipt100 = wordF(kAddrNipt100) / 16;
        const double nipt1000 = wordF(kAddrNipt1000) / 16;
        double ipt100 = 0, ipt1000 = 0;
        if (N20 != N0) {
            ipt100 = 20 * (nipt100 - N0) / (N20 - N0) / 100;
            r_.ipt100 = ipt100;
        }
        const bool thousand =
            code_ == input_code::Pt1000 || code_ == input_code::Ni1000 || code_ == input_code::Resistance;
        if (NA600 != NA0)
            ipt1000 = 400 * (nipt1000 - NA0) / (NA600 - NA0) / 1000;
        const double current = thousand ? ipt1000 : ipt100;
        physical("####0.#");
        const bool scaled = scale.Scala_Punti == 20 || scale.Scala_Punti == 400;
        divisible = divisible && refsOk && (!scaled || current != 0);
        for (int i = 1; divisible && i <= n; ++i) {
            if (!scaled) {
                ing[static_cast<std::size_t>(i - 1)] = relative(i);
                continue;
            }
            float e = To_Single(T[static_cast<std::size_t>(i)] - Vr0);
            e = To_Single(scale.Scala_Punti * e);
            e = To_Single(e / (Vr1 - Vr0));
            e = To_Single(e / current);
            ing[static_cast<std::size_t>(i - 1)] =
                To_Single(Round_Through(e, scale.Scala_Punti == 20 ? "####0.##" : "####0.#"));
        }
    } else if (Is_Current_Row(code_, family)) {
        const double nr50 = wordF(kAddrNR50) / 10;
        NA0 = wordF(kAddrNA0) / 16;
        NA600 = wordF(kAddrNA600) / 16;
        const double r50 = NA600 != NA0 ? 0.4 * (nr50 - NA0) / (NA600 - NA0) / 0.016 : 0;
        physical("####0.#");
        divisible = divisible && refsOk && r50 != 0;
        for (int i = 1; divisible && i <= n; ++i) {
            float e = To_Single(T[static_cast<std::size_t>(i)] - Vr0);
            e = To_Single(scale.Scala_Punti * e);
            e = To_Single(e / (Vr1 - Vr0));
            e = To_Single(e / r50);
            ing[static_cast<std::size_t>(i - 1)] = To_Single(Round_Through(e, "####0.###"));
        }
    } else if (In(code_, input_code::Pot1, input_code::Pot3)) {
        physical("####0.#");
        for (int i = 1; divisible && i <= n; ++i)
            ing[static_cast<std::size_t>(i - 1)] =
                To_Single(Round_Through(To_Single(T[static_cast<std::size_t>(i)] * 100), "####0.#"));
    } else {
        row = false;
    }
    if (row && divisible) {
        pts.fisico = fis;
        pts.ingresso = ing;
        pts.giuntoFisico = gFis;
        pts.giuntoIngresso = gIng;
        r_.tablesConverted = true;
    }

    // A last point beyond the upper range end is the extra point of an even user table. The
    // margin is 1 % of the end's size, so a negative end does not drop a real point.
    if (n > 0 && pts.fisico[static_cast<std::size_t>(n - 1)] > rmax + 0.01 * std::fabs(rmax))
        --n;
    pts.count = static_cast<std::int16_t>(n);
    pts.giuntoCount = static_cast<std::int16_t>(m);
    pts.appended = false;
}

} // namespace

CustomTableReads Custom_Table_Reads(const DeviceIdentity &id, std::int16_t inputCode, std::uint8_t A1, std::uint8_t A2,
                                    std::uint8_t A3, std::uint8_t A4, std::uint8_t outputByte)
{
    CustomTableReads plan;
    auto refuse = [&](const char *why) {
        plan.fault = why;
        return plan;
    };
    if (!(kAddrTablesStart <= A1 && A1 <= A2 && A2 <= A3 && A3 <= A4))
        return refuse("table addresses out of order");
    const int even = A1 - kAddrTablesStart, junction = A2 - A1, odd = A3 - A2, out = A4 - A3;
    if (even % 3 || junction % 3 || odd % 3 || out % 3)
        return refuse("table lengths are not whole entries");
    if ((even + odd) / 3 > kMaxSensorPoints || out / 3 > kMaxSensorPoints)
        return refuse("too many sensor points");
    if (junction / 3 > kMaxJunctionPoints)
        return refuse("too many junction points");
    // The tables end below the class-10 area, on other transmitters below the damping and
    // serial-number bytes.
    const int limit = id.Classe_Disp == 10 ? kAddrClass10Start : kAddrDamping;
    if (A4 + junction > limit)
        return refuse("tables run past their area");

    const int code = inputCode == input_code::NotConfigured ? input_code::Pt100 : inputCode;
    const int family = id.Famiglia_Disp;
    auto add = [&](int start, int count) {
        if (count > 0)
            plan.reads.push_back({start, count});
    };
    add(1, 4);
    add(kAddrTablesStart, even);
    add(A2, odd);
    add(A3, out);
    add(A1, junction);
    add(A4, junction);
    add(kAddrConfAdc, 2);
    add(kAddrN20, 2);
    add(kAddrN0, 2);
    if (In(family, 1, 4)) {
        add(kAddrCodiceSensore, 1);
        add(kAddrNA20, 6);
        if (family == 1 || family == 2) {
            add(kAddrOutputCalSecond, 2);
            add(kAddrOutputCalSecond + 4, 2);
        } else {
            const OutputCalSet s = Output_Cal_Set(family, outputByte & kOutputCodeMask);
            if (s.found) {
                add(s.g, 1);
                add(s.b, 1);
                add(s.h, 1);
            }
        }
    }
    if (Is_Thermocouple(code)) {
        add(kAddrTemp25, 3);
    } else if (Is_Resistive(code)) {
        add(kAddrNipt100, 2);
        add(kAddrNipt1000, 2);
    } else if (Is_Current_Row(code, family)) {
        add(kAddrNR50, 2);
        add(kAddrNA0, 4);
    }
    plan.valid = true;
    return plan;
}

DecodeResult Decodifica_Pgm(const DecoderInput &in)
{
    try {
        return Decoder(in).run();
    } catch (...) {
        // Only an allocation failure can get here; still no crash.
        DecodeResult failed;
        failed.error = "configuration could not be decoded";
        return failed;
    }
}

} // namespace codec
