// Configuration -> programming plan -> memory image -> read-back values -> decoder ->
// configuration, in the codec alone. The read-back arithmetic (range, calibration, end points,
// regulators, trip values) is worked out here from the image as the transmitter would answer
// the reads; the window's hand-over (input code, flags, ranges, output code) likewise.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codec/decoder.h"
#include "codec/device_numbers.h"
#include "codec/programming_plan.h"
#include "decoder_support.h"
#include "sim/transmitter_sim.h"
#include "test_programming_plan_support.h"

namespace codec {
namespace {

namespace ic = input_code;
using Memory = std::array<std::uint8_t, kEeramSize>;

void Put_Word(Memory &m, int address, long value)
{
    m[static_cast<std::size_t>(address)] = static_cast<std::uint8_t>(value & 0xFF);
    m[static_cast<std::size_t>(address + 1)] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int Word(const Memory &m, int address)
{
    return m[static_cast<std::size_t>(address)] + 256 * m[static_cast<std::size_t>(address + 1)];
}

// A transmitter fresh from the factory: calibration only, the rest never written.
Memory Factory_Image(int family)
{
    Memory m;
    m.fill(0xFF);
    const FactoryCalibration cal = testing::Sample_Calibration();
    for (int a = kFactoryCalFirst; a < kFactoryCalFirst + kFactoryCalCount; ++a)
        m[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(cal.at(a));
    Put_Word(m, kAddrN20, 24261); // 1516.3125 x 16
    Put_Word(m, kAddrN0, 5952);   // 372 x 16
    if (family == 1 || family == 2) {
        Put_Word(m, 248, 20000); // 20 mA
        Put_Word(m, 252, 4000);  // 4 mA
    } else {
        // Current: 4.012 and 19.987 mA; voltage: family 4 0.012 and 9.991 V, family 3 -5 and 5 V.
        m[253] = 172;
        m[252] = 0xFF;
        m[249] = 147;
        // Family 3 also has a bipolar current set: -10 and 10 mA.
        if (family == 3) {
            m[248] = 208;
            m[232] = 0x77;
            m[231] = 208;
        }
        m[230] = family == 4 ? 12 : 208;
        m[229] = family == 4 ? 0x0F : 0x77;
        m[228] = family == 4 ? 151 : 208;
    }
    m[0] = 12;
    m[13] = 0xE5;
    return m;
}

// The output calibration record the calibration read gives for Factory_Image(family), worked
// out from its bytes: c[5] = N0 / 16 = 5952 / 16 = 372 and c[4] = N20 / 16 = 24261 / 16 =
// 1516.3125 always. Families 1 and 2: c[3] = 4000 / 1000, c[2] = 20000 / 1000, c[0] = N0,
// c[1] = N20. Families 3 and 4 read a set (h, g, b) with offsets (o3, o2) and fixed counts
// (C0, C1): c[3] = (256 * (g / 16) + h + o3) / 1000, c[2] = (256 * (g % 16) + b + o2) / 1000.
OutputCalibration Taratura(int family, int index)
{
    const float n0 = 372, n20 = 1516.3125f;
    if (family == 1 || family == 2)
        return {n0, n20, 20, 4, n20, n0};
    // (253, 252, 249) = (172, 0xFF, 147), offsets (0, 16000): (3840 + 172) / 1000 = 4.012 and
    // (3840 + 147 + 16000) / 1000 = 19.987.
    if (family == 3 && index == 1)
        return {3412, 1044, 19.987f, 4.012f, n20, n0};
    if (family == 4 && index == 2)
        return {808, 3392, 19.987f, 4.012f, n20, n0};
    // Family 4 (230, 229, 228) = (12, 0x0F, 151), offsets (0, 6000): 12 / 1000 = 0.012 and
    // (3840 + 151 + 6000) / 1000 = 9.991.
    if (family == 4 && index == 1)
        return {3148, 944, 9.991f, 0.012f, n20, n0};
    // Family 3 (230, 229, 228) = (208, 0x77, 208), offsets (-7000, 3000): (1792 + 208 - 7000)
    // / 1000 = -5 and (1792 + 208 + 3000) / 1000 = 5.
    if (family == 3 && index == 2)
        return {2848, 1280, 5, -5, n20, n0};
    // Family 3 (248, 232, 231) = (208, 0x77, 208), offsets (-12000, 8000): -10 and 10.
    if (family == 3 && index == 0)
        return {2800, 1316, 10, -10, n20, n0};
    // No set: address 0 (12) three times, no offsets, no counts: 12 / 1000 = 0.012 and
    // (256 * 12 + 12) / 1000 = 3.084.
    return {0, 0, 3.084f, 0.012f, n20, n0};
}

// Output code of the job window.
std::uint8_t Output_Code(int family, int outType, double outLower)
{
    if (family == 1 || family == 2)
        return 2;
    if (family == 3)
        return outType == 0 ? (outLower >= 0 ? 1 : 0) : (outType == 1 ? 2 : 0);
    return outType == 0 ? 2 : (outType == 1 ? 1 : 0);
}

// The window's hand-over of a configuration.
ProgrammingRequest Request(const Configuration &c, const DeviceIdentity &id, const Memory &m)
{
    ProgrammingRequest r;
    std::int16_t flags = 0;
    r.Ingresso_Custom = c.Custom;
    if (c.Custom)
        flags |= kFlagCustom;
    bool unit = false;
    switch (c.kind) {
    case InputKind::Thermocouple:
        r.Codice_Ingresso = static_cast<std::int16_t>(c.Tipo + 1);
        if (c.giuntoInterno)
            flags |= kFlagCjcInterno;
        if (c.Linear)
            flags |= kFlagLinearTc;
        unit = true;
        r.linearVisible = true;
        break;
    case InputKind::Rtd:
        r.Codice_Ingresso = static_cast<std::int16_t>(c.pt + 21);
        flags = static_cast<std::int16_t>((flags & 0xF8) | c.fili);
        if (c.Linear)
            flags |= kFlagLinearRtd;
        unit = true;
        r.linearVisible = true;
        break;
    case InputKind::Potentiometer:
        r.Codice_Ingresso = static_cast<std::int16_t>(c.TypePot + 31);
        unit = true;
        break;
    case InputKind::Voltage: r.Codice_Ingresso = ic::Voltage; break;
    case InputKind::Resistance:
        r.Codice_Ingresso = ic::Resistance;
        flags = static_cast<std::int16_t>((flags & 0xF8) | c.fili);
        break;
    case InputKind::Current: r.Codice_Ingresso = ic::Current; break;
    default: break;
    }
    if (unit && !c.Centigradi)
        flags |= kFlagFahrenheit;
    if (!c.mA4_20)
        flags |= kFlagReverse;
    if (c.mA4_20 != c.BreakDown)
        flags |= kFlagBreakUp;
    r.Flag_Pgm = flags;
    r.linearOn = c.Linear;

    if (c.Custom) {
        const int last = c.points.count - 1;
        r.Ultimo_Punto = static_cast<std::int16_t>(last);
        r.Punto_Aggiunto = c.points.appended;
        for (int i = 0; i < c.points.count; ++i) {
            r.Punti_Fisico[static_cast<std::size_t>(i)] =
                static_cast<float>(c.points.fisico[static_cast<std::size_t>(i)]);
            r.Punti_Ingresso[static_cast<std::size_t>(i)] =
                static_cast<float>(c.points.ingresso[static_cast<std::size_t>(i)]);
        }
        r.Ultimo_Punto_Giunto = static_cast<std::int16_t>(c.points.giuntoCount > 0 ? c.points.giuntoCount - 1 : 0);
        for (int i = 0; i < c.points.giuntoCount; ++i) {
            r.In_fisicoG[static_cast<std::size_t>(i)] = c.points.giuntoFisico[static_cast<std::size_t>(i)];
            r.In_VoltG[static_cast<std::size_t>(i)] = c.points.giuntoIngresso[static_cast<std::size_t>(i)];
        }
        r.Ingr_Max_Pgm = r.Punti_Fisico[static_cast<std::size_t>(c.points.appended ? last - 1 : last)];
        r.Ingr_Min_Pgm = r.Punti_Fisico[0];
    } else {
        r.Ingr_Min_Pgm = static_cast<float>(c.inMin);
        r.Ingr_Max_Pgm = static_cast<float>((c.inMax - c.inMin) + r.Ingr_Min_Pgm);
    }
    r.outUpper = static_cast<float>(c.outMax);
    r.outLower = static_cast<float>(c.outMin);
    r.outType = c.Vuscite;
    r.Codice_Uscita = Output_Code(id.Famiglia_Disp, c.Vuscite, r.outLower);
    r.Adj_Max_Pgm = static_cast<float>(c.AdjMax);
    r.Adj_Min_Pgm = static_cast<float>(c.AdjMin);
    r.Slider3 = c.Slider3;
    r.Slider4 = c.Slider4;
    r.trips = c.trips;
    r.valore_offset_cjc = 0.0;
    r.valore_damp = c.damping;
    r.lev_brk_856 = c.breakLevel;
    r.BreakDown = c.BreakDown;
    r.mA4_20 = c.mA4_20;
    r.SmChk = c.filter;
    r.id = id;
    r.Taratura_Uscita = Taratura(id.Famiglia_Disp, r.Codice_Uscita);
    for (int a = 0; a < kFactoryCalCount; ++a)
        r.calibration.bytes[static_cast<std::size_t>(a)] = m[static_cast<std::size_t>(kFactoryCalFirst + a)];
    r.Conf_Uscita = m[kAddrOutputByte];
    return r;
}

// Value rule of the range-point reads: a word and an exponent byte.
float Valore(const Memory &m, int a)
{
    const int J = m[static_cast<std::size_t>(a + 1)] * 256 + m[static_cast<std::size_t>(a)];
    const int E = std::min(m[static_cast<std::size_t>(a + 2)] - 127, 127);
    const double mant = J < 32768 ? 1 + J / 32768.0 : -(1 + (65536 - J) / 32768.0);
    return static_cast<float>(mant * std::ldexp(1.0, E));
}

// What the read-back keeps and hands to the decoder.
DecoderInput Read_Back(const Memory &m, const DeviceIdentity &id, bool custom)
{
    DecoderInput in = testing::Input(id.Famiglia_Disp, testing::kEnglish, id.Classe_Disp);
    in.id = id;
    in.Conf_Adc = m[kAddrConfAdc];
    in.Indice_Cal_Uscita = static_cast<std::uint8_t>(m[kAddrOutputByte] & 3);
    in.Cod_Ingr_Letto = m[kAddrCodiceIngresso];
    in.Flag_Letto = m[kAddrFlags];
    in.Modo_Soglie = m[kAddrModoSoglie];
    if (id.Modello_Disp == 13)
        in.Livello_Brk = m[kAddrLivelloBrk];
    const auto range = Decodifica_Range(m[15], m[14], m[9], m[8]);
    in.Range_Letto0 = range[0];
    in.Range_Letto1 = range[1];

    const OutputCalibration c = Taratura(id.Famiglia_Disp, in.Indice_Cal_Uscita);
    const float P = Valore(m, m[3]);
    const int q = (m[11] & kFlagPuntoAggiunto) ? m[4] - 6 : m[4] - 3;
    const float Q = Valore(m, q);
    const float K = (c[1] - c[0]) / (c[2] - c[3]);
    const float uP = c[3] + (P - c[0]) / K;
    const float uQ = c[2] + (Q - c[1]) / K;
    double Z = 0, W = 0;
    if (id.Classe_Disp == 10) {
        Z = (m[217] - 127) / 10.0;
        W = (m[218] - 127) / 10.0;
        in.regZero = Z;
        in.regSpan = W;
        const int raw[] = {Word(m, 223), Word(m, 225), Word(m, 219), Word(m, 221)};
        for (int i = 0; i < 4; ++i)
            in.Valori_Soglie[static_cast<std::size_t>(i + 1)] =
                range[1] + (raw[i] - P) / static_cast<double>(Q - P) * (range[0] - range[1]);
        in.Valori_Soglie[5] = m[227];
    }
    // The zero regulator sits at the lower output end: for a reverse output that is Q.
    const bool reverse = (m[kAddrFlags] & kFlagReverse) != 0;
    const double S = (reverse ? static_cast<double>(uP) - uQ : static_cast<double>(uQ) - uP) / (100 + W - Z) * 100;
    in.Uscita_P_Corr = static_cast<float>(uP - (reverse ? W : Z) * S / 100);
    in.Uscita_Q_Corr = static_cast<float>(uQ - (reverse ? Z : W) * S / 100);
    in.Ingresso_Custom = custom;
    in.memory = MemorySnapshot::whole(m);
    in.current = Configuration{};
    return in;
}

struct RoundTripCase {
    std::string name;
    DeviceIdentity id;
    Configuration config;
};

Configuration Base(InputKind kind, double inMin, double inMax)
{
    Configuration c;
    c.kind = kind;
    c.inMin = inMin;
    c.inMax = inMax;
    c.outMin = 4;
    c.outMax = 20;
    c.giuntoInterno = false;
    return c;
}

std::vector<RoundTripCase> Cases()
{
    std::vector<RoundTripCase> v;
    const DeviceIdentity f1{1, 9, 2, 0}, f2{2, 9, 4, 0}, f3{3, 9, 0, 0}, f4{4, 9, 0, 0}, f4c10{4, 10, 0, 0},
        f3m13{3, 10, 0, 13}, f4m12{4, 9, 0, 12};

    Configuration k = Base(InputKind::Thermocouple, 0, 1200);
    k.Tipo = 0;
    k.giuntoInterno = true;
    k.Linear = true;
    v.push_back({"K_internal_linear_family4", f4, k});
    Configuration kf = k;
    kf.Centigradi = false;
    kf.inMin = 32;
    kf.inMax = 2192;
    v.push_back({"K_fahrenheit_family3", f3, kf});
    Configuration j = Base(InputKind::Thermocouple, -200, -100);
    j.Tipo = 1;
    j.Linear = true;
    j.mA4_20 = false;
    v.push_back({"J_external_reverse_family1", f1, j});
    Configuration s = Base(InputKind::Thermocouple, 200, 1600);
    s.Tipo = 2;
    s.giuntoInterno = true;
    v.push_back({"S_linear_off_family2", f2, s});
    Configuration t = Base(InputKind::Thermocouple, -100, 400);
    t.Tipo = 6;
    t.Linear = false;
    t.BreakDown = false;
    v.push_back({"T_linear_off_break_up_family4", f4, t});

    Configuration pt = Base(InputKind::Rtd, -50, 250);
    pt.pt = 0;
    pt.fili = 1;
    pt.Linear = true;
    v.push_back({"Pt100_3wires_family3", f3, pt});
    Configuration pt1000 = Base(InputKind::Rtd, 0, 500);
    pt1000.pt = 1;
    pt1000.fili = 2;
    pt1000.Linear = true;
    pt1000.Centigradi = false;
    pt1000.inMin = 32;
    pt1000.inMax = 932;
    pt1000.mA4_20 = false;
    v.push_back({"Pt1000_4wires_fahrenheit_reverse_family4", f4, pt1000});
    Configuration ni = Base(InputKind::Rtd, -60, 180);
    ni.pt = 2;
    ni.fili = 0;
    ni.damping = 3;
    v.push_back({"Ni100_2wires_linear_off_model12", f4m12, ni});

    Configuration pot = Base(InputKind::Potentiometer, 10, 90);
    pot.TypePot = 1;
    v.push_back({"Potentiometer_family3", f3, pot});
    Configuration potF = pot;
    potF.Centigradi = false; // left in degrees F by an earlier temperature input
    v.push_back({"Potentiometer_window_in_fahrenheit", f4, potF});

    Configuration mv = Base(InputKind::Voltage, 0, 50);
    mv.filter = true;
    v.push_back({"Voltage_0_50_filter_family4", f4, mv});
    Configuration wide = Base(InputKind::Voltage, -10000, 10000);
    wide.Vuscite = 1;
    wide.outMin = 0;
    wide.outMax = 10;
    v.push_back({"Voltage_wide_voltage_output_family4", f4, wide});
    Configuration v3 = Base(InputKind::Voltage, -100, 600);
    v3.Vuscite = 1;
    v3.outMin = 0;
    v3.outMax = 10;
    v.push_back({"Voltage_family3_voltage_output", f3, v3});

    Configuration bipolar = Base(InputKind::Current, 4, 20);
    bipolar.outMin = -20;
    bipolar.outMax = 20;
    v.push_back({"Current_bipolar_output_family3", f3, bipolar});
    Configuration ma = Base(InputKind::Current, 4, 20);
    ma.outMin = 0;
    v.push_back({"Current_0_20_output_family4", f4, ma});
    Configuration ohm = Base(InputKind::Resistance, 0, 400);
    ohm.fili = 0;
    v.push_back({"Resistance_2wires_family1", f1, ohm});

    // Class 10: trips and regulators.
    Configuration trips = k;
    trips.trips = TripSettings{{800, 780, 120, 100}, 20, kModoSoglieTrip2Min};
    trips.Slider3 = 20;
    trips.AdjMax = 2;
    trips.Slider4 = -35;
    trips.AdjMin = -3.5;
    v.push_back({"K_trips_regulators_class10", f4c10, trips});
    // A reverse output keeps its regulators and its nominal range.
    Configuration tripsRev = trips;
    tripsRev.mA4_20 = false;
    tripsRev.trips.Modo_Soglie = kModoSoglieTrip1Min;
    v.push_back({"K_trips_reverse_class10", f4c10, tripsRev});
    // Trips in the range's own unit: percent of a potentiometer, degrees F.
    Configuration potTrips = Base(InputKind::Potentiometer, 0, 100);
    potTrips.trips = TripSettings{{80, 75, 20, 15}, 20, kModoSoglieTrip2Min};
    v.push_back({"Potentiometer_trips_in_percent_class10", f4c10, potTrips});
    Configuration kfTrips = kf;
    kfTrips.inMax = 2000;
    kfTrips.trips = TripSettings{{1500, 1490, 200, 190}, 20, kModoSoglieTrip1Min};
    v.push_back({"K_trips_in_fahrenheit_class10", f4c10, kfTrips});
    Configuration ptfTrips = Base(InputKind::Rtd, 32, 400);
    ptfTrips.Centigradi = false;
    ptfTrips.trips = TripSettings{{300, 290, 60, 50}, 20, 0};
    ptfTrips.mA4_20 = false;
    v.push_back({"Pt100_trips_in_fahrenheit_reverse_class10", f4c10, ptfTrips});
    // Class 9 keeps no regulator bytes: the shifted end points bring the regulators back.
    Configuration reg9 = pt;
    reg9.Slider3 = 5;
    reg9.AdjMax = 0.5;
    reg9.Slider4 = -8;
    reg9.AdjMin = -0.8;
    v.push_back({"Pt100_regulators_class9", f4, reg9});
    // Reverse, they come back inside the ends as read.
    Configuration reg9Rev = reg9;
    reg9Rev.mA4_20 = false;
    v.push_back({"Pt100_regulators_reverse_class9", f4, reg9Rev});
    Configuration m13 = Base(InputKind::Voltage, 0, 100);
    m13.breakLevel = 1;
    m13.damping = 2.5;
    m13.trips = TripSettings{{60, 50, 30, 20}, 10, 0};
    v.push_back({"Voltage_model13_class10", f3m13, m13});

    // Custom tables.
    Configuration ck = Base(InputKind::Thermocouple, 0, 0);
    ck.Tipo = 0;
    ck.Custom = true;
    ck.giuntoInterno = true;
    ck.points.count = 5;
    ck.points.fisico = {0, 100, 200, 300, 400};
    ck.points.ingresso = {0, 4.1, 8.1, 12.2, 16.4};
    ck.points.giuntoCount = 3;
    ck.points.giuntoFisico = {0, 25, 50};
    ck.points.giuntoIngresso = {0, 1, 2};
    ck.inMin = 0;
    ck.inMax = 400;
    v.push_back({"Custom_K_family4", f4, ck});
    // The same table entered in degrees F.
    Configuration ckf = ck;
    ckf.Centigradi = false;
    ckf.points.fisico = {32, 212, 392, 572, 752};
    ckf.points.giuntoFisico = {32, 77, 122};
    ckf.inMin = 32;
    ckf.inMax = 752;
    v.push_back({"Custom_K_fahrenheit_family3", f3, ckf});
    Configuration cpt = Base(InputKind::Rtd, 0, 0);
    cpt.pt = 0;
    cpt.fili = 1;
    cpt.Custom = true;
    cpt.points.count = 3;
    cpt.points.fisico = {0, 100, 200};
    cpt.points.ingresso = {100, 138.5, 175.9};
    cpt.inMin = 0;
    cpt.inMax = 200;
    v.push_back({"Custom_Pt100_family3", f3, cpt});

    // Custom tables in degrees F with trips: the trips meet the table's ends in its unit.
    Configuration ckfTrips = ck;
    ckfTrips.Centigradi = false;
    ckfTrips.points.fisico = {32, 482, 932, 1382, 1832};
    ckfTrips.points.ingresso = {0, 10.153f, 20.644f, 31.213f, 41.276f};
    ckfTrips.points.giuntoFisico = {32, 77, 122};
    ckfTrips.inMin = 32;
    ckfTrips.inMax = 1832;
    ckfTrips.trips = TripSettings{{1500, 1490, 400, 390}, 20, 0};
    v.push_back({"Custom_K_fahrenheit_trips_class10", f4c10, ckfTrips});
    Configuration cptfTrips = cpt;
    cptfTrips.Centigradi = false;
    cptfTrips.points.fisico = {32, 212, 392};
    cptfTrips.inMin = 32;
    cptfTrips.inMax = 392;
    cptfTrips.trips = TripSettings{{300, 290, 87.8f, 80}, 20, kModoSoglieTrip2Min};
    v.push_back({"Custom_Pt100_fahrenheit_trips_class10", f4c10, cptfTrips});
    // An external junction: no junction tables are written.
    for (const int points : {3, 5}) {
        Configuration cke = Base(InputKind::Thermocouple, 0, 1000);
        cke.Tipo = 0;
        cke.Custom = true;
        cke.points.count = static_cast<std::int16_t>(points);
        cke.points.fisico = points == 3 ? decltype(cke.points.fisico){0, 500, 1000}
                                        : decltype(cke.points.fisico){0, 250, 500, 750, 1000};
        cke.points.ingresso = points == 3 ? decltype(cke.points.ingresso){0, 20.6f, 41.3f}
                                          : decltype(cke.points.ingresso){0, 10.2f, 20.6f, 31.2f, 41.3f};
        v.push_back({"Custom_K_external_" + std::to_string(points) + "_points_family4", f4, cke});
    }
    // Four user points: the run appends a fifth, 1/40 of the table beyond the last.
    Configuration ck4 = ck;
    ck4.points.count = 5;
    ck4.points.appended = true;
    ck4.points.fisico = {0, 250, 500, 750, 768.75f};
    ck4.points.ingresso = {0, 10.2f, 20.6f, 31.2f, 31.98f};
    ck4.inMin = 0;
    ck4.inMax = 750;
    v.push_back({"Custom_K_four_points_appended_family4", f4, ck4});
    // A custom current input on family 3, class 9.
    Configuration ci = Base(InputKind::Current, 4, 20);
    ci.Custom = true;
    ci.points.count = 3;
    ci.points.fisico = {4, 12, 20};
    ci.points.ingresso = {4, 12, 20};
    v.push_back({"Custom_current_family3", f3, ci});
    // Families 1 and 2, calibrated at exactly 4 and 20 mA: the output ends lie at the start of
    // their steps, the points between them on finer ones. A resistance of 0..500 Ohm over
    // 0..100, with points off the quarters; a thermocouple of four points and the appended one.
    Configuration cr = Base(InputKind::Resistance, 0, 100);
    cr.fili = 0;
    cr.Custom = true;
    cr.points.count = 5;
    cr.points.fisico = {0, 21, 48, 77, 100};
    cr.points.ingresso = {0, 105, 240, 385, 500};
    v.push_back({"Custom_resistance_family1", f1, cr});
    Configuration crTrips = cr;
    crTrips.trips = TripSettings{{70, 60, 30, 20}, 20, 0};
    v.push_back({"Custom_resistance_family2_class10", DeviceIdentity{2, 10, 4, 0}, crTrips});
    Configuration ck4f1 = ck4;
    ck4f1.points.fisico = {0, 230, 470, 750, 768.75f};
    ck4f1.trips = TripSettings{{600, 500, 200, 100}, 20, 0};
    v.push_back({"Custom_K_four_points_appended_family1_class10", DeviceIdentity{1, 10, 2, 0}, ck4f1});
    return v;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodesTheProgrammedConfiguration)
{
    const RoundTripCase &tc = GetParam();
    const Configuration &want = tc.config;
    Memory m = Factory_Image(tc.id.Famiglia_Disp);
    const ProgrammingRequest request = Request(want, tc.id, m);
    const ProgrammingPlan plan = Plan_Programming(request);
    ASSERT_FALSE(plan.error) << plan.error->name;
    for (const BufferEntry &e : plan.writes)
        m[e.address] = e.data;
    if (plan.dampingFrame)
        m[kAddrDamping] = *plan.dampingFrame;

    const DecodeResult got = Decodifica_Pgm(Read_Back(m, tc.id, want.Custom));
    ASSERT_TRUE(got.ok) << got.error;
    const Configuration &c = got.config;
    // Class 9 keeps no regulator bytes, and a reverse output matches no nominal range: its
    // ends come back as read, with the regulators' shift in them, and both regulators at 0.
    Configuration shown = want;
    if (tc.id.Classe_Disp != 10 && !want.mA4_20) {
        const double span = want.outMax - want.outMin;
        shown.outMin = want.outMin + want.AdjMax / 100 * span;
        shown.outMax = want.outMax + want.AdjMin / 100 * span;
        shown.AdjMax = shown.AdjMin = 0;
        shown.Slider3 = shown.Slider4 = 0;
    }

    EXPECT_EQ(c.kind, want.kind);
    EXPECT_EQ(c.Custom, want.Custom);
    EXPECT_EQ(c.mA4_20, want.mA4_20);
    EXPECT_EQ(c.BreakDown, want.BreakDown);
    EXPECT_EQ(c.filter, want.filter);
    EXPECT_EQ(c.Vuscite, want.Vuscite);
    EXPECT_NEAR(c.outMin, shown.outMin, 1e-3);
    EXPECT_NEAR(c.outMax, shown.outMax, 1e-3);
    switch (want.kind) {
    case InputKind::Thermocouple:
        if (!want.Custom) {
            EXPECT_EQ(c.Tipo, want.Tipo);
        }
        EXPECT_EQ(c.giuntoInterno, want.giuntoInterno);
        EXPECT_EQ(c.Linear, want.Linear);
        EXPECT_EQ(c.Centigradi, want.Centigradi);
        break;
    case InputKind::Rtd:
        EXPECT_EQ(c.pt, want.pt);
        EXPECT_EQ(c.fili, want.fili);
        EXPECT_EQ(c.Linear, want.Linear);
        EXPECT_EQ(c.Centigradi, want.Centigradi);
        break;
    case InputKind::Potentiometer: EXPECT_EQ(c.TypePot, want.TypePot); break;
    case InputKind::Resistance: EXPECT_EQ(c.fili, want.fili); break;
    default: break;
    }
    // Ranges within the range code's step (in degrees F the step grows by 9/5), and the
    // shown pattern's last digit.
    const int k = Range_Scale(plan.rangeCode);
    const bool temperature = want.kind == InputKind::Thermocouple || want.kind == InputKind::Rtd;
    double step = std::ldexp(1.0, 1 - k) * (temperature && !want.Centigradi ? 1.8 : 1.0);
    if (want.kind == InputKind::Potentiometer && !want.Custom)
        step *= 100;
    EXPECT_NEAR(c.inMin, want.inMin, step + 1e-3);
    EXPECT_NEAR(c.inMax, want.inMax, step + 1e-3);

    EXPECT_NEAR(c.AdjMax, shown.AdjMax, 1e-9);
    EXPECT_NEAR(c.AdjMin, shown.AdjMin, 1e-9);
    EXPECT_EQ(c.Slider3, shown.Slider3);
    EXPECT_EQ(c.Slider4, shown.Slider4);
    if (tc.id.Classe_Disp == 10) {
        // One output count is the trips' resolution.
        const double perCount = (want.inMax - want.inMin) / (plan.ends.Dhi - plan.ends.Dlo);
        EXPECT_NEAR(c.trips.points.Soglia1_Alta, want.trips.points.Soglia1_Alta, std::fabs(perCount) + 0.01);
        // On models 12 and 13 the damping takes trip 1's lower high byte.
        if (tc.id.Modello_Disp != 12 && tc.id.Modello_Disp != 13) {
            EXPECT_NEAR(c.trips.points.Soglia1_Bassa, want.trips.points.Soglia1_Bassa, std::fabs(perCount) + 0.01);
        }
        EXPECT_NEAR(c.trips.points.Soglia2_Alta, want.trips.points.Soglia2_Alta, std::fabs(perCount) + 0.01);
        EXPECT_NEAR(c.trips.points.Soglia2_Bassa, want.trips.points.Soglia2_Bassa, std::fabs(perCount) + 0.01);
        EXPECT_EQ(m[227], want.trips.Ritardo_Soglie);
        if (tc.id.Modello_Disp != 13) {
            EXPECT_EQ(m[12], (want.trips.Modo_Soglie & 3) | (want.mA4_20 ? 0 : kModoSoglieReverse));
        }
    }
    if (tc.id.Modello_Disp == 13 && tc.id.Famiglia_Disp == 3) {
        EXPECT_EQ(c.breakLevel, want.breakLevel);
    }
    if (tc.id.Modello_Disp == 13) {
        EXPECT_NEAR(m[kAddrDamping] * 0.1, want.damping, 1e-9);
    }
    if (tc.id.Modello_Disp == 12) {
        EXPECT_NEAR(m[kAddrDamping] * 0.3, want.damping, 0.15);
    }

    if (want.Custom) {
        ASSERT_TRUE(got.customTablesRead) << got.customTablesFault;
        EXPECT_EQ(c.points.count, want.points.count);
        for (int i = 0; i < want.points.count; ++i) {
            EXPECT_NEAR(c.points.fisico[static_cast<std::size_t>(i)], want.points.fisico[static_cast<std::size_t>(i)],
                        0.051)
                << i;
            EXPECT_NEAR(c.points.ingresso[static_cast<std::size_t>(i)],
                        want.points.ingresso[static_cast<std::size_t>(i)], 0.051)
                << i;
        }
        if (want.giuntoInterno) {
            EXPECT_EQ(c.points.giuntoCount, want.points.giuntoCount);
            for (int i = 0; i < want.points.giuntoCount; ++i) {
                // Back in the unit they were entered in, as the points window shows them.
                EXPECT_NEAR(c.points.giuntoFisico[static_cast<std::size_t>(i)],
                            want.points.giuntoFisico[static_cast<std::size_t>(i)], 0.051)
                    << i;
                // Shown to two decimals, as entered.
                EXPECT_NEAR(c.points.giuntoIngresso[static_cast<std::size_t>(i)],
                            want.points.giuntoIngresso[static_cast<std::size_t>(i)], 1e-6)
                    << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

// A custom configuration programmed, read back and programmed again unchanged: the second run
// writes the bytes of the first, with the points behind the window's texts as the read-back
// keeps them.
class CustomResave : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CustomResave, AnUnchangedSaveWritesTheBytesRead)
{
    const RoundTripCase &tc = GetParam();
    Memory m = Factory_Image(tc.id.Famiglia_Disp);
    const ProgrammingPlan plan = Plan_Programming(Request(tc.config, tc.id, m));
    ASSERT_FALSE(plan.error) << plan.error->name;
    for (const BufferEntry &e : plan.writes)
        m[e.address] = e.data;

    const DecodeResult got = Decodifica_Pgm(Read_Back(m, tc.id, true));
    ASSERT_TRUE(got.ok) << got.error;
    ASSERT_TRUE(got.tablesConverted);
    Configuration read = got.config;
    // The trip mode and delay go from the read straight into the trip settings.
    read.trips.Modo_Soglie = m[kAddrModoSoglie];
    read.trips.Ritardo_Soglie = m[kAddrTripDelay];
    // The range ends come from the points as shown, the tables from the values behind them.
    ProgrammingRequest again = Request(read, tc.id, m);
    if (got.exactPoints) {
        for (std::size_t i = 0; i < again.Punti_Fisico.size(); ++i) {
            again.Punti_Fisico[i] = static_cast<float>(got.exactPoints->fisico[i]);
            again.Punti_Ingresso[i] = static_cast<float>(got.exactPoints->ingresso[i]);
        }
        for (std::size_t j = 0; j < again.In_fisicoG.size() && j < got.exactPoints->giuntoFisico.size(); ++j) {
            again.In_fisicoG[j] = got.exactPoints->giuntoFisico[j];
            again.In_VoltG[j] = got.exactPoints->giuntoIngresso[j];
        }
    }
    if (!tc.config.giuntoInterno) {
        // The window's junction rows hold what they held: nothing of them reaches the memory.
        again.In_fisicoG.fill(std::nan(""));
        again.In_VoltG.fill(std::nan(""));
    }
    const ProgrammingPlan second = Plan_Programming(again);
    ASSERT_FALSE(second.error) << second.error->name;
    EXPECT_FALSE(second.tripsLeft());
    Memory after = m;
    for (const BufferEntry &e : second.writes)
        after[e.address] = e.data;
    std::string changed;
    for (int a = 1; a < kFactoryCalFirst; ++a)
        if (a != 13 && after[static_cast<std::size_t>(a)] != m[static_cast<std::size_t>(a)])
            changed += std::to_string(a) + " ";
    EXPECT_EQ(changed, "");
    if (tc.id.Classe_Disp == 10) {
        // The trips as the window shows them: in degrees F for a degrees F table.
        const double perCount = (tc.config.inMax - tc.config.inMin) / (plan.ends.Dhi - plan.ends.Dlo);
        EXPECT_NEAR(read.trips.points.Soglia1_Alta, tc.config.trips.points.Soglia1_Alta, perCount + 0.01);
        EXPECT_NEAR(read.trips.points.Soglia2_Bassa, tc.config.trips.points.Soglia2_Bassa, perCount + 0.01);
    }
}

std::vector<RoundTripCase> Custom_Cases()
{
    std::vector<RoundTripCase> v;
    for (const RoundTripCase &c : Cases())
        if (c.config.Custom)
            v.push_back(c);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomResave, ::testing::ValuesIn(Custom_Cases()),
                         [](const ::testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

// Images the simulator's own encoder builds: decoded and planned again, the configuration
// bytes come back as they were, and so do the output table's end points. (The breakpoints in
// between are the simulator's own approximation of the curve, not the program's.)
struct SimulatorImageCase {
    std::string name;
    std::vector<std::pair<int, std::uint8_t>> changes; // on top of the simulator's image
};

class SimulatorImage : public ::testing::TestWithParam<SimulatorImageCase> {};

TEST_P(SimulatorImage, DecodeThenPlanGivesTheSameImage)
{
    const sim::Memory factory = sim::defaultMemory();
    Memory m;
    std::copy(factory.begin(), factory.end(), m.begin());
    for (const auto &[address, value] : GetParam().changes)
        m[static_cast<std::size_t>(address)] = value;
    const DeviceIdentity id{4, 10, 0, 0};

    const DecodeResult got = Decodifica_Pgm(Read_Back(m, id, false));
    ASSERT_TRUE(got.ok) << got.error;
    // The trip mode and delay go from the read straight into the trip settings, not through
    // the decoder.
    Configuration read = got.config;
    read.trips.Modo_Soglie = m[kAddrModoSoglie];
    read.trips.Ritardo_Soglie = m[kAddrTripDelay];
    const ProgrammingPlan plan = Plan_Programming(Request(read, id, m));
    ASSERT_FALSE(plan.error) << plan.error->name;
    Memory after = m;
    for (const BufferEntry &e : plan.writes)
        after[e.address] = e.data;

    // Input configuration, converter, output, range, input code, flags, trip mode; the
    // regulators, the four trip words and the delay.
    for (int a : {5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227})
        EXPECT_EQ(after[static_cast<std::size_t>(a)], m[static_cast<std::size_t>(a)]) << "address " << a;
    // The output at the two range ends, each within one step of the three-byte float.
    const int lastBefore = m[4] - 3, lastAfter = after[4] - 3;
    EXPECT_NEAR(Valore(after, after[3]), Valore(m, m[3]), std::ldexp(Valore(m, m[3]), -15));
    EXPECT_NEAR(Valore(after, lastAfter), Valore(m, lastBefore), std::ldexp(Valore(m, lastBefore), -15));
}

INSTANTIATE_TEST_SUITE_P(Images, SimulatorImage,
                         ::testing::Values(SimulatorImageCase{"AsBuilt", {}}, SimulatorImageCase{"FilterOn", {{6, 33}}},
                                           // Break alarm low: the converter's break bit set, the flags' bit 7 clear.
                                           SimulatorImageCase{"BreakDown", {{6, 160}, {11, 0x03}}},
                                           SimulatorImageCase{"Trip1Min", {{12, 0x02}}}),
                         [](const ::testing::TestParamInfo<SimulatorImageCase> &info) { return info.param.name; });

} // namespace
} // namespace codec
