#include "codec/programming_plan.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "codec/input_config.h"
#include "codec/memory_map.h"
#include "codec/temperature_units.h"

namespace codec {

namespace {

namespace ic = input_code;

bool Is_Potentiometer(std::int16_t code)
{
    return code >= ic::Pot1 && code <= ic::Pot3;
}

// Whole numbers go to the nearest integer, halves to even.
double Round_Even(double x)
{
    return std::nearbyint(x);
}

// Gain code of the converter byte and whether the electrical span chose it (only then may the
// span be too small for the noise).
struct Gain {
    int code = 32;
    bool fromSpan = false;
    double span = 0;
    int multiplier = 1;
};

Gain Choose_Gain(const ProgrammingRequest &rq, std::int16_t codiceSensore, const Tables &t)
{
    const DeviceIdentity &id = rq.id;
    Gain g;
    if (Has_One_Gain(id))
        return g;
    if (Is_Potentiometer(rq.Codice_Ingresso)) {
        g.code = 34;
        return g;
    }
    double span = static_cast<double>(t.Tab_Elettrico[static_cast<std::size_t>(t.U + 1)]) - t.Tab_Elettrico[1];
    g.multiplier = Moltiplicatore_Gamma(codiceSensore);
    const int low4 = codiceSensore & 15;
    if (low4 == 8 || low4 == 9)
        span /= 20;
    g.span = span;
    if (id.Modello_Disp == kModel13) {
        if (rq.Codice_Ingresso == ic::Voltage)
            g.code = (span >= 2 && span <= 4) ? 34 : 32;
        else
            g.code = 34;
        return g;
    }
    g.fromSpan = true;
    const double m = g.multiplier;
    if (span >= 0 && span < 4.545 * m)
        g.code = 46;
    else if (span >= 4.545 * m && span < 6.06 * m)
        g.code = 40;
    else if (span >= 6.06 * m && span < 9.09 * m)
        g.code = 38;
    else if (span >= 9.09 * m && span < 18.181 * m)
        g.code = 36;
    else if (span >= 18.181 * m && span < 36.363 * m)
        g.code = 34;
    else
        g.code = 32;
    return g;
}

// The sensor-break bit means "alarm low" on some front ends and "alarm high" on others.
bool Break_Bit(const ProgrammingRequest &rq)
{
    const int family = rq.id.Famiglia_Disp;
    if (Has_Current_Output_Only(family))
        return rq.BreakDown;
    if (family == kFamily3)
        return !rq.BreakDown;
    if (family == kFamily4)
        return rq.outType == 0 ? rq.BreakDown : !rq.BreakDown;
    return false;
}

// Builds the buffer and remembers the first value that cannot be sent.
class Builder {
public:
    explicit Builder(ProgrammingPlan &plan) : plan_(plan) {}

    bool failed() const { return plan_.error.has_value(); }

    void fail(PlanFault fault, int index, double value, std::string name, int point = 0)
    {
        if (failed())
            return;
        PlanError e;
        e.fault = fault;
        e.index = index;
        e.point = point;
        e.value = value;
        e.name = std::move(name);
        plan_.error = std::move(e);
    }

    // Queues (address, value) when value is a byte; otherwise records the fault.
    void queue(int address, double value, PlanFault fault, int index, const char *name)
    {
        if (!(value >= 0 && value <= 255) || value != std::floor(value)) {
            fail(fault, index, value, name);
            return;
        }
        plan_.buffer.push_back({static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(value)});
    }

    void queue(int address, int value) { queue(address, value, PlanFault::TableValue, 0, "byte"); }

    // Three pairs of one table value at address, address + 1, address + 2.
    void queue_float(int address, double value, PlanTable table, int point, const char *name)
    {
        const std::optional<Float24> f = Codifica_Float(value);
        if (!f) {
            fail(PlanFault::TableValue, static_cast<int>(table), value, name, point);
            return;
        }
        const auto b = f->bytes();
        for (int i = 0; i < 3; ++i)
            plan_.buffer.push_back({static_cast<std::uint8_t>(address + i), b[static_cast<std::size_t>(i)]});
    }

    // A trip word: low byte at address, high byte at address + 1.
    void queue_word(int address, std::int16_t raw, int index, bool asRead = false)
    {
        if (asRead) {
            const auto bits = static_cast<std::uint16_t>(raw);
            queue(address, bits & 0xFF);
            queue(address + 1, bits >> 8);
            return;
        }
        if (raw < 0) {
            fail(PlanFault::TripPoint, index, raw, Trip_Name(index));
            return;
        }
        const int hi = raw / 256;
        queue(address, raw - 256 * hi);
        queue(address + 1, hi);
    }

    static const char *Trip_Name(int index)
    {
        static const char *names[] = {"", "Soglia_Raw1", "Soglia_Raw2", "Soglia_Raw3", "Soglia_Raw4"};
        return names[index];
    }

private:
    ProgrammingPlan &plan_;
};

// A plan with an error sends nothing and asks nothing.
ProgrammingPlan Without_Sending(ProgrammingPlan plan)
{
    plan.buffer.clear();
    plan.writes.clear();
    plan.queuedBeforeWarning = 0;
    plan.dampingFrame.reset();
    plan.dampingLimitMessage = false;
    plan.noise.ask = false;
    return plan;
}

// A plan in progress: the request, the plan being filled, and what one stage leaves to the next.
// It holds a reference into itself (the builder queues into plan), so it is never copied.
struct PlanInProgress {
    explicit PlanInProgress(const ProgrammingRequest &request)
        : rq(request), id(request.id), code(request.Codice_Ingresso), custom(request.Ingresso_Custom), q(plan)
    {}
    PlanInProgress(const PlanInProgress &) = delete;
    PlanInProgress &operator=(const PlanInProgress &) = delete;

    const ProgrammingRequest &rq;
    const DeviceIdentity &id;
    const std::int16_t code;
    const bool custom;
    ProgrammingPlan plan;
    Builder q;

    float upper = 0, lower = 0; // range ends in the transmitter's units, as prepared so far
    std::int16_t flags = 0;     // Flag_Pgm as prepared so far
    float enteredSpan = 0;      // the span as entered, for the output map
    InputConfig config;
    double offset = 0; // junction offset (internal junction only)
    Gain gain;
};

// What is handed back starts as the caller's own, so that a plan that stops early hands back
// nothing it did not compute.
void Hand_Back_Request(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    ProgrammingPlan &plan = s.plan;
    plan.Flag_Pgm = rq.Flag_Pgm;
    plan.Ingr_Max_Pgm = rq.Ingr_Max_Pgm;
    plan.Ingr_Min_Pgm = rq.Ingr_Min_Pgm;
    plan.Ultimo_Punto = rq.Ultimo_Punto;
    plan.Ultimo_Punto_Giunto = rq.Ultimo_Punto_Giunto;
    plan.Conf_Uscita = rq.Conf_Uscita;
    plan.Fattore_R0 = rq.Fattore_R0;
    plan.Modo_Soglie = rq.trips.Modo_Soglie;
    plan.Soglia_Raw = rq.Soglia_Raw;
    plan.Livello_Brk = rq.Livello_Brk;
}

// The window holds a potentiometer's range in percent, the transmitter as a fraction.
bool Range_In_Percent(const PlanInProgress &s)
{
    return Is_Potentiometer(s.code) && !s.custom;
}

// The window sets the unit bit for a potentiometer too, but a percentage is no temperature:
// converting it would wreck the range.
bool Range_In_Fahrenheit(const PlanInProgress &s)
{
    return (s.rq.Flag_Pgm & kFlagFahrenheit) && !Is_Potentiometer(s.code);
}

// A value of the window's input unit in the transmitter's: a fraction for a potentiometer,
// degrees C. The range ends and the trips go through the same steps, so that they meet in
// one unit. Typed values take single precision; an exact read end takes double.
template <typename Real> Real In_Transmitter_Units(const PlanInProgress &s, Real value)
{
    if (Range_In_Percent(s))
        value = value / 100;
    if (Range_In_Fahrenheit(s)) {
        if constexpr (std::is_same_v<Real, float>)
            value = Fahr_Cent_F(value);
        else
            value = Fahr_Cent_Exact(value);
    }
    return value;
}

void Range_In_Transmitter_Units(PlanInProgress &s)
{
    s.upper = In_Transmitter_Units(s, s.rq.Ingr_Max_Pgm);
    s.lower = In_Transmitter_Units(s, s.rq.Ingr_Min_Pgm);
    // A read end lies on the range code's step; its text, rounded to the window's digits,
    // may lie a hair below it, and the code's truncation would then take a whole step off at
    // every unchanged save. Prepared from the exact value it comes back on its step.
    auto exact = [&](const std::optional<double> &value, float &end) {
        if (value && !s.custom)
            end = static_cast<float>(In_Transmitter_Units(s, *value));
    };
    exact(s.rq.exactIn.max, s.upper);
    exact(s.rq.exactIn.min, s.lower);
    s.flags = s.rq.Flag_Pgm;
}

void Check_Input_Code(PlanInProgress &s)
{
    if (s.code < 0 || s.code > 255)
        s.q.fail(PlanFault::InputCode, 0, s.code, "Codice_Ingresso");
}

void Queue_Range_Code(PlanInProgress &s)
{
    const std::optional<RangeCode> range = Codifica_Range(s.upper, s.lower);
    if (!range) {
        s.q.fail(PlanFault::InputRange, 0, std::fabs(s.upper) >= std::fabs(s.lower) ? s.upper : s.lower,
                 "Ingr_Max_Pgm");
    } else {
        s.plan.rangeCode = *range;
        s.q.queue(kAddrRangeMaxHigh, (*range)[0]);
        s.q.queue(kAddrRangeMaxLow, (*range)[1]);
        s.q.queue(kAddrRangeMinHigh, (*range)[2]);
        s.q.queue(kAddrRangeMinLow, (*range)[3]);
    }
    // The output map uses the span as entered, whatever the configuration does to the ends.
    s.enteredSpan = s.upper - s.lower;
    s.plan.span = s.enteredSpan;
}

// Custom tables must fit the transmitter's table area.
void Check_Custom_Point_Counts(PlanInProgress &s)
{
    if (!s.custom)
        return;
    const int U = s.rq.Ultimo_Punto;
    if (U < 2 || U % 2 != 0 || U > Max_Custom_Points(s.id) - 1)
        s.q.fail(PlanFault::PointCount, 0, U, "Ultimo_Punto");
    // The junction count shapes the layout whenever flags bit 0 is set (for a resistive
    // input that bit is a wire bit); a thermocouple's internal junction needs two points.
    const int G = s.rq.Ultimo_Punto_Giunto;
    const bool thermocouple = s.code >= ic::TcK && s.code <= ic::TcN;
    if ((s.flags & kFlagCjcInterno) && (G < (thermocouple ? 1 : 0) || G > kMaxSegmentiGiunto))
        s.q.fail(PlanFault::PointCount, 1, G, "Ultimo_Punto_Giunto");
}

// The sensor code, the junction and the RTD factor of the input, and the ends it may move.
void Configure_Input(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    ProgrammingPlan &plan = s.plan;
    InputConfig &config = s.config;
    if (s.custom)
        config = Conf_Ingresso_Custom(s.code, s.flags, rq.Punti_Ingresso[0],
                                      rq.Punti_Ingresso[static_cast<std::size_t>(rq.Ultimo_Punto)]);
    else if (Has_Variant5_Input(s.id))
        config = Conf_Ingresso_Var5(s.code, s.flags, s.upper, s.lower);
    else
        config = Conf_Ingresso(s.code, s.flags, s.upper, s.lower, s.id);
    plan.Codice_Sensore = config.Codice_Sensore;
    plan.Cjc_Interno = config.Cjc_Interno.value_or(0) != 0;
    plan.Fattore_R0 = config.Fattore_R0.value_or(rq.Fattore_R0);
    if (config.range) {
        s.upper = config.range->maximum;
        s.lower = config.range->minimum;
    }
    s.q.queue(kAddrCodiceSensore, config.Codice_Sensore);
    s.flags = static_cast<std::int16_t>(s.flags & ~kFlagPuntoAggiunto);
}

void Output_Model_And_Ends(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    s.plan.model = Converter_Model(rq.Taratura_Uscita, rq.calibration, s.config.Codice_Sensore);
    // A read end lies on its table entry's step only as the read-back took it, at the middle
    // of that step: beyond 4096 counts a step is more than the box's last digit, and the text
    // would write a neighbouring step at every unchanged save.
    const double upper = rq.exactOut.max.value_or(rq.outUpper);
    const double lower = rq.exactOut.min.value_or(rq.outLower);
    s.plan.ends = Output_Ends(s.plan.model, upper, lower, rq.Adj_Max_Pgm, rq.Adj_Min_Pgm);
}

void Junction_Offset(PlanInProgress &s)
{
    s.offset = 0;
    if (!s.plan.Cjc_Interno)
        return;
    if (!s.rq.valore_offset_cjc || !std::isfinite(*s.rq.valore_offset_cjc))
        s.q.fail(PlanFault::CjcOffset, 0, std::numeric_limits<double>::quiet_NaN(), "valore_offset_cjc");
    else
        s.offset = *s.rq.valore_offset_cjc;
}

// The converter, output and junction tables, and the ends, span and counts they settle on.
void Build_Input_Tables(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    ProgrammingPlan &plan = s.plan;
    TableInput in;
    in.code = s.code;
    in.Codice_Sensore = s.config.Codice_Sensore;
    in.Flag_Pgm = s.flags;
    in.id = s.id;
    in.custom = s.custom;
    in.linearVisible = rq.linearVisible;
    in.linearOn = rq.linearOn;
    in.upper = s.upper;
    in.lower = s.lower;
    in.span = s.enteredSpan;
    in.Fattore_R0 = plan.Fattore_R0;
    in.Cjc_Interno = plan.Cjc_Interno;
    in.offset_cjc = s.offset;
    in.mA4_20 = rq.mA4_20;
    in.ends = plan.ends;
    in.Ultimo_Punto = rq.Ultimo_Punto;
    in.Ultimo_Punto_Giunto = rq.Ultimo_Punto_Giunto;
    in.Punto_Aggiunto = rq.Punto_Aggiunto;
    in.Punti_Fisico = rq.Punti_Fisico;
    in.Punti_Ingresso = rq.Punti_Ingresso;
    in.In_fisicoG = rq.In_fisicoG;
    in.In_VoltG = rq.In_VoltG;
    plan.tables = Build_Tables(in, plan.model);
    const Tables &t = plan.tables;
    if (t.appended)
        s.flags = static_cast<std::int16_t>(s.flags | kFlagPuntoAggiunto);
    s.upper = t.upper;
    s.lower = t.lower;
    plan.span = t.span;

    plan.Flag_Pgm = s.flags;
    plan.Ingr_Max_Pgm = s.upper;
    plan.Ingr_Min_Pgm = s.lower;
    plan.Ultimo_Punto = static_cast<std::int16_t>(t.U);
    plan.Ultimo_Punto_Giunto = static_cast<std::int16_t>(t.G);
}

// Converter byte: gain, filter, sensor-break bit; and the output byte.
void Converter_And_Output_Bytes(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    ProgrammingPlan &plan = s.plan;
    s.gain = Choose_Gain(rq, s.config.Codice_Sensore, plan.tables);
    int confAdc = rq.SmChk ? kConfAdcFilterOn : s.gain.code;
    if (Break_Bit(rq))
        confAdc += kConfAdcBreakBit;
    plan.Conf_Adc = static_cast<std::uint8_t>(confAdc);

    plan.Conf_Uscita = static_cast<std::int16_t>((rq.Conf_Uscita & 252) + (rq.Codice_Uscita & kOutputCodeMask));
    plan.outputByte = static_cast<std::uint8_t>(plan.Conf_Uscita);
}

// The configuration bytes that precede the noise question.
void Queue_Configuration_Bytes(PlanInProgress &s)
{
    const Tables &t = s.plan.tables;
    s.q.queue(kAddrCodiceIngresso, s.code);
    s.q.queue(kAddrFlags, s.flags & 0xFF);
    s.q.queue(kAddrTabellaDiodo, t.layout.D);
    s.q.queue(kAddrTabellaIngressoOdd, t.layout.O);
    s.q.queue(kAddrTabellaUscita, t.layout.T);
    s.q.queue(kAddrTabellaGiunto, t.layout.J);
    s.q.queue(kAddrOutputByte, s.plan.outputByte);
    s.q.queue(kAddrConfAdc, s.plan.Conf_Adc);
    s.plan.queuedBeforeWarning = s.plan.buffer.size();
}

// The noise question; the factor 20 of the attenuated kinds is kept as the transmitter's
// programs have always had it.
void Noise_Question(PlanInProgress &s)
{
    NoiseWarning &noise = s.plan.noise;
    noise.electricalSpan = s.gain.span;
    noise.multiplier = s.gain.multiplier;
    noise.threshold = 2.6 * s.gain.multiplier;
    noise.ask = s.id.Modello_Disp != kModel13 && s.gain.fromSpan && s.gain.span < noise.threshold;
}

void Queue_Junction_Tables(PlanInProgress &s)
{
    if (!s.plan.Cjc_Interno)
        return;
    const Tables &t = s.plan.tables;
    for (int j = 1; j <= t.G + 1; ++j)
        s.q.queue_float(t.layout.D + 3 * j - 3, t.diode[static_cast<std::size_t>(j)], PlanTable::Diodo, j,
                        "Tabella_Diodo");
    for (int j = 1; j <= t.G + 1; ++j)
        s.q.queue_float(t.layout.J + 3 * j - 3, t.emf[static_cast<std::size_t>(j)], PlanTable::Giunto, j,
                        "Tabella_Giunto");
}

// Trips: only when all four switching points lie within the range.
void Trip_Counts_And_Mode(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    ProgrammingPlan &plan = s.plan;
    plan.Modo_Soglie = rq.trips.Modo_Soglie;
    plan.Soglia_Raw = rq.Soglia_Raw;
    if (!Has_Trips(s.id.Classe_Disp))
        return;
    // The trips meet the ends and the span the output map is laid over in their unit: the
    // transmitter's for a range, the points window's for a custom table (its output table is
    // laid over its own points, in degrees F when the window shows them so).
    auto prepared = [&](float point) { return s.custom ? point : In_Transmitter_Units(s, point); };
    const std::array<float, 4> points = {
        prepared(rq.trips.points.Soglia1_Alta), prepared(rq.trips.points.Soglia1_Bassa),
        prepared(rq.trips.points.Soglia2_Alta), prepared(rq.trips.points.Soglia2_Bassa)};
    for (std::size_t i = 0; i < 4; ++i)
        plan.tripOutside[i] = points[i] > s.upper || points[i] < s.lower;
    if (plan.tripsLeft())
        return;
    const double dOut = plan.ends.Dhi - plan.ends.Dlo;
    const auto isWord = [](double raw) { return raw >= 0 && raw <= 32767; };
    for (std::size_t i = 0; i < 4; ++i) {
        const double offsetIn =
            rq.mA4_20 ? static_cast<double>(points[i]) - s.lower : static_cast<double>(s.upper) - points[i];
        const double raw = Round_Even(plan.ends.Dlo + offsetIn * dOut / plan.tables.span);
        if (!isWord(raw)) {
            // A trip inside the range lies between the output ends' counts: when one of those
            // is no word either, the output range is what cannot be programmed, not the trip.
            if (!isWord(Round_Even(plan.ends.Dlo)) || !isWord(Round_Even(plan.ends.Dhi)))
                s.q.fail(PlanFault::TableValue, static_cast<int>(PlanTable::Uscita), raw, "Tabella_Uscita");
            else
                s.q.fail(PlanFault::TripPoint, static_cast<int>(i + 1), raw,
                         Builder::Trip_Name(static_cast<int>(i + 1)));
            continue;
        }
        plan.Soglia_Raw[i] = static_cast<std::int16_t>(raw);
    }
    plan.Modo_Soglie =
        static_cast<std::uint8_t>(rq.mA4_20 ? (plan.Modo_Soglie & (kModoSoglieTrip1Min | kModoSoglieTrip2Min))
                                            : (plan.Modo_Soglie | kModoSoglieReverse));
    s.q.queue(kAddrModoSoglie, plan.Modo_Soglie);
}

// Tables: even input points from 16, odd ones from O, then the output counts; the
// temperature difference adds its Dlo.
void Queue_Point_Tables(PlanInProgress &s)
{
    const Tables &t = s.plan.tables;
    for (int i = 2; i <= t.U; i += 2)
        s.q.queue_float(kAddrTablesStart + 3 * (i / 2 - 1), t.Tab_Convertitore[static_cast<std::size_t>(i)],
                        PlanTable::Convertitore, i, "Tabella_Ingresso");
    for (int i = 1; i <= t.U + 1; i += 2)
        s.q.queue_float(t.layout.O + 3 * ((i - 1) / 2), t.Tab_Convertitore[static_cast<std::size_t>(i)],
                        PlanTable::Convertitore, i, "Tabella_Ingresso");
    for (int i = 1; i <= t.U + 1; ++i) {
        const double count = t.Tab_Uscita[static_cast<std::size_t>(i)];
        // A count the output converter cannot hold would be read back as no table at all. (The
        // temperature difference keeps no counts there.)
        if (!(s.code == ic::TempDifference && !s.custom) && !(std::fabs(count) <= kOutputCountLimit)) {
            s.q.fail(PlanFault::TableValue, static_cast<int>(PlanTable::Uscita), count, "Tabella_Uscita", i);
            return;
        }
        s.q.queue_float(t.layout.T + 3 * (i - 1), count, PlanTable::Uscita, i, "Tabella_Uscita");
    }

    if (s.code == ic::TempDifference)
        s.q.queue_float(t.layout.D + 21, s.plan.ends.Dlo, PlanTable::Dlo, 0, "Dlo");
}

void Queue_Trips_And_Regulators(PlanInProgress &s)
{
    if (!Has_Trips(s.id.Classe_Disp))
        return;
    const ProgrammingRequest &rq = s.rq;
    const ProgrammingPlan &plan = s.plan;
    // Words left as read go back as the transmitter holds them, also one that is no count.
    const bool asRead = plan.tripsLeft() && rq.tripWordsAsRead;
    s.q.queue_word(kAddrTrip1Upper, plan.Soglia_Raw[0], 1, asRead);
    s.q.queue_word(kAddrTrip1Lower, plan.Soglia_Raw[1], 2, asRead);
    s.q.queue_word(kAddrTrip2Upper, plan.Soglia_Raw[2], 3, asRead);
    s.q.queue_word(kAddrTrip2Lower, plan.Soglia_Raw[3], 4, asRead);
    s.q.queue(kAddrTripDelay, Round_Even(rq.trips.Ritardo_Soglie), PlanFault::TripDelay, 0, "Ritardo_Soglie");
    s.q.queue(kAddrZeroRegulator, rq.Slider3 + kRegulatorBias, PlanFault::Regulator, 3, "Slider3");
    s.q.queue(kAddrSpanRegulator, rq.Slider4 + kRegulatorBias, PlanFault::Regulator, 4, "Slider4");
}

void Break_Level(PlanInProgress &s)
{
    const ProgrammingRequest &rq = s.rq;
    s.plan.Livello_Brk = rq.Livello_Brk;
    if (!Has_Break_Level(s.id.Modello_Disp))
        return;
    // A list with no entry chosen (a family that offers no levels) chooses nothing: the
    // transmitter keeps the level it holds.
    if (rq.lev_brk_856 < 0)
        s.plan.Livello_Brk = rq.Livello_Brk;
    else
        s.plan.Livello_Brk =
            rq.lev_brk_856 == 0 ? kLivelloBrkNone : (rq.outType == 1 ? kLivelloBrkVoltage : kLivelloBrkCurrent);
    s.q.queue(kAddrLivelloBrk, s.plan.Livello_Brk);
}

// Model 13 queues the damping count with the rest; model 12 sends it in a frame of its own.
void Damping_Count(PlanInProgress &s)
{
    const std::int16_t model = s.id.Modello_Disp;
    if (!Has_Damping(model))
        return;
    const bool model13 = model == kModel13;
    const std::optional<double> seconds = s.rq.valore_damp;
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
        s.q.fail(PlanFault::Damping, 0, seconds ? *seconds : std::numeric_limits<double>::quiet_NaN(), "valore_damp");
        return;
    }
    const double n = *seconds / Damping_Step(model);
    s.plan.Damping_Letto = n;
    if (n < (model13 ? 255 : 101)) {
        if (model13)
            s.q.queue(kAddrDamping, Round_Even(n), PlanFault::Damping, 0, "valore_damp");
        else
            s.plan.dampingFrame = static_cast<std::uint8_t>(Round_Even(n));
        return;
    }
    s.plan.dampingLimitMessage = true;
    // On class 10 the trip words queued above put trip 1's lower high byte into 226, which
    // would become the damping: the count last read goes there in the damping's place, so the
    // transmitter keeps the damping it holds.
    if (!Has_Trips(s.id.Classe_Disp) || !s.rq.dampingCountRead)
        return;
    if (model13)
        s.q.queue(kAddrDamping, *s.rq.dampingCountRead);
    else
        s.plan.dampingFrame = *s.rq.dampingCountRead;
}

// What the transmitter's byte 226 holds after the run, against the high byte of trip 1's lower
// word the run sends.
void Trip1_Lower_Under_Damping(ProgrammingPlan &plan, const DeviceIdentity &id)
{
    plan.trip1LowerUnderDamping = false;
    if (!Has_Trips(id.Classe_Disp) || !Has_Damping(id.Modello_Disp) || plan.tripOutside[1])
        return;
    std::optional<int> last;
    for (const BufferEntry &e : plan.buffer)
        if (e.address == kAddrDamping)
            last = e.data;
    if (plan.dampingFrame)
        last = *plan.dampingFrame;
    const int wordHigh = static_cast<std::uint16_t>(plan.Soglia_Raw[1]) >> 8;
    plan.trip1LowerUnderDamping = last && *last != wordHigh;
}

// Families 1 and 2 have no output byte: its entry is queued but not sent.
void Writes_From_Buffer(ProgrammingPlan &plan, const DeviceIdentity &id)
{
    const bool noOutputByte = Has_Current_Output_Only(id.Famiglia_Disp);
    for (std::size_t k = 0; k < plan.buffer.size(); ++k) {
        if (noOutputByte && k + 1 == 12)
            continue;
        plan.writes.push_back(plan.buffer[k]);
    }
}

} // namespace

// The stages run in the order the bytes are queued; the first value that cannot be sent stops
// the plan at the next check.
ProgrammingPlan Plan_Programming(const ProgrammingRequest &rq)
{
    PlanInProgress s(rq);
    Hand_Back_Request(s);
    Range_In_Transmitter_Units(s);
    Check_Input_Code(s);
    Queue_Range_Code(s);
    Check_Custom_Point_Counts(s);
    if (s.q.failed())
        return Without_Sending(std::move(s.plan));

    Configure_Input(s);
    Output_Model_And_Ends(s);
    Junction_Offset(s);
    Build_Input_Tables(s);
    Converter_And_Output_Bytes(s);
    Queue_Configuration_Bytes(s);
    Noise_Question(s);
    Queue_Junction_Tables(s);
    Trip_Counts_And_Mode(s);
    Queue_Point_Tables(s);
    Queue_Trips_And_Regulators(s);
    Break_Level(s);
    Damping_Count(s);
    if (s.q.failed())
        return Without_Sending(std::move(s.plan));

    Trip1_Lower_Under_Damping(s.plan, s.id);
    Writes_From_Buffer(s.plan, s.id);
    return std::move(s.plan);
}

} // namespace codec
