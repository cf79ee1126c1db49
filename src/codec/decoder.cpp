#include "codec/decoder.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "codec/device_numbers.h"
#include "codec/input_config.h"
#include "codec/number_text.h"
#include "codec/output_calibration.h"
#include "codec/tables.h"
#include "codec/temperature_units.h"

namespace codec {

namespace {

// A fault that ends the decode: the window reports the configuration as not decodable.
struct DecodeFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char *kCrLf = "\r\n";
constexpr const char *kRangePattern = kRangeTextPattern;
// What the summary's kind line shows for a configuration linearised by points.
constexpr const char *kCustomMark = " (Custom) ";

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
// A current input on a family that has one; its calibration holds the shunt's counts the run
// programs a custom current table with.
bool Is_Current_Row(int code, int family)
{
    return code == input_code::Current && Has_Current_Input(family);
}

// The output value at the lower calibration point, in thousandths (families 1 and 2); the
// upper point's word opens the second calibration block.
constexpr int kAddrOutputCalLowWord = kAddrOutputCalSecond + 4;

// Where the custom tables lie, from their start addresses at bytes 1 to 4: the even half of the
// sensor points from address 16 up to the diode table, then the odd half, the output table and
// the junction EMF table, which has as many entries as the diode table.
struct CustomTableSpans {
    ByteRun evenHalf, diode, oddHalf, output, emf;
};

CustomTableSpans Custom_Table_Spans(int diodeStart, int oddStart, int outputStart, int emfStart)
{
    const int junctionBytes = oddStart - diodeStart;
    return {{kAddrTablesStart, diodeStart - kAddrTablesStart},
            {diodeStart, junctionBytes},
            {oddStart, outputStart - oddStart},
            {outputStart, emfStart - outputStart},
            {emfStart, junctionBytes}};
}

// Entry `index` of a table held by point number or slot.
template <typename Table> auto &At(Table &table, int index)
{
    return table[static_cast<std::size_t>(index)];
}

// The custom tables as read; entry k of each belongs to point k (entry 0 is unused).
struct CustomTableValues {
    std::array<double, kMaxSensorPoints + 1> converter{}; // converter value of each breakpoint
    std::array<double, kMaxSensorPoints + 1> output{};    // output converter count of each breakpoint
    std::array<double, kMaxJunctionPoints + 1> diode{};   // junction diode voltage at each junction point
    std::array<double, kMaxJunctionPoints + 1> emf{};     // junction EMF at each junction point
    int sensorPoints = 0;
    int junctionPoints = 0;
};

// The converted points as the points window shows them, rounded to its texts, and as read.
struct ConvertedPoints {
    PointTables shown, exact;

    template <typename Column> void put(Column PointTables::*column, int index, float value, const char *pattern)
    {
        At(exact.*column, index) = value;
        At(shown.*column, index) = To_Single(Round_Through(value, pattern));
    }
    // A value rounded in degrees C, then shown in degrees F: the points window's junction
    // limits then stay the converted ends of the degrees C ones.
    template <typename Column>
    void putFahrenheit(Column PointTables::*column, int index, float celsius, const char *pattern)
    {
        auto fahrenheit = [](double c) { return To_Single(Cent_Fahr_Exact(c)); };
        At(exact.*column, index) = fahrenheit(celsius);
        At(shown.*column, index) = fahrenheit(To_Single(Round_Through(celsius, pattern)));
    }
    template <typename Column> void putAsRead(Column PointTables::*column, int index, float value)
    {
        At(exact.*column, index) = value;
        At(shown.*column, index) = value;
    }
};

// The output calibration's two points: converter counts C0 and C1 at the output values C3 and
// C2. All 0 when the transmitter has no calibration set for its output.
struct OutputCalPoints {
    double C0 = 0, C1 = 0, C2 = 0, C3 = 0;
};

// What the points are converted with: the converter's factory calibration and the references of
// the input's scale, the output counts at the input range ends, and the input range as shown.
struct PointConversion {
    double N20 = 0, N0 = 0;                // converter counts of the 20 mV reference and of zero
    double NA20 = 0, NA0 = 0, NA600 = 0;   // attenuator value; zero and 600 mV on the high range
    double Vr0 = 0, Vr1 = 0;               // converter volts of the scale's two references
    bool slopeOk = false;                  // the output calibration gave a slope
    double countAtMin = 0, countAtMax = 0; // output converter counts at rmin and rmax
    double rmin = 0, rmax = 0;
    PointScale scale;
    // The output counts the next run lays the table's first point and its last point on the
    // range on, when they are the counts the memory holds there (`endsHeld`). The run lays
    // every point between those two by its place between them; placed between the ends as
    // read instead, a point off by part of a step at either end would land a step away where
    // the steps are finer.
    bool endsHeld = false;
    double runCountAtFirst = 0, runCountAtLast = 0;
    int lastOnRange = 0; // the point number of the table's last point on the range

    // The physical values need two distinct output counts, the electrical ones two distinct
    // references.
    bool outputCountsApart() const { return slopeOk && countAtMax != countAtMin; }
    bool referencesApart() const { return Vr1 != Vr0; }
    // Where a converter value lies between the two references, each step as a single.
    float relative(double converter) const
    {
        const float above = To_Single(converter - Vr0);
        return To_Single(above / (Vr1 - Vr0));
    }
};

// The output range the boxes show, nominal or as read (the output at the lower and the upper
// input end), and the regulator percentages that go with it, printed with "#0.#".
// One trip as the window and the summary show it.
struct TripReading {
    double setPoint = 0;   // the lower switching point when the trip acts as Min, else the upper
    double hysteresis = 0; // percent of the input span
    float upper = 0, lower = 0;
    bool actsAsMin = false;
};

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
    double shownMin_ = 0, shownMax_ = 0;
    double exactMin_ = 0, exactMax_ = 0; // the same, not rounded to singles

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
    double float24Middle(int a) const { return Float_Middle(mem(a + 1), mem(a), mem(a + 2)); }

    void inputSection();
    std::string wiresText() const;
    void thermocoupleInput();
    void rtdInput();
    void potentiometerInput();
    void resistanceInput();
    void unitRule();
    void inputRange();
    void outputSection();
    void outputType();
    OutputRange nominalOutputRange() const;
    void outputRangeBoxes(const OutputRange &range, bool reverse);
    void regulators(const OutputRange &range);
    void outputRangeLines(bool reverse);
    void outputDirection(bool reverse);
    void breakDirection();
    void breakLevelList(bool breakBit);
    void voltageBreakControls();
    void filterSetting();
    double inRangeUnit(double tripValue) const;
    TripReading tripReading(double upper, double lower, bool actsAsMin) const;
    void tripLine(const char *which, const TripReading &trip);
    void trips();
    void customTables();
    int storedOutputCode() const { return mem(kAddrOutputByte) & kOutputCodeMask; }
    // Which value of a table entry is taken: the one its bytes hold, or the middle of the
    // values the programming run's encoding would store as those bytes.
    enum class EntryValue { Stored, Middle };
    template <std::size_t Size>
    int readEntries(const ByteRun &span, std::array<double, Size> &entries, EntryValue which) const;
    CustomTableValues readCustomTables(const CustomTableSpans &spans, EntryValue which) const;
    void storedBreakDirection();
    PointConversion pointConversion() const;
    OutputCalPoints outputCalPoints(int family, const PointConversion &pc) const;
    void countsTheRunLaysEndsOn(const CustomTableValues &stored, PointConversion &pc) const;
    bool convertPoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out);
    bool voltagePoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out) const;
    bool thermocouplePoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out) const;
    bool resistivePoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out);
    bool currentPoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out) const;
    void pointCounts(const CustomTableValues &t, double rmax);
    // The flags' appended-point bit counts for a table of more than two points.
    bool appendedPointRead(int points) const { return (flags_ & kFlagPuntoAggiunto) != 0 && points > 2; }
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
        const bool delayLine = Has_Trips(in_.id.Classe_Disp) && i + 1 == r_.lines.size();
        if (!delayLine)
            r_.summary += kCrLf;
    }
    r_.ok = true;
    return r_;
}

// The kind by the input code's band, with its text; the bands share their ends, and the first
// that holds the code wins.
struct KindBand {
    int lo, hi;
    InputKind kind;
    int textId;
};
constexpr KindBand kKindBands[] = {
    {1, 20, InputKind::Thermocouple, decoder_text::kThermocouple},
    {20, 30, InputKind::Rtd, decoder_text::kRtd},
    {30, 35, InputKind::Potentiometer, decoder_text::kPotentiometer},
    {35, 45, InputKind::Voltage, decoder_text::kVoltage},
    {45, 50, InputKind::Current, decoder_text::kCurrent},
    {50, 55, InputKind::Resistance, decoder_text::kResistance},
    {55, 60, InputKind::TempDifference, decoder_text::kTempDifference},
};

std::optional<KindBand> Kind_Band(int code)
{
    for (const KindBand &band : kKindBands)
        if (In(code, band.lo, band.hi))
            return band;
    return std::nullopt;
}
} // namespace

InputKind Input_Kind_Of_Code(int code)
{
    const std::optional<KindBand> band = Kind_Band(code);
    return band ? band->kind : InputKind::None;
}

bool Takes_Custom_Path(int code, int flags, bool ingressoCustom)
{
    if (code == input_code::NotConfigured)
        code = input_code::Pt100;
    return Input_Kind_Of_Code(code) != InputKind::None && ((flags & kFlagCustom) == kFlagCustom || ingressoCustom);
}

bool Agrees_With_Range_End_Read(double point, double rangeEnd, double rangeMin, double rangeMax)
{
    return std::fabs(point - rangeEnd) <= 1e-4 * std::fabs(rangeMax - rangeMin);
}

namespace {

// The input section: the kind's text and choices, each kind adding its summary lines.
void Decoder::inputSection()
{
    const std::optional<KindBand> band = Kind_Band(code_);
    shownMin_ = exactMin_ = in_.Range_Letto1;
    shownMax_ = exactMax_ = in_.Range_Letto0;
    if (!band)
        return;

    r_.kindMatched = true;
    r_.kindText = text(band->textId);
    r_.config.kind = band->kind;
    custom_ = Takes_Custom_Path(code_, flags_, in_.Ingresso_Custom);

    switch (band->kind) {
    case InputKind::Thermocouple: thermocoupleInput(); break;
    case InputKind::Rtd: rtdInput(); break;
    case InputKind::Potentiometer: potentiometerInput(); break;
    case InputKind::Voltage:
    case InputKind::Current:
        if (custom_)
            line(r_.kindText + kCustomMark);
        r_.unitaDisplay = band->kind == InputKind::Voltage ? "  mV" : "  mA";
        break;
    case InputKind::Resistance: resistanceInput(); break;
    case InputKind::TempDifference:
        line(custom_ ? r_.kindText + kCustomMark : r_.kindText);
        unitRule();
        break;
    case InputKind::None: break;
    }
}

std::string Decoder::wiresText() const
{
    return Entry(in_.lists.fili, flags_ & kFlagWiresMask);
}

void Decoder::thermocoupleInput()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    // A custom table keeps the type too: the window shows it, and the run writes the input
    // code from it.
    cfg.Tipo = static_cast<std::int16_t>(code_ - 1);
    r_.setTipo = true;
    if (!custom_)
        line(r_.kindText + " " + Entry(in_.lists.Tipo, code_ - 1));
    else
        line(r_.kindText + kCustomMark);
    cfg.giuntoInterno = (flags_ & kFlagCjcInterno) != 0;
    cfg.Linear = (flags_ & kFlagLinearTc) != 0;
    line(text(cfg.giuntoInterno ? dt::kCjcInternal : dt::kCjcExternal));
    line(text(cfg.Linear ? dt::kLinearOn : dt::kLinearOff));
    unitRule();
    r_.cjcVisible = true;
}

void Decoder::rtdInput()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    cfg.pt = static_cast<std::int16_t>(code_ - 21);
    cfg.fili = static_cast<std::int16_t>(flags_ & kFlagWiresMask);
    cfg.Linear = (flags_ & kFlagLinearRtd) != 0;
    if (!custom_) {
        line(r_.kindText + " " + Entry(in_.lists.pt, code_ - 21) + " - " + wiresText());
    } else {
        line(r_.kindText + kCustomMark + Entry(in_.lists.pt, code_ - 21));
        line(" - " + wiresText());
    }
    line(text(cfg.Linear ? dt::kLinearOn : dt::kLinearOff));
    unitRule();
}

void Decoder::potentiometerInput()
{
    // The memory holds the percentage range divided by 100.
    if (!custom_) {
        shownMin_ = exactMin_ = in_.Range_Letto1 * 100;
        shownMax_ = exactMax_ = in_.Range_Letto0 * 100;
        line(r_.kindText + " " + Entry(in_.lists.TypePot, code_ - 31));
    } else {
        line(r_.kindText + kCustomMark);
    }
    r_.config.TypePot = static_cast<std::int16_t>(code_ - 31);
    percent_ = true;
    r_.unitaDisplay = " %";
}

void Decoder::resistanceInput()
{
    r_.config.fili = static_cast<std::int16_t>(flags_ & kFlagWiresMask);
    if (!custom_) {
        line(r_.kindText + " - " + wiresText());
    } else {
        line(r_.kindText + kCustomMark);
        line(" - " + wiresText());
    }
    r_.unitaDisplay = "  Ohm";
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
        exactMin_ = Cent_Fahr_Exact(in_.Range_Letto1);
        exactMax_ = Cent_Fahr_Exact(in_.Range_Letto0);
        shownMin_ = To_Single(exactMin_);
        shownMax_ = To_Single(exactMax_);
        degree_ = true;
        r_.fahrenheit = true;
    }
}

void Decoder::inputRange()
{
    namespace dt = decoder_text;
    r_.inTextMin = fmt(shownMin_, kRangePattern);
    r_.inTextMax = fmt(shownMax_, kRangePattern);
    r_.exactMin = exactMin_;
    r_.exactMax = exactMax_;
    r_.config.inMin = number(r_.inTextMin);
    r_.config.inMax = number(r_.inTextMax);
    line(text(dt::kInputRange) + ": " + r_.inTextMin + text(dt::kRangeSeparator) + r_.inTextMax + r_.unitaDisplay);
}

// The output section: the output type, the nominal output range and the regulators, the output
// direction, the sensor-break direction, the filter and the trips, each appending its lines.
void Decoder::outputSection()
{
    const bool reverse = (flags_ & kFlagReverse) != 0;
    outputType();
    const OutputRange range = nominalOutputRange();
    outputRangeBoxes(range, reverse);
    regulators(range);
    outputRangeLines(reverse);
    outputDirection(reverse);
    breakDirection();
    voltageBreakControls();
    filterSetting();
    if (Has_Trips(in_.id.Classe_Disp))
        trips();
}

// `Vuscite` and the output range line's unit by the output code.
void Decoder::outputType()
{
    const bool voltage = Is_Voltage_Output_Code(in_.id.Famiglia_Disp, in_.Indice_Cal_Uscita);
    r_.outputUnit = voltage ? " V" : " mA";
    r_.config.Vuscite = voltage ? 1 : 0;
}

} // namespace

// The rows that recognise a nominal output range: each row that fires replaces what an earlier
// one set. The outputs at the lower and the upper input end are compared in either direction:
// the rows look for a nominal range's high end at the upper input end, so a reverse output
// never matches one and is shown as read. Turned round before the rows, ends near 4..20 mA
// (3.95 mA) would snap to it and the next save would write the nominal end.
// Class 10 keeps its regulators in their own bytes, and the read-back has taken their shifts
// off the ends: what is left are the ends the user set, shown as read. Taken for the nominal
// range, an end near it (19.5 mA) would be shown, and then written, as that range's end, with
// nothing to carry the difference since the regulators show what is stored.
OutputRange Nominal_Output_Range(int family, int klass, int outputCode, double outputAtMin, double outputAtMax,
                                 const std::string &decimalSeparator)
{
    OutputRange range;
    auto fmt = [&](double v, const char *pattern) { return Format_Pattern(v, pattern, decimalSeparator); };
    // `perMille` is a thousandth of the nominal span, so that the shifts come out in percent.
    auto nominal = [&](double low, double high, double perMille) {
        range.low = low;
        range.high = high;
        range.zeroPercent = (outputAtMin - range.low) / perMille / 10;
        range.spanPercent = (outputAtMax - range.high) / perMille / 10;
        range.zeroText = fmt(range.zeroPercent, "#0.#");
        range.spanText = fmt(range.spanPercent, "#0.#");
        range.asRead = false;
    };
    auto asRead = [&] {
        range.low = outputAtMin;
        range.high = outputAtMax;
        range.zeroPercent = range.spanPercent = 0;
        range.zeroText = fmt(0, "#0.#");
        range.spanText = range.zeroText;
        range.asRead = true;
    };
    // The end values are singles: the window edges are compared as singles too, so an end
    // value on an edge (3.15 mA) lies outside the window.
    auto between = [](double v, double lo, double hi) {
        return static_cast<float>(lo) < v && v < static_cast<float>(hi);
    };
    auto below = [](double v, double edge) { return v < static_cast<float>(edge); };
    auto above = [](double v, double edge) { return v > static_cast<float>(edge); };
    const bool near4To20mA = between(outputAtMax, 19.15, 20.85) && between(outputAtMin, 3.15, 4.85);
    const bool near0To20mA = between(outputAtMax, 18.85, 21.15) && between(outputAtMin, -1.15, 1.15);
    const bool near0To10V = between(outputAtMax, 9.45, 10.55) && between(outputAtMin, -0.55, 0.55);
    // A current output: 4-20 or 0-20 mA where the ends read near them, otherwise as read.
    auto currentOutput = [&] {
        if (near4To20mA)
            nominal(4, 20, 0.016);
        if (near0To20mA)
            nominal(0, 20, 0.02);
        if (below(outputAtMax, 18.85) && above(outputAtMin, -1.15))
            asRead();
    };
    if (Has_Trips(klass)) {
        asRead();
        return range;
    }
    near4To20mA ? nominal(4, 20, 0.016) : asRead();
    if (Is_Voltage_Output_Code(family, outputCode)) {
        if (family == kFamily4) {
            near0To10V ? nominal(0, 10, 0.01) : asRead();
        } else {
            if (between(outputAtMax, 9.45, 10.55) && between(outputAtMin, -10.55, -9.45))
                nominal(-10, 10, 0.02);
            if (near0To10V)
                nominal(0, 10, 0.01);
            if (below(outputAtMax, 9.45) && above(outputAtMin, -9.45))
                asRead();
        }
    } else if ((family == kFamily4 && outputCode == output_code::Family4Current)
               || (family == kFamily3 && outputCode == output_code::Family3Current)) {
        currentOutput();
    } else if (family == kFamily3 && outputCode == output_code::Family3NegativeCurrent) {
        // The current output whose lower end may be negative.
        if (between(outputAtMax, 17.85, 22.15) && between(outputAtMin, -22.15, -17.85))
            nominal(-20, 20, 0.04);
        if (below(outputAtMax, 17.85) && above(outputAtMin, -17.85))
            asRead();
    }
    return range;
}

namespace {

OutputRange Decoder::nominalOutputRange() const
{
    return Nominal_Output_Range(in_.id.Famiglia_Disp, in_.id.Classe_Disp, in_.Indice_Cal_Uscita, in_.Uscita_P_Corr,
                                in_.Uscita_Q_Corr, in_.decimalSeparator);
}

// A text that rounds to 0 shows 0, without the sign of the value it rounds ("-0." for
// -0.0002 mA or a regulator of -0.01 %).
std::string Text_Without_Sign_Of_Zero(std::string text)
{
    if (!text.empty() && text.front() == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// `CtlRangeOut`'s boxes: a reverse output's ends are turned round, so that the larger value is
// the maximum.
void Decoder::outputRangeBoxes(const OutputRange &range, bool reverse)
{
    Configuration &cfg = r_.config;
    double shownMax = reverse ? range.low : range.high;
    double shownMin = reverse ? range.high : range.low;
    // Ends shown as read are rounded by their texts: behind them go the read ends, which the
    // run takes while the boxes still show those texts, and the texts show them, not the
    // values the stored bytes truncate them to (-19.499 for the -19.5 mA written).
    if (range.asRead && in_.exactOutputAtMin && in_.exactOutputAtMax) {
        r_.exactOutMax = reverse ? *in_.exactOutputAtMin : *in_.exactOutputAtMax;
        r_.exactOutMin = reverse ? *in_.exactOutputAtMax : *in_.exactOutputAtMin;
        shownMax = *r_.exactOutMax;
        shownMin = *r_.exactOutMin;
    }
    // A nominal range carries the difference in its regulators, printed in tenths of a percent:
    // the nominal ends with those regulators are a hair off the ends held, so those go with it,
    // also for a custom table, whose points are then placed over the counts the run lays those
    // ends on.
    if (!range.asRead && !reverse && in_.exactOutputAtMin && in_.exactOutputAtMax) {
        r_.heldOutAtMin = in_.exactOutputAtMin;
        r_.heldOutAtMax = in_.exactOutputAtMax;
    }
    r_.outTextMax = Text_Without_Sign_Of_Zero(fmt(shownMax, kRangePattern));
    r_.outTextMin = Text_Without_Sign_Of_Zero(fmt(shownMin, kRangePattern));
    cfg.outMax = number(r_.outTextMax);
    cfg.outMin = number(r_.outTextMin);
}

// A slider position in tenths of a percent. The sliders take -50..50 only; a nominal range
// recognised near the edge of its window (4.84 mA is +5.25 %) would otherwise be refused.
std::int16_t Slider_Position(double percent)
{
    const std::int16_t tenths = To_Int16(percent * 10);
    return static_cast<std::int16_t>(tenths < -kRegulatorSliderEnd  ? -kRegulatorSliderEnd
                                     : tenths > kRegulatorSliderEnd ? kRegulatorSliderEnd
                                                                    : tenths);
}

// `AdjMax`, `AdjMin` and their sliders. On class 10 the end points come with the stored shift
// removed and are shown as read; the boxes and sliders show the stored regulators, which is
// also what the next programming run writes back.
void Decoder::regulators(const OutputRange &range)
{
    Configuration &cfg = r_.config;
    std::string zeroText = range.zeroText, spanText = range.spanText;
    if (Has_Trips(in_.id.Classe_Disp)) {
        zeroText = fmt(in_.regZero.value_or(0), "#0.#");
        spanText = fmt(in_.regSpan.value_or(0), "#0.#");
    }
    r_.adjMaxText = zeroText = Text_Without_Sign_Of_Zero(zeroText);
    r_.adjMinText = spanText = Text_Without_Sign_Of_Zero(spanText);
    cfg.AdjMax = number(zeroText);
    cfg.AdjMin = number(spanText);
    cfg.Slider4 = Slider_Position(cfg.AdjMin);
    cfg.Slider3 = Slider_Position(cfg.AdjMax);
}

// The output range line gives the lower output end first in either direction, an end that
// rounds to 0 as 0 like its box; class 10 adds the stored regulators. The ends are those the
// boxes keep behind their texts where the read-back formed them: the values the stored bytes
// truncate them to would show a -19.5 mA end as -19.499.
void Decoder::outputRangeLines(bool reverse)
{
    namespace dt = decoder_text;
    const bool exact = in_.exactOutputAtMin && in_.exactOutputAtMax;
    const double outputAtMin = exact ? *in_.exactOutputAtMin : in_.Uscita_P_Corr;
    const double outputAtMax = exact ? *in_.exactOutputAtMax : in_.Uscita_Q_Corr;
    line(text(dt::kOutputRange) + ": "
         + Text_Without_Sign_Of_Zero(fmt(reverse ? outputAtMax : outputAtMin, kRangePattern))
         + text(dt::kRangeSeparator)
         + Text_Without_Sign_Of_Zero(fmt(reverse ? outputAtMin : outputAtMax, kRangePattern)) + r_.outputUnit);
    if (Has_Trips(in_.id.Classe_Disp)) {
        line("Reg. Zero: " + fmt(in_.regZero.value_or(0), "0.0") + "%");
        line("Reg. Span: " + fmt(in_.regSpan.value_or(0), "0.0") + "%");
    }
}

void Decoder::outputDirection(bool reverse)
{
    namespace dt = decoder_text;
    line(text(reverse ? dt::kReverse : dt::kDirect));
    r_.exitVersClick = in_.current.mA4_20 == reverse;
    r_.config.mA4_20 = !reverse;
}

// `BreakDown` from the converter byte's sensor-break bit; its sense depends on the family and
// the output. A family this program does not know leaves the window's direction.
void Decoder::breakDirection()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    const int family = in_.id.Famiglia_Disp;
    const bool breakBit = (in_.Conf_Adc.value_or(0) & kConfAdcBreakBit) == kConfAdcBreakBit;
    bool breakDown = in_.current.BreakDown;
    if (family == kFamily4)
        breakDown = in_.Indice_Cal_Uscita == output_code::Family4Current ? breakBit : !breakBit;
    else if (family == kFamily3)
        breakDown = !breakBit;
    else if (Has_Current_Output_Only(family))
        breakDown = breakBit;
    if (Break_Level_Named_By_Direction(family, in_.id.Modello_Disp))
        breakLevelList(breakBit);
    cfg.BreakDown = breakDown;
    line(text(breakDown ? dt::kBreakDown : dt::kBreakUp));
    r_.label9Caption = text(breakDown ? dt::kBreakDown : dt::kBreakUp);
}

// `lev_brk_856` again: "None", then the level the break bit stands for; `Livello_Brk` selects
// the entry (a negative level selects none).
void Decoder::breakLevelList(bool breakBit)
{
    Configuration &cfg = r_.config;
    r_.breakLevelList = true;
    r_.breakLevelEntries = {"None", breakBit ? "Max" : "Min"};
    if (in_.Livello_Brk == 0)
        cfg.breakLevel = 0;
    else if (in_.Livello_Brk > 0)
        cfg.breakLevel = 1;
}

// A voltage input beyond what the break detection covers has no break controls.
void Decoder::voltageBreakControls()
{
    const std::string strumento = r_.kindMatched ? r_.kindText : in_.lists.strumentoText;
    if (strumento != Entry(in_.lists.Strumento, List_Position(InputKind::Voltage)))
        return;
    const double rmax = number(r_.inTextMax), rmin = number(r_.inTextMin);
    if (Voltage_Range_Beyond_Break_Detection(rmax, rmin))
        r_.hideBreakControls = true;
}

void Decoder::filterSetting()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    cfg.filter = (in_.Conf_Adc.value_or(0) & kConfAdcFilterBit) != 0;
    line(text(dt::kFilter) + (cfg.filter ? ": ON" : ": OFF"));
}

// A trip value in the range's own unit: the values are read in the unit the memory holds the
// range in (a fraction, degrees C), and the window, the trips window and the summary show them
// converted as the range's ends are.
double Decoder::inRangeUnit(double tripValue) const
{
    if (degree_)
        return static_cast<double>(To_Single(Cent_Fahr_Exact(tripValue)));
    if (percent_ && !custom_)
        return tripValue * 100;
    return tripValue;
}

// One trip from its upper and lower switching points as read.
TripReading Decoder::tripReading(double upper, double lower, bool actsAsMin) const
{
    TripReading trip;
    const double span = in_.Range_Letto0 - in_.Range_Letto1;
    // Equal range ends leave no span to measure the hysteresis against.
    trip.hysteresis = span == 0 ? 0.0 : std::fabs(100 * (upper - lower) / span);
    trip.setPoint = inRangeUnit(actsAsMin ? lower : upper);
    trip.upper = To_Single(inRangeUnit(upper));
    trip.lower = To_Single(inRangeUnit(lower));
    trip.actsAsMin = actsAsMin;
    return trip;
}

void Decoder::tripLine(const char *which, const TripReading &trip)
{
    namespace dt = decoder_text;
    line(text(dt::kTrip) + which + fmt(trip.setPoint, "####0.0##") + " " + fmt(trip.hysteresis, "####0.0") + " %"
         + (trip.actsAsMin ? "- Min" : "- Max"));
}

// The two trips and their common delay (class 10).
void Decoder::trips()
{
    namespace dt = decoder_text;
    TripSettings &settings = r_.config.trips;
    const auto &V = in_.Valori_Soglie;
    const TripReading trip1 = tripReading(V[1], V[2], (in_.Modo_Soglie & kModoSoglieTrip1Min) != 0);
    r_.tripHysteresis1 = trip1.hysteresis;
    r_.tripSetPoint1 = trip1.setPoint;
    settings.points.Soglia1_Alta = trip1.upper;
    settings.points.Soglia1_Bassa = trip1.lower;
    tripLine(" 1: ", trip1);
    const TripReading trip2 = tripReading(V[3], V[4], (in_.Modo_Soglie & kModoSoglieTrip2Min) != 0);
    r_.tripHysteresis2 = trip2.hysteresis;
    r_.tripSetPoint2 = trip2.setPoint;
    settings.points.Soglia2_Alta = trip2.upper;
    settings.points.Soglia2_Bassa = trip2.lower;
    tripLine(" 2: ", trip2);
    r_.tripsSet = true;
    const double delayCount = V[5];
    line(text(dt::kDelay) + ": " + Str_Plain(delayCount * 0.05) + " sec.");
}

void Decoder::customTables()
{
    Configuration &cfg = r_.config;
    r_.customPath = true;
    cfg.Custom = true;

    const int diodeStart = mem(kAddrTabellaDiodo);
    const int oddStart = mem(kAddrTabellaIngressoOdd);
    const int outputStart = mem(kAddrTabellaUscita);
    const int emfStart = mem(kAddrTabellaGiunto);
    auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
    const CustomTableReads plan = Custom_Table_Reads(in_.id, code_, byte(diodeStart), byte(oddStart), byte(outputStart),
                                                     byte(emfStart), mem(kAddrOutputByte));
    if (!plan.valid) {
        r_.customTablesRead = false;
        r_.customTablesFault = plan.fault;
        return;
    }
    const CustomTableSpans spans = Custom_Table_Spans(diodeStart, oddStart, outputStart, emfStart);
    const CustomTableValues tables = readCustomTables(spans, EntryValue::Stored);
    r_.pointsRead = static_cast<std::int16_t>(tables.sensorPoints);
    r_.junctionPointsRead = static_cast<std::int16_t>(tables.junctionPoints);

    storedBreakDirection();

    // The points are converted into a working copy; it replaces the tables only when every
    // division had a divisor, otherwise the tables keep what they held. The values behind the
    // texts come from the middles of the entries: the run's encoding truncates, and the stored
    // value itself, converted there and back with a little rounding below it, would lose a
    // step at every unchanged save.
    PointConversion conversion = pointConversion();
    countsTheRunLaysEndsOn(tables, conversion);
    ConvertedPoints converted{cfg.points, cfg.points}, fromMiddles = converted;
    if (convertPoints(tables, conversion, converted)
        && convertPoints(readCustomTables(spans, EntryValue::Middle), conversion, fromMiddles)) {
        cfg.points = converted.shown;
        r_.exactPoints = fromMiddles.exact;
        r_.tablesConverted = true;
    }
    pointCounts(tables, conversion.rmax);
}

// The Float_24 entries of one table into `entries` from index 1; returns how many there are.
template <std::size_t Size>
int Decoder::readEntries(const ByteRun &span, std::array<double, Size> &entries, EntryValue which) const
{
    // The table reads refuse spans longer than the arrays; the loop keeps to them all the same.
    int count = 0;
    for (int offset = 0; offset < span.count && count + 1 < static_cast<int>(Size); offset += kFloat24Size)
        At(entries, ++count) =
            which == EntryValue::Middle ? float24Middle(span.start + offset) : float24(span.start + offset);
    return count;
}

CustomTableValues Decoder::readCustomTables(const CustomTableSpans &spans, EntryValue which) const
{
    CustomTableValues t;
    std::array<double, kMaxSensorPoints + 1> even{}, odd{};
    t.sensorPoints = readEntries(spans.evenHalf, even, which);
    t.sensorPoints += readEntries(spans.oddHalf, odd, which);
    // The breakpoints alternate between the halves, the odd half first, each in its own order.
    for (int k = 1; k <= t.sensorPoints; ++k)
        At(t.converter, k) = (k % 2 == 1) ? At(odd, (k + 1) / 2) : At(even, k / 2);
    readEntries(spans.output, t.output, which);
    t.junctionPoints = readEntries(spans.diode, t.diode, which);
    readEntries(spans.emf, t.emf, which);
    return t;
}

// The sensor-break direction again, from the converter byte as stored now; the summary's line
// stays as the output section wrote it. The stored byte is compared as a number, not tested for
// the break bit: 128 alone counts as clear.
void Decoder::storedBreakDirection()
{
    namespace dt = decoder_text;
    Configuration &cfg = r_.config;
    const int family = in_.id.Famiglia_Disp;
    const int storedConfAdc = mem(kAddrConfAdc);
    const int outputCode = storedOutputCode();
    const bool aboveBreakBit = storedConfAdc > kConfAdcBreakBit;
    auto caption = [&] { r_.label9Caption = text(cfg.BreakDown ? dt::kBreakDown : dt::kBreakUp); };
    if (Has_Current_Output_Only(family)) {
        cfg.BreakDown = aboveBreakBit;
    } else if (family == kFamily3 || Is_Voltage_Output_Code(family, outputCode)) {
        cfg.BreakDown = !aboveBreakBit;
        caption();
    } else if (family == kFamily4 && outputCode == output_code::Family4Current) {
        cfg.BreakDown = aboveBreakBit;
        caption();
    }
}

PointConversion Decoder::pointConversion() const
{
    PointConversion pc;
    pc.N20 = word16(kAddrN20) / 16.0;
    pc.N0 = word16(kAddrN0) / 16.0;
    pc.Vr1 = Converter_Volts(pc.N20);
    pc.Vr0 = Converter_Volts(pc.N0);
    pc.rmin = number(r_.inTextMin);
    pc.rmax = number(r_.inTextMax);
    int codiceSensore = 0;
    const int family = in_.id.Famiglia_Disp;
    if (Has_Factory_Calibration(family)) {
        codiceSensore = mem(kAddrCodiceSensore);
        pc.NA20 = wordF(kAddrNA20) / 10;
        pc.NA0 = wordF(kAddrNA0) / 16;
        pc.NA600 = wordF(kAddrNA600) / 16;
        const OutputCalPoints cal = outputCalPoints(family, pc);
        // Without a calibration set the slope is 0 / 0; the points cannot be placed then.
        if (cal.C2 != cal.C3) {
            const double slope = Output_Cal_Slope(cal.C0, cal.C1, cal.C2, cal.C3);
            // The run laid the table over the output ends with the regulators' shifts in them
            // (the zero at the lower output end, the span at the upper, each a percentage of
            // the nominal span); the read-back's end values have them taken off. They go back
            // on here: placed between the ends without them, every point, the ends among them,
            // would move by the shifts.
            const double atMin = in_.Uscita_P_Corr, atMax = in_.Uscita_Q_Corr;
            const bool reverse = (flags_ & kFlagReverse) != 0;
            const double nominalSpan = reverse ? atMin - atMax : atMax - atMin;
            const double zero = in_.regZero.value_or(0), span = in_.regSpan.value_or(0);
            const double shiftAtMin = (reverse ? span : zero) * nominalSpan / 100;
            const double shiftAtMax = (reverse ? zero : span) * nominalSpan / 100;
            pc.countAtMin = cal.C0 + slope * (atMin + shiftAtMin - cal.C3);
            pc.countAtMax = cal.C1 + slope * (atMax + shiftAtMax - cal.C2);
            pc.slopeOk = true;
        }
    }
    pc.scale = Scala_Ingresso(code_, codiceSensore);
    if (pc.scale.Scala_Punti == 400) {
        pc.Vr0 = Converter_Volts(pc.NA0);
        pc.Vr1 = Converter_Volts(pc.NA600);
    } else if (pc.scale.Scala_Punti == 20) {
        pc.Vr0 = Converter_Volts(pc.N0);
        pc.Vr1 = Converter_Volts(pc.N20);
    }
    return pc;
}

// The output counts the next run lays the table's ends on: from the output ends and the
// regulators the window is handed, through the calibration as the run reads it (singles). They
// count only where the memory holds them at the table's ends; otherwise that run moves the ends
// anyway, and the points stay where they lie between the ends as read.
void Decoder::countsTheRunLaysEndsOn(const CustomTableValues &stored, PointConversion &pc) const
{
    const Configuration &cfg = r_.config;
    const int points = stored.sensorPoints;
    pc.lastOnRange = Last_User_Point(points - 1, appendedPointRead(points)) + 1;
    if (pc.lastOnRange < 2 || !Has_Factory_Calibration(in_.id.Famiglia_Disp))
        return;
    const OutputCalPoints cal = outputCalPoints(in_.id.Famiglia_Disp, pc);
    if (cal.C2 == cal.C3)
        return;
    const ConverterModel model =
        Output_Converter_Model(To_Single(cal.C0), To_Single(cal.C1), To_Single(cal.C2), To_Single(cal.C3));
    double upper = r_.exactOutMax.value_or(To_Single(cfg.outMax));
    double lower = r_.exactOutMin.value_or(To_Single(cfg.outMin));
    // Ends held beside a nominal range go to the run as the window keeps them behind its texts.
    if (r_.heldOutAtMin && r_.heldOutAtMax) {
        if (const std::optional<EndsBesideRegulators> kept = Ends_Beside_Regulators(
                *r_.heldOutAtMin, *r_.heldOutAtMax, To_Single(cfg.AdjMax), To_Single(cfg.AdjMin))) {
            upper = kept->upper;
            lower = kept->lower;
        }
    }
    const OutputEnds ends = Output_Ends(model, upper, lower, To_Single(cfg.AdjMax), To_Single(cfg.AdjMin));
    const bool reverse = (flags_ & kFlagReverse) != 0;
    const double atFirst = reverse ? ends.Dhi : ends.Dlo, atLast = reverse ? ends.Dlo : ends.Dhi;
    if (atFirst != atLast && Stored_As_Same_Bytes(atFirst, At(stored.output, 1))
        && Stored_As_Same_Bytes(atLast, At(stored.output, pc.lastOnRange))) {
        pc.endsHeld = true;
        pc.runCountAtFirst = atFirst;
        pc.runCountAtLast = atLast;
    }
}

OutputCalPoints Decoder::outputCalPoints(int family, const PointConversion &pc) const
{
    OutputCalPoints cal;
    if (Has_Current_Output_Only(family)) {
        cal.C2 = word16(kAddrOutputCalSecond) / 1000.0;
        cal.C3 = word16(kAddrOutputCalLowWord) / 1000.0;
        cal.C0 = pc.N0;
        cal.C1 = pc.N20;
        return cal;
    }
    const OutputCalSet s = Output_Cal_Set(family, storedOutputCode());
    if (s.found) {
        const int g = mem(s.g), b = mem(s.b), h = mem(s.h);
        cal.C2 = ((g & 15) * 256 + b + s.offsetHigh) / 1000;
        cal.C3 = ((g & 240) * 16 + h + s.offsetLow) / 1000;
        cal.C0 = s.C0;
        cal.C1 = s.C1;
    }
    return cal;
}

// The physical value of every sensor point, from its output count between the counts at the
// range ends; each step is stored as a single. Where the next run lays the table's ends on the
// counts the memory holds there, the points between them are placed as that run lays them:
// by their counts between those two, from the first point to the last on the range.
void Physical_Values(const CustomTableValues &t, const PointConversion &pc, const char *pattern, ConvertedPoints &out)
{
    if (!pc.outputCountsApart())
        return;
    std::array<float, kMaxSensorPoints + 1> value{};
    for (int i = 1; i <= t.sensorPoints; ++i) {
        float x = To_Single(At(t.output, i));
        x = To_Single(x - pc.countAtMin);
        x = To_Single(x * (pc.rmax - pc.rmin));
        x = To_Single(x / (pc.countAtMax - pc.countAtMin));
        At(value, i) = To_Single(x + pc.rmin);
    }
    if (pc.endsHeld) {
        const float first = At(value, 1), last = At(value, pc.lastOnRange);
        for (int i = 2; i <= t.sensorPoints; ++i) {
            if (i == pc.lastOnRange)
                continue;
            float x = To_Single(At(t.output, i));
            x = To_Single(x - pc.runCountAtFirst);
            x = To_Single(x * (last - first));
            x = To_Single(x / (pc.runCountAtLast - pc.runCountAtFirst));
            At(value, i) = To_Single(x + first);
        }
    }
    for (int i = 1; i <= t.sensorPoints; ++i)
        out.put(&PointTables::fisico, i - 1, At(value, i), pattern);
}

// Converts the points by the input code into `out`; false when the code has no conversion or a
// division would have had no divisor.
bool Decoder::convertPoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out)
{
    if (code_ == input_code::Voltage)
        return voltagePoints(t, pc, out);
    if (Is_Thermocouple(code_))
        return thermocouplePoints(t, pc, out);
    if (Is_Resistive(code_))
        return resistivePoints(t, pc, out);
    if (Is_Current_Row(code_, in_.id.Famiglia_Disp))
        return currentPoints(t, pc, out);
    if (In(code_, input_code::Pot1, input_code::Pot3)) {
        Physical_Values(t, pc, "####0.#", out);
        for (int i = 1; pc.outputCountsApart() && i <= t.sensorPoints; ++i)
            out.put(&PointTables::ingresso, i - 1, To_Single(At(t.converter, i) * 100), "####0.#");
        return pc.outputCountsApart();
    }
    return false;
}

// Voltage points in mV; on a range class with whole points through the attenuator ratio.
bool Decoder::voltagePoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out) const
{
    const PointScale &scale = pc.scale;
    const bool wholeRange = scale.Punti_Interi && pc.rmax - pc.rmin > 1600;
    Physical_Values(t, pc, wholeRange ? "####0" : "####0.#", out);
    const bool attenuatorOk = pc.NA20 != pc.N0;
    const bool divisible = pc.outputCountsApart() && pc.referencesApart() && (!scale.Punti_Interi || attenuatorOk);
    const double Att18 = attenuatorOk ? 20 * (pc.NA600 - pc.NA0) / (pc.NA20 - pc.N0) : 0;
    for (int i = 1; divisible && i <= t.sensorPoints; ++i) {
        float mV = pc.relative(At(t.converter, i));
        mV = To_Single(mV * scale.Scala_Punti);
        if (scale.Punti_Interi)
            mV = To_Single(mV * Att18);
        out.put(&PointTables::ingresso, i - 1, mV, scale.Punti_Interi ? "####0" : "####0.#");
    }
    return divisible;
}

// Thermocouple points in mV, and the junction table: the EMF in mV and the temperature the
// junction diode's voltage stands for.
bool Decoder::thermocouplePoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out) const
{
    const double temp25 = (mem(kAddrTemp25) + 100) / 10.0;
    const double nDIODO = wordF(kAddrNDiodo) / 16;
    Physical_Values(t, pc, "####0.#", out);
    const bool divisible = pc.outputCountsApart() && pc.referencesApart() && pc.N20 != pc.N0;
    if (!divisible)
        return false;
    for (int i = 1; i <= t.sensorPoints; ++i) {
        float mV = To_Single(At(t.converter, i) - pc.Vr0);
        mV = To_Single(20 * mV);
        mV = To_Single(mV / (pc.Vr1 - pc.Vr0));
        out.put(&PointTables::ingresso, i - 1, mV, "####0.#");
    }
    const double diodeMvAtCalibration = 20 * (nDIODO - pc.N0) / (pc.N20 - pc.N0);
    const double diodeMvPerDegree = -10 / 15.6666;
    const bool fahrenheit = (flags_ & kFlagFahrenheit) != 0;
    // Only an internal junction has its tables written: with an external one their entries
    // are whatever the memory held (erased, 0xFF), and the junction keeps what the window held.
    const int junctionPoints = (flags_ & kFlagCjcInterno) ? t.junctionPoints : 0;
    for (int j = 1; j <= junctionPoints; ++j) {
        // The EMF table holds each junction EMF as a converter-voltage difference, scaled
        // without the converter's zero (as the run builds it): taking Vr0 off as for the
        // sensor points would add about 0.006 mV and, through the rounding, raise every
        // junction point by 0.01 mV at each unchanged save.
        const double emf = At(t.emf, j);
        out.put(&PointTables::giuntoIngresso, j - 1, To_Single(20 * emf / (pc.Vr1 - pc.Vr0)), "####0.##");
        const double diodeCount = (At(t.diode, j) + 0.1) / 1.1 * 4096;
        const double diodeMv = 20 * (diodeCount - pc.N0) / (pc.N20 - pc.N0);
        const float celsius = To_Single(temp25 + (diodeMvAtCalibration - diodeMv) / diodeMvPerDegree);
        // The points window holds the junction in the window's unit, as the run takes it back.
        if (fahrenheit)
            out.putFahrenheit(&PointTables::giuntoFisico, j - 1, celsius, "####0.#");
        else
            out.put(&PointTables::giuntoFisico, j - 1, celsius, "####0.#");
    }
    return true;
}

// RTD and resistance points in Ohm, through the excitation current of the sensor's size; on a
// scale without points in Ohm they stay where they lie between the references.
bool Decoder::resistivePoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out)
{
    const double Nipt100 = wordF(kAddrNipt100) / 16;
    const double Nipt1000 = wordF(kAddrNipt1000) / 16;
    double Ipt100 = 0, Ipt1000 = 0;
    if (pc.N20 != pc.N0) {
        Ipt100 = 20 * (Nipt100 - pc.N0) / (pc.N20 - pc.N0) / 100;
        r_.ipt100 = Ipt100;
    }
    if (pc.NA600 != pc.NA0)
        Ipt1000 = 400 * (Nipt1000 - pc.NA0) / (pc.NA600 - pc.NA0) / 1000;
    const bool thousandOhm =
        code_ == input_code::Pt1000 || code_ == input_code::Ni1000 || code_ == input_code::Resistance;
    const double excitation = thousandOhm ? Ipt1000 : Ipt100;
    Physical_Values(t, pc, "####0.#", out);
    const PointScale &scale = pc.scale;
    const bool inOhm = scale.Scala_Punti == 20 || scale.Scala_Punti == 400;
    const bool divisible = pc.outputCountsApart() && pc.referencesApart() && (!inOhm || excitation != 0);
    for (int i = 1; divisible && i <= t.sensorPoints; ++i) {
        if (!inOhm) {
            out.putAsRead(&PointTables::ingresso, i - 1, pc.relative(At(t.converter, i)));
            continue;
        }
        float ohm = To_Single(At(t.converter, i) - pc.Vr0);
        ohm = To_Single(scale.Scala_Punti * ohm);
        ohm = To_Single(ohm / (pc.Vr1 - pc.Vr0));
        ohm = To_Single(ohm / excitation);
        out.put(&PointTables::ingresso, i - 1, ohm, scale.Scala_Punti == 20 ? "####0.##" : "####0.#");
    }
    return divisible;
}

// Current points in mA, through the input's shunt resistance.
bool Decoder::currentPoints(const CustomTableValues &t, const PointConversion &pc, ConvertedPoints &out) const
{
    const double NR50 = wordF(kAddrNR50) / 10;
    const double r50 = pc.NA600 != pc.NA0 ? 0.4 * (NR50 - pc.NA0) / (pc.NA600 - pc.NA0) / 0.016 : 0;
    Physical_Values(t, pc, "####0.#", out);
    const bool divisible = pc.outputCountsApart() && pc.referencesApart() && r50 != 0;
    for (int i = 1; divisible && i <= t.sensorPoints; ++i) {
        float mA = To_Single(At(t.converter, i) - pc.Vr0);
        mA = To_Single(pc.scale.Scala_Punti * mA);
        mA = To_Single(mA / (pc.Vr1 - pc.Vr0));
        mA = To_Single(mA / r50);
        out.put(&PointTables::ingresso, i - 1, mA, "####0.###");
    }
    return divisible;
}

// The flags' appended-point bit marks the last point as the one the run extrapolated for an
// even user table: the window gets it back as such, so that the same table is built again.
// Without the bit, a last point beyond the upper range end is taken for such a point and
// dropped; the margin is 1 % of the end's size, so a negative end does not drop a real point.
void Decoder::pointCounts(const CustomTableValues &t, double rmax)
{
    PointTables &pts = r_.config.points;
    int points = t.sensorPoints;
    const bool appended = appendedPointRead(points);
    if (!appended && points > 0 && At(pts.fisico, points - 1) > rmax + 0.01 * std::fabs(rmax))
        --points;
    pts.count = static_cast<std::int16_t>(points);
    pts.giuntoCount = static_cast<std::int16_t>(t.junctionPoints);
    pts.appended = appended;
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
    const CustomTableSpans spans = Custom_Table_Spans(A1, A2, A3, A4);
    const int even = spans.evenHalf.count, junction = spans.diode.count, odd = spans.oddHalf.count,
              out = spans.output.count;
    if (even % 3 || junction % 3 || odd % 3 || out % 3)
        return refuse("table lengths are not whole entries");
    if ((even + odd) / 3 > kMaxSensorPoints || out / 3 > kMaxSensorPoints)
        return refuse("too many sensor points");
    if (junction / 3 > kMaxJunctionPoints)
        return refuse("too many junction points");
    // The tables end below the class-10 area, on other transmitters below the damping and
    // serial-number bytes.
    const int limit = Has_Class10_Area(id.Classe_Disp) ? kAddrClass10Start : kAddrDamping;
    if (spans.emf.start + spans.emf.count > limit)
        return refuse("tables run past their area");

    const int code = inputCode == input_code::NotConfigured ? input_code::Pt100 : inputCode;
    const int family = id.Famiglia_Disp;
    auto add = [&](int start, int count) {
        if (count > 0)
            plan.reads.push_back({start, count});
    };
    add(kAddrTabellaDiodo, 4); // the four tables' start addresses
    for (const ByteRun &table : {spans.evenHalf, spans.oddHalf, spans.output, spans.diode, spans.emf})
        add(table.start, table.count);
    add(kAddrConfAdc, 2);
    add(kAddrN20, 2);
    add(kAddrN0, 2);
    if (Has_Factory_Calibration(family)) {
        add(kAddrCodiceSensore, 1);
        add(kAddrNA20, 6);
        if (Has_Current_Output_Only(family)) {
            add(kAddrOutputCalSecond, 2);
            add(kAddrOutputCalLowWord, 2);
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
