#include "codec/tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "codec/output_calibration.h"
#include "codec/sensor_curves.h"
#include "codec/temperature_units.h"

namespace codec {

namespace {

namespace ic = input_code;

// Temperatures of the cold-junction table: -40 .. 110 degrees C.
constexpr double kJunctionLow = -40;
constexpr double kJunctionHigh = 110;

// The diode rises 10 mV per 15.6666 degrees above its calibration temperature.
constexpr double kDiodeSlope = -10 / 15.6666;

bool Is_Rtd(std::int16_t code)
{
    return code >= ic::Pt100 && code <= ic::Ni1000;
}
bool Is_Potentiometer(std::int16_t code)
{
    return code >= ic::Pot1 && code <= ic::Pot3;
}

// Built-in breakpoints (degrees C) where a sensor bends most, and the step beyond them.
struct PointList {
    std::vector<double> values; // values[0] is list(1)
    double step;
};

const PointList &Punti_Predefiniti(std::int16_t code)
{
    static const PointList k{{-220.01, -199.8, -179.6, -157.9, -136.1, -112.9, -88, -61.6, -32.1}, 20};
    static const PointList j{{-210.01, -193.4, -175.5, -156.3, -135.6, -113.6, -90.2, -64, -35.1}, 20};
    static const PointList sr{{}, 30};
    static const PointList e{{-270.01, -256.3, -241.5, -226.2, -209.8, -192.2, -173.7, -154.2, -133.9, -112.8, -90.9},
                             20};
    static const PointList b{{-0.1, 340, 429, 520, 584.7}, 30};
    static const PointList n{{-270.01, -245.5, -222, -198.01, -172.96, -146.6, -118.65, -88.33, -53.52, -8.96}, 20};
    static const PointList pt{{}, 40};
    static const PointList ni{{}, 15};
    static const PointList other{{}, 20};
    switch (code) {
    case ic::TcK: return k;
    case ic::TcJ: return j;
    case ic::TcS:
    case ic::TcR: return sr;
    case ic::TcE: return e;
    case ic::TcB: return b;
    case ic::TcN: return n;
    case ic::Pt100:
    case ic::Pt1000: return pt;
    case ic::Ni100:
    case ic::Ni1000: return ni;
    default: return other;
    }
}

int Capped(int U, const DeviceIdentity &id)
{
    return std::min(U, Max_Segments(id));
}

// Fixed EMF (mV) of type B over the junction range, where its curve is too flat to use.
constexpr double kEmfB[] = {0.00025, 0.0005, 0.001, 0.002, 0.003, 0.0039, 0.00495, 0.01126};

} // namespace

double Converter_Volts(double count)
{
    return 1.1 * count / 4096 - 0.1;
}

ConverterModel Converter_Model(const OutputCalibration &taratura, const FactoryCalibration &cal, int Codice_Sensore)
{
    ConverterModel m;
    m.C0 = taratura[0];
    m.C1 = taratura[1];
    m.C2 = taratura[2];
    m.C3 = taratura[3];
    m.N20 = taratura[4];
    m.N0 = taratura[5];

    m.nDIODO = cal.word(kAddrNDiodo) / 16.0;
    m.temp25 = (cal.at(kAddrTemp25) + 100) / 10.0;
    m.Nipt100 = cal.word(kAddrNipt100) / 16.0;
    m.Ipt100 = 20 * (m.Nipt100 - m.N0) / (m.N20 - m.N0) / 100;
    m.NA600 = cal.word(kAddrNA600) / 16.0;
    m.NA0 = cal.word(kAddrNA0) / 16.0;
    m.NA20 = cal.word(kAddrNA20) / 10.0;
    m.Att18 = (m.NA600 - m.NA0) / (m.NA20 - m.N0) * 8000 / 400;
    m.NR50 = cal.word(kAddrNR50) / 10.0;
    m.r50 = (m.NR50 - m.NA0) / (m.NA600 - m.NA0) * 0.4 / 0.016;
    m.Nipt1000 = cal.word(kAddrNipt1000) / 16.0;
    m.Ipt1000 = (m.Nipt1000 - m.NA0) * 400 / (m.NA600 - m.NA0) / 1000;

    if (Codice_Sensore > 128) {
        m.N20 = m.NA600;
        m.N0 = m.NA0;
        m.Ref = 400;
    } else {
        m.Ref = 20;
    }
    m.V20 = Converter_Volts(m.N20);
    m.V0 = Converter_Volts(m.N0);
    return m;
}

double Diode_Volts(const ConverterModel &m, double tj, double offset)
{
    const double vcal = (m.nDIODO - m.N0) * 20 / (m.N20 - m.N0);
    const double vd = vcal - kDiodeSlope * (tj - (m.temp25 + offset));
    return Converter_Volts(m.N0 + vd * (m.N20 - m.N0) / 20);
}

OutputEnds Output_Ends(const ConverterModel &m, double outUpper, double outLower, float Adj_Max_Pgm, float Adj_Min_Pgm)
{
    const double k = Output_Cal_Slope(m.C0, m.C1, m.C2, m.C3);
    const double spanOut = outUpper - outLower;
    const double zeroShift = Adj_Max_Pgm / 100.0 * spanOut;
    const double spanShift = Adj_Min_Pgm / 100.0 * spanOut;
    OutputEnds e;
    e.Dlo = m.C0 - k * (m.C3 - (outLower + zeroShift));
    e.Dhi = m.C1 - k * (m.C2 - (outUpper + spanShift));
    return e;
}

std::optional<EndsBesideRegulators> Ends_Beside_Regulators(double atMin, double atMax, float zero, float span)
{
    if (100 + double(span) - double(zero) == 0)
        return std::nullopt;
    const double S = (atMax - atMin) / (100 + double(span) - double(zero)) * 100;
    return EndsBesideRegulators{atMin - double(zero) * S / 100, atMax - double(span) * S / 100};
}

double Corrente_R(const ConverterModel &m, const DeviceIdentity &id, std::int16_t code, double r, double span)
{
    const bool small = code == ic::Pt100 || code == ic::Ni100;
    const bool large = code == ic::Pt1000 || code == ic::Ni1000;
    if (id.Modello_Disp == kModel12) {
        if (small || code == ic::Resistance)
            return m.Ipt100;
        if (large)
            return m.Ipt1000;
    } else if (id.Modello_Disp == kModel13) {
        if (small || (code == ic::Resistance && span <= 550))
            return m.Ipt100;
        if (large || code == ic::Resistance)
            return m.Ipt1000;
    }
    // Between the two calibrated currents, by the resistance the current flows through.
    return m.Ipt100 + (100 - r) * (m.Ipt100 - m.Ipt1000) / 900;
}

Breakpoints Choose_Breakpoints(std::int16_t code, const DeviceIdentity &id, float lower, float upper, float span,
                               bool linearVisible, bool linearOn)
{
    Breakpoints b;
    auto &tf = b.Tab_Fisico;

    tf[1] = lower;
    if (linearVisible && !linearOn) {
        // Two points and one beyond upper, so the transmitter extrapolates past the range.
        tf[2] = upper;
        tf[3] = upper + (upper - lower) / 40;
        b.U = 2;
        b.appended = true;
        return b;
    }

    const PointList &list = Punti_Predefiniti(code);
    const int n = static_cast<int>(list.values.size());
    auto L = [&](int i) { return list.values[static_cast<std::size_t>(i - 1)]; };

    int j = 0;
    for (int c = 1; c <= n - 1; ++c) {
        if (L(c) < lower && lower <= L(c + 1)) {
            j = c;
            break;
        }
    }

    if (j > 0) {
        // The list's points above lower, each moved up by a quarter of list(j)'s distance to it.
        const double d = L(j) - lower;
        for (int k = j; k <= n - 1; ++k)
            tf[static_cast<std::size_t>(k + 2 - j)] = static_cast<float>(L(k + 1) - d / 4);
        const int m = n + 1 - j;
        const double gap = static_cast<double>(upper) - tf[static_cast<std::size_t>(m)];
        if (gap > 0) {
            int U = static_cast<int>(std::floor(gap / list.step + m - 1));
            if (U % 2 != 0)
                ++U;
            U = Capped(U, id);
            const int add = U - (m - 1);
            for (int p = m + 1; p <= U + 1; ++p)
                tf[static_cast<std::size_t>(p)] =
                    static_cast<float>(tf[static_cast<std::size_t>(m)] + (p - m) * gap / add);
            b.U = U;
        } else {
            // The moved list reaches upper: the table ends at upper. Only the points set above
            // (2..m) are searched; the last of them is at or above upper.
            int U = 0;
            for (int p = 2; p <= m; ++p) {
                const float at = tf[static_cast<std::size_t>(p)];
                if (at < upper)
                    continue;
                if (at > upper) {
                    if (p == 2) {
                        tf[2] = upper;
                    } else {
                        const double t2 = tf[static_cast<std::size_t>(p - 2)];
                        const double t1 = tf[static_cast<std::size_t>(p - 1)];
                        const double ratio = (t1 - t2) / (at - t2);
                        tf[static_cast<std::size_t>(p - 1)] = static_cast<float>(t2 + ratio * (upper - t2));
                        tf[static_cast<std::size_t>(p)] = upper;
                    }
                }
                U = p - 1;
                break;
            }
            if (U % 2 != 0) {
                ++U;
                tf[static_cast<std::size_t>(U + 1)] = tf[static_cast<std::size_t>(U)] + (upper - lower) / 40;
                b.appended = true;
            }
            b.U = U;
        }
        return b;
    }

    // No list bracket: even steps over the range.
    int U = static_cast<int>(std::floor((static_cast<double>(upper) - lower) / list.step));
    if (U <= 0)
        U = 1;
    if (U % 2 != 0)
        ++U;
    U = Capped(U, id);
    if (!linearVisible)
        U = 2;
    for (int p = 1; p <= U + 1; ++p)
        tf[static_cast<std::size_t>(p)] = static_cast<float>(lower + (p - 1) * static_cast<double>(span) / U);
    b.U = U;
    return b;
}

namespace {

// The custom points: the physical values as entered, the electrical ones from the entered
// inputs by the kind's scale.
void Custom_Points(const TableInput &in, const ConverterModel &model, Tables &t)
{
    const std::int16_t code = in.code;
    auto &tf = t.Tab_Fisico;
    auto &te = t.Tab_Elettrico;
    t.U = in.Ultimo_Punto;
    t.G = (in.Flag_Pgm & kFlagCjcInterno) ? in.Ultimo_Punto_Giunto : kMaxSegmentiGiunto;
    for (int i = 1; i <= t.U + 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float p = in.Punti_Ingresso[at - 1];
        tf[at] = in.Punti_Fisico[at - 1];
        if ((code >= 1 && code <= 20) || code == ic::Voltage)
            te[at] = p;
        else if (code == ic::Pt100 || code == ic::Ni100)
            te[at] = static_cast<float>(model.Ipt100 * p);
        else if (code == ic::Pt1000 || code == ic::Ni1000 || code == ic::Resistance)
            te[at] = static_cast<float>(model.Ipt1000 * p);
        else if (code == ic::Current)
            te[at] = static_cast<float>(model.r50 * p);
        else if (Is_Potentiometer(code))
            te[at] = p / 100;
        // no other input is linearised by points
    }
    t.upper = tf[static_cast<std::size_t>(t.U + 1)];
    if (in.Punto_Aggiunto) {
        t.upper = tf[static_cast<std::size_t>(t.U)];
        t.appended = true;
    }
    t.lower = tf[1];
    // The points are in the window's unit, which may be degrees F while the span handed
    // in is in degrees C; the output map must measure both in the points' unit. In degrees
    // C this is the span handed in.
    t.span = t.upper - t.lower;
}

// The points of a sensor curve: breakpoints over the range, each point's electrical value by
// the curve.
void Curve_Points(const TableInput &in, const ConverterModel &model, Tables &t)
{
    const std::int16_t code = in.code;
    auto &tf = t.Tab_Fisico;
    auto &te = t.Tab_Elettrico;
    t.G = (in.linearVisible && in.linearOn) ? kMaxSegmentiGiunto : 2;
    const Breakpoints b = Choose_Breakpoints(code, in.id, in.lower, in.upper, in.span, in.linearVisible, in.linearOn);
    t.U = b.U;
    tf = b.Tab_Fisico;
    t.appended = b.appended;
    const double rangeWidth = static_cast<double>(in.upper) - in.lower;
    for (int i = 1; i <= t.U + 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double value = Extended_Sensor_Curve(tf[at], code, in.Fattore_R0).value_or(0);
        double e;
        if (Is_Rtd(code))
            e = Corrente_R(model, in.id, code, value, rangeWidth) * value;
        else if (code == ic::Resistance)
            e = Corrente_R(model, in.id, code, tf[at], rangeWidth) * value;
        else if (code == ic::Current)
            e = model.r50 * value;
        else
            e = value;
        te[at] = static_cast<float>(e);
    }
    if (code == ic::TempDifference) {
        // Nothing else sets a factor for this input; its curve is the 100 Ohm platinum one.
        const std::int16_t f = in.Fattore_R0 != 0 ? in.Fattore_R0 : std::int16_t{1};
        auto electrical = [&](double temp) {
            return Fattore_Temp(temp, model.Ipt100).value_or(0) * Curva_Sensore(temp, code, f).value_or(0);
        };
        for (int i = 1; i <= t.U + 1; ++i) {
            const auto at = static_cast<std::size_t>(i);
            tf[at] = static_cast<float>((i - 1) * 800.0 / t.U);
            t.E2[at] = electrical(static_cast<double>(tf[at]) + in.span);
            te[at] = static_cast<float>(electrical(tf[at]));
        }
    }
}

// The internal junction's diode voltages and EMFs over the junction range.
void Junction_Tables(const TableInput &in, const ConverterModel &model, Tables &t)
{
    if (!in.Cjc_Interno)
        return;
    const std::int16_t code = in.code;
    const double dv = model.V20 - model.V0;
    for (int i = 1; i <= t.G + 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        double tj;
        if (in.custom) {
            // The points window holds junction temperatures in the window's unit.
            tj = in.In_fisicoG[at - 1];
            if (in.Flag_Pgm & kFlagFahrenheit)
                tj = static_cast<float>(Fahr_Cent_Exact(tj));
            t.emf[at] = in.In_VoltG[at - 1] * dv / 20;
        } else {
            tj = kJunctionLow + (i - 1) * (kJunctionHigh - kJunctionLow) / t.G;
            t.emf[at] = Extended_Sensor_Curve(tj, code, in.Fattore_R0).value_or(0) * dv / 20;
        }
        t.diode[at] = Diode_Volts(model, tj, in.offset_cjc);
    }
    if (!in.custom && code == ic::TcB) {
        for (std::size_t i = 1; i <= std::size(kEmfB); ++i)
            t.emf[i] = kEmfB[i - 1] * dv / 20;
    }
}

// Each point's converter reading and output count.
void Converter_And_Output_Tables(const TableInput &in, const ConverterModel &model, Tables &t)
{
    const std::int16_t code = in.code;
    const auto &tf = t.Tab_Fisico;
    const auto &te = t.Tab_Elettrico;
    const int kind = in.Codice_Sensore & 31;
    const bool model13 = in.id.Modello_Disp == kModel13;
    const bool attenuated = model13 ? kind == 10 : (kind == 8 || kind == 9);
    const double dv = model.V20 - model.V0;
    const double dOut = in.ends.Dhi - in.ends.Dlo;
    // A custom table is laid over its own first and last points. Measured between them in
    // double, as the points' offsets are, the span is the end point's offset itself, which then
    // lands on its end count; the span as a single may fall short of it by a hair, and an end
    // count at the very start of a step (a transmitter calibrated at exactly 4 and 20 mA) would
    // be written a step low.
    const double span = in.custom ? static_cast<double>(t.upper) - t.lower : t.span;
    for (int i = 1; i <= t.U + 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double e = te[at];
        if (code == ic::TempDifference && !in.custom) {
            const double c2 = model.V0 + t.E2[at] * dv / model.Ref;
            t.Tab_Convertitore[at] = model.V0 + e * dv / model.Ref;
            t.Tab_Uscita[at] = dOut / (c2 - t.Tab_Convertitore[at]);
            continue;
        }
        if (attenuated)
            t.Tab_Convertitore[at] = model.V0 + e * dv / model.Ref / model.Att18;
        else if (kind == 5)
            t.Tab_Convertitore[at] = in.custom ? e : t.lower + (i - 1) * (static_cast<double>(t.upper) - t.lower) / t.U;
        else
            t.Tab_Convertitore[at] = model.V0 + e * dv / model.Ref;

        const double offset = in.mA4_20 ? static_cast<double>(tf[at]) - t.lower : static_cast<double>(t.upper) - tf[at];
        t.Tab_Uscita[at] = in.ends.Dlo + offset * dOut / span;
    }
}

} // namespace

Tables Build_Tables(const TableInput &in, const ConverterModel &model)
{
    Tables t;
    t.upper = in.upper;
    t.lower = in.lower;
    t.span = in.span;
    if (in.custom)
        Custom_Points(in, model, t);
    else
        Curve_Points(in, model, t);
    t.layout = Table_Layout(t.U, t.G);
    Junction_Tables(in, model, t);
    Converter_And_Output_Tables(in, model, t);
    return t;
}

ConverterModel Output_Converter_Model(double C0, double C1, double C2, double C3)
{
    ConverterModel model;
    model.C0 = C0;
    model.C1 = C1;
    model.C2 = C2;
    model.C3 = C3;
    return model;
}

} // namespace codec
